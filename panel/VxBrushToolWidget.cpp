/*
 * Builds a brush panel with the button and slider makers of VxToolPanel and puts an undo, redo and
 * reset row above them. Clicks on that row pass through report, which adds the widget and emits
 * updated. State comes back through updateTool, which enables the history buttons, changes the
 * brush button's look for a mode, or hands the id to the base class.
 */
#include "panel/VxBrushToolWidget.h"

#include "panel/VxPanelResources.h"
#include "panel/VxSlider.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kUndoStyle =
    "image: url(:/images/blank-neutral.png) 1;border-width: 0 px;color: rgb(221,221,221);background: transparent;";

// One look of the brush button: the mode id that selects it, the text shown and the colour put
// into the palette's Light role.
struct BrushMode {
    int id;
    const char *text;
    QColor light;
};

// Colour mode shows the hue strip instead of a colour.
const BrushMode kBrushModes[] = {
    {VxBrushToolWidget::DodgeMode, "Dodge", Qt::white},
    {VxBrushToolWidget::BurnMode, "Burn", Qt::black},
    {VxBrushToolWidget::DetailMode, "Detail", QColor(26, 71, 170)},
    {VxBrushToolWidget::SmoothMode, "Smooth", Qt::darkYellow},
    {VxBrushToolWidget::BrushOutMode, "Brush Out", Qt::darkGreen},
};

const char *const kColorMode = "Color";
constexpr int kToolButtonWidth = 85;

} // namespace

VxBrushToolWidget::VxBrushToolWidget(QWidget *parent) : VxToolPanel(parent)
{
    // setupUI comes first because the connections and the setEnabled calls below use the buttons
    // it creates.
    setupUI();
    setupConnections();
    // Both stay grey until updateTool receives their id with a non-zero value; reset starts
    // enabled.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
}

void VxBrushToolWidget::setupUI()
{
    QGroupBox *brushes = createBrushToolGroup();
    QGroupBox *history = createUndoToolGroup();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column->addWidget(history);
    column->addWidget(brushes);
}

QGroupBox *VxBrushToolWidget::createBrushToolGroup()
{
    const QString tabStyle = vxPanelStyleSheet(QStringLiteral(":/qss/tabbutton.qss"));
    QGroupBox *box = makeGroupBox();
    box->setToolTip(QString());

    const QSize icon(16, 16);
    const QSize size(kToolButtonWidth, 22);
    QToolButton *brush = makeToolButton(Brush, QStringLiteral(":/images/icons/221Icons/BWIcons221_0000s_0034_ic_action_brush.png"),
                                        icon, size, tr("Brush"), QKeySequence(tr("Q")));
    QToolButton *eraser = makeToolButton(Eraser, QStringLiteral(":/images/eraser.png"), icon, size, tr("Eraser"),
                                         QKeySequence(tr("W")));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 5, 0, 0);
    for (QToolButton *button : {brush, eraser}) {
        setToolText(button, button->toolTip());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setStyleSheet(tabStyle);
        buttons->addWidget(button);
    }

    auto *sliders = new QVBoxLayout;
    sliders->setContentsMargins(4, 1, 4, 1);
    sliders->setAlignment(Qt::AlignCenter);
    sliders->addSpacing(1);
    sliders->addWidget(makeSlider(tr("Brush Size"), 10, 1000, 100, QStringLiteral("%3.0f"),
                                  tr("Use this slider to adjust the size of a brush."), BrushSize, SizeMoving));
    VxSlider *value = makeSlider(tr("Brush Value"), 0, 255, 0, QStringLiteral("%3.0f"),
                                 tr("Use this slider to adjust the grayscale color of a brush."), BrushValue);
    sliders->addWidget(value);
    sliders->addWidget(makeSlider(tr("Opacity"), 0, 1, 0.25, QStringLiteral("%5.2f"),
                                  tr("Use this slider to adjust the opacity."), Opacity));
    sliders->addWidget(makeSlider(tr("Hardness"), 0, 1, 0.25, QStringLiteral("%5.2f"),
                                  tr("Use this slider to adjust the brush hardness."), Hardness, HardnessMoving));
    sliders->addWidget(makeSlider(tr("Edge Aware"), 0, 1, 0.2, QStringLiteral("%5.2f"),
                                  tr("Use this slider to adjust the ink flow of the brush."), EdgeAware));

    auto *stack = new QVBoxLayout(box);
    stack->setAlignment(Qt::AlignCenter);
    stack->setSpacing(2);
    stack->setContentsMargins(0, 0, 0, 2);
    stack->addLayout(buttons);
    stack->addLayout(sliders);

    // The slider has to exist even though it is hidden: setBrushMode looks it up and calls hide on
    // it at each mode change.
    value->hide();
    // The starting look is Dodge, with the same white Light colour as its row in kBrushModes, so
    // the two places must change together.
    setToolText(brush, tr("Dodge"));
    QPalette palette = brush->palette();
    palette.setColor(QPalette::Light, Qt::white);
    brush->setPalette(palette);
    // Measuring comes last, as the icon, text style and style sheet set above affect the size
    // hint, and as the button is found through toolButton(Brush).
    fitBrushButton();
    return box;
}

