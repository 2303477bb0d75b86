/*
 * Ties widgets to numbered events in both directions. makeToolButton and makeSlider register each
 * widget in m_toolButtons or m_sliders; a click or slider signal is then looked up there and
 * passed to report, which the derived panel implements. updateTool goes the other way and does not
 * echo back, because setChecked is not a click and updateSlider emits no signal itself.
 */
#include "panel/VxToolPanel.h"

#include "panel/VxPanelResources.h"
#include "panel/VxSlider.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QToolButton>

VxToolPanel::VxToolPanel(QWidget *parent) : QWidget(parent), m_toolButtons(new QButtonGroup(this))
{
    vxInitPanelResources();
    m_toolButtons->setExclusive(true);
    connect(m_toolButtons, &QButtonGroup::idClicked, this, &VxToolPanel::onToolButtonClicked);
}

QAbstractButton *VxToolPanel::toolButton(int id) const
{
    return m_toolButtons->button(id);
}

VxSlider *VxToolPanel::slider(int changedId) const
{
    for (const ToolSlider &entry : m_sliders) {
        if (entry.changedId == changedId)
            return entry.slider;
    }
    return nullptr;
}

void VxToolPanel::updateTool(int id, double value)
{
    // Buttons are searched first, so an id held by both a button and a slider reaches the button.
    // In an exclusive group Qt refuses to uncheck the checked button, so 0 leaves it checked until
    // another one is chosen.
    if (QAbstractButton *button = toolButton(id))
        button->setChecked(value != 0);
    else if (VxSlider *target = slider(id))
        target->updateSlider(value);
}

void VxToolPanel::onToolButtonClicked(int id)
{
    // A button has no value of its own; its id says everything and 0 fills the parameter.
    report(id, 0);
}

void VxToolPanel::onSliderChanged(VxSlider *slider_p)
{
    for (const ToolSlider &entry : qAsConst(m_sliders)) {
        if (entry.slider == slider_p)
            report(entry.changedId, slider_p->value());
    }
}

void VxToolPanel::onSliderMoved(VxSlider *slider_p)
{
    for (const ToolSlider &entry : qAsConst(m_sliders)) {
        // A negative movedId marks a slider that reports commits only.
        if (entry.slider == slider_p && entry.movedId >= 0)
            report(entry.movedId, slider_p->value());
    }
}

QToolButton *VxToolPanel::makeToolButton(int id, const QString &icon, const QSize &iconSize, const QSize &size,
                                         const QString &toolTip, const QKeySequence &shortcut)
{
    // Created without a parent, and the group does not take ownership, so the caller must place
    // the button in a layout.
    auto *button = new QToolButton;
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIcon(QIcon(icon));
    button->setIconSize(iconSize);
    button->setFixedSize(size);
    button->setToolTip(toolTip);
    button->setShortcut(shortcut);
    m_toolButtons->addButton(button, id);
    return button;
}

VxSlider *VxToolPanel::makeSlider(const QString &name, double minimum, double maximum, double defaultValue,
                                  const QString &format, const QString &toolTip, int changedId, int movedId)
{
    auto *slider = new VxSlider(nullptr, name, QString(), minimum, maximum, defaultValue, format, true);
    slider->setFixedWidth(180);
    slider->setToolTip(toolTip);
    connect(slider, &VxSlider::sliderChanged, this, &VxToolPanel::onSliderChanged);
    if (movedId >= 0)
        connect(slider, &VxSlider::sliderMoved, this, &VxToolPanel::onSliderMoved);
    m_sliders.append({slider, changedId, movedId});
    return slider;
}

void VxToolPanel::setToolText(QAbstractButton *button, const QString &text)
{
    // Saved before setText, which derives a new shortcut from the text.
    const QKeySequence shortcut = button->shortcut();
    button->setText(text);
    button->setShortcut(shortcut);
}

QGroupBox *VxToolPanel::makeGroupBox(const QString &title)
{
    auto *box = new QGroupBox(title);
    // Without a title the room kept above the frame for one is not needed.
    if (title.isEmpty())
        box->setStyleSheet(QStringLiteral("QGroupBox { margin-top: 0px; padding: 4px 2px 4px 2px; }"));
    box->setFixedWidth(216);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}
