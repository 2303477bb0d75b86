/*
 * Shows a colour on a push button and lets the user replace it through a modal QColorDialog.
 * onClicked opens the dialog and returns at once; the answer arrives later in handleColorSelected
 * or handleColorToolCancel, and both clear m_dialogOpen so that the next click works. Only a
 * colour accepted in the dialog emits btnClicked; the setters change the swatch silently.
 */
#include "panel/VXFilterColorPicker.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPushButton>

VXFilterColorPicker::VXFilterColorPicker(QWidget *parent) : QWidget(parent), m_swatch(new QPushButton(this))
{
    setFixedSize(20, 20);
    m_swatch->setFixedSize(20, 20);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_swatch);
    connect(m_swatch, &QPushButton::clicked, this, &VXFilterColorPicker::onClicked);
}

VXFilterColorPicker::~VXFilterColorPicker()
{
    // The dialog has no parent; it goes with the swatch that opened it.
    delete m_dialog;
}

void VXFilterColorPicker::showColour(const QColor &colour)
{
    m_swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                                .arg(colour.red())
                                .arg(colour.green())
                                .arg(colour.blue()));
}

void VXFilterColorPicker::setColor(const QColor &colour)
{
    m_color = colour;
    showColour(colour);
}

void VXFilterColorPicker::setDefaultColor(const QColor &colour)
{
    m_defaultColor = colour;
    // A new default also replaces the current colour.
    setColor(colour);
}

void VXFilterColorPicker::resetColor()
{
    setColor(m_defaultColor);
}

void VXFilterColorPicker::onClicked()
{
    if (m_dialogOpen)
        return;
    auto *dialog = new QColorDialog;
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    connect(dialog, &QColorDialog::colorSelected, this, &VXFilterColorPicker::handleColorSelected);
    connect(dialog, &QColorDialog::rejected, this, &VXFilterColorPicker::handleColorToolCancel);
    // finished comes for acceptance and rejection alike, so this slot also runs when a colour was
    // chosen; it may, because it only clears the flag.
    connect(dialog, &QColorDialog::finished, this, &VXFilterColorPicker::handleColorToolCancel);
    connect(dialog, &QColorDialog::finished, dialog, &QObject::deleteLater);
    dialog->setModal(true);
    dialog->setSizeGripEnabled(true);
    dialog->setCurrentColor(m_color);
    // The QPointer turns null once deleteLater has taken effect, so the destructor cannot delete a
    // closed dialog twice.
    m_dialog = dialog;
    m_dialogOpen = true;
    dialog->open();
}

void VXFilterColorPicker::handleColorToolCancel()
{
    m_dialogOpen = false;
}

void VXFilterColorPicker::handleColorSelected(const QColor &colour)
{
    m_dialogOpen = false;
    setColor(colour);
    emit btnClicked(this);
}