QGroupBox *VxBrushToolWidget::createUndoToolGroup()
{
    QGroupBox *box = makeGroupBox();
    box->setToolTip(QString());
    box->setFixedHeight(32);

    // The buttons are made without a parent; adding them to the row, which is the layout of box,
    // hands them to box, which then deletes them.
    const auto makeButton = [](const QString &icon, const QString &toolTip) {
        auto *button = new QToolButton;
        button->setAutoRaise(true);
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(22, 22);
        button->setStyleSheet(QLatin1String(kUndoStyle));
        button->setToolTip(toolTip);
        return button;
    };
    m_undo = makeButton(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0027_ic_action_goleft.png"),
                        tr("Undo the last brush operation"));
    m_redo = makeButton(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0026_ic_action_goright.png"),
                        tr("Redo the last brush operation"));
    m_reset = makeButton(QStringLiteral(":/resources/reset_button.png"), tr("Reset the mask"));

    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(50, 0, 50, 0);
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    row->addWidget(m_reset);
    return box;
}

void VxBrushToolWidget::setupConnections()
{
    connect(m_undo, &QToolButton::clicked, this, &VxBrushToolWidget::onUndoClicked);
    connect(m_redo, &QToolButton::clicked, this, &VxBrushToolWidget::onRedoClicked);
    connect(m_reset, &QToolButton::clicked, this, &VxBrushToolWidget::onResetClicked);
}

// The click only sends the id; whether the button stays enabled is decided by a later updateTool
// call.
void VxBrushToolWidget::onUndoClicked()
{
    report(Undo, 0);
}

void VxBrushToolWidget::onRedoClicked()
{
    report(Redo, 0);
}

void VxBrushToolWidget::onResetClicked()
{
    report(Reset, 0);
}

// For undo, redo and reset the value is a switch: 0 disables the button, any other value enables
// it. For the modes the value is ignored and the id alone picks the look. Other ids, such as
// BrushSize, go to the base class.
void VxBrushToolWidget::updateTool(int id, double value)
{
    switch (id) {
    case Undo:
        m_undo->setEnabled(value != 0);
        break;
    case Redo:
        m_redo->setEnabled(value != 0);
        break;
    case Reset:
        m_reset->setEnabled(value != 0);
        break;
    case ColorMode:
    case DodgeMode:
    case BurnMode:
    case DetailMode:
    case SmoothMode:
    case BrushOutMode:
        setBrushMode(id);
        break;
    default:
        VxToolPanel::updateTool(id, value);
    }
}

void VxBrushToolWidget::setBrushMode(int id)
{
    QAbstractButton *brush = toolButton(Brush);
    slider(BrushValue)->hide();
    // Starting from the application palette drops what the last mode set: going from Color to
    // Burn, the hue strip leaves the Button role and Light becomes black.
    QPalette palette = QApplication::palette();
    // Background filling is on for ColorMode only, so that the Button brush set below is painted
    // behind the button.
    brush->setAutoFillBackground(id == ColorMode);
    if (id == ColorMode) {
        setToolText(brush, QLatin1String(kColorMode));
        palette.setBrush(QPalette::Button, QBrush(QPixmap(QStringLiteral(":/resources/hsv.png"))));
    }
    for (const BrushMode &mode : kBrushModes) {
        if (mode.id == id) {
            setToolText(brush, QLatin1String(mode.text));
            palette.setColor(QPalette::Light, mode.light);
        }
    }
    brush->setPalette(palette);
}

// The brush button shows the mode's name, and "Brush Out" needs more than
// the eraser's width: the button takes the width of its longest name, so
// that no name is cut short and the row does not shift between modes.
void VxBrushToolWidget::fitBrushButton()
{
    QAbstractButton *brush = toolButton(Brush);
    // Measuring overwrites the caption, so the current one is kept and put back at the end.
    const QString shown = brush->text();
    // kToolButtonWidth is the floor: if the widest name asks for 96 pixels the button gets 96, and
    // if none asks for more than 85 it stays at 85.
    int width = kToolButtonWidth;
    setToolText(brush, QLatin1String(kColorMode));
    width = qMax(width, brush->sizeHint().width());
    for (const BrushMode &mode : kBrushModes) {
        setToolText(brush, QLatin1String(mode.text));
        width = qMax(width, brush->sizeHint().width());
    }
    setToolText(brush, shown);
    brush->setFixedWidth(width);
}

void VxBrushToolWidget::changeEvent(QEvent *event)
{
    VxToolPanel::changeEvent(event);
    // Both changes can alter the size hints, so the width measured earlier may no longer fit.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitBrushButton();
}

void VxBrushToolWidget::report(int id, double value)
{
    emit updated(this, id, value);
}
