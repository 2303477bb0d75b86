/*
 * Builds a panel of brush buttons, a gradient button and a size slider on top of VxToolPanel.
 * Values leave through report, which turns them into whole numbers for updated. They come in
 * through updateTool, where choosing the compute brush becomes a click and everything else goes to
 * the base class.
 */
#include "panel/VxMaskingToolWidget.h"

#include "panel/VxSlider.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The gradient button's icon: a ramp from white to black in a thin frame.
QIcon gradientIcon(const QSize &size)
{
    QPixmap pixmap(size);
    // A new pixmap starts with undefined pixels, so the margin around the ramp has to be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // For 20 x 16 the ramp covers x 1 to 17 and y 2 to 12. The one-pixel outline of drawRect
    // reaches one pixel further right and down, to 18 and 13, so the frame still fits in the
    // pixmap.
    const QRect ramp = QRect(QPoint(0, 0), size).adjusted(1, 2, -2, -3);
    QLinearGradient gradient(ramp.topLeft(), ramp.topRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(ramp, gradient);
    painter.setPen(QColor(221, 221, 221));
    painter.drawRect(ramp);
    return QIcon(pixmap);
}

} // namespace

VxMaskingToolWidget::VxMaskingToolWidget(QWidget *parent) : VxToolPanel(parent)
{
    setupUI();
}

void VxMaskingToolWidget::setupUI()
{
    QGroupBox *box = createBrushToolGroup();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column->setSpacing(1);
    column->addWidget(box);
}

QGroupBox *VxMaskingToolWidget::createBrushToolGroup()
{
    // This size is also handed to gradientIcon, so the painted icon matches the loaded ones.
    const QSize icon(20, 16);
    const QSize size(32, 22);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 0, 2, 0);
    buttons->addWidget(makeToolButton(KeepBrush, QStringLiteral(":/resources/brush_green.png"), icon, size,
                                      tr("Foreground brush"), QKeySequence(tr("Q"))));
    buttons->addWidget(makeToolButton(CutBrush, QStringLiteral(":/resources/brush_red.png"), icon, size,
                                      tr("Foreground Eraser"), QKeySequence(tr("W"))));
    buttons->addWidget(makeToolButton(ComputeBrush, QStringLiteral(":/resources/brush_blue.png"), icon, size,
                                      tr("Background Brush"), QKeySequence(tr("E"))));
    buttons->addWidget(makeToolButton(FloodFillKeep, QStringLiteral(":/resources/drink_green.png"), icon, size,
                                      tr("(R) Flood Fill to KEEP"), QKeySequence(QStringLiteral("R"))));
    QToolButton *gradient = makeToolButton(Gradient, QString(), icon, size,
                                           tr("Gradient: draw a line on the picture; the mask fades along it"),
                                           QKeySequence());
    // This icon is painted rather than loaded, so it is set once the button exists.
    gradient->setIcon(gradientIcon(icon));
    buttons->addWidget(gradient);

    QGroupBox *box = makeGroupBox();
    box->setToolTip(tr("<p>The basic brushes allow you to select the elements in the image that you want to keep, "
                       "cut, and compute.</p><p>The basic brushes will turn into Orvane Magic brushes after you "
                       "select Compute, which will allow you to make intricate detail eliminations and recoveries "
                       "to selected parts of your image. It will only affect the initial blue area selected during "
                       "tri-map creation.</p>"));

    auto *sliders = new QVBoxLayout;
    sliders->setContentsMargins(4, 1, 4, 1);
    sliders->setAlignment(Qt::AlignCenter);
    sliders->addSpacing(1);
    sliders->addWidget(makeSlider(tr("Brush Size"), 10, 255, 10, QStringLiteral("%3.0f"),
                                  tr("Use this slider to adjust the size of a brush."), BrushSize));

    auto *stack = new QVBoxLayout(box);
    stack->setSpacing(2);
    stack->setContentsMargins(0, 0, 0, 2);
    // The two inner layouts have no parent until here; adding them to the layout of box also makes
    // box the parent of their buttons and slider.
    stack->addLayout(buttons);
    stack->addLayout(sliders);
    return box;
}

// For ComputeBrush a value of 1 clicks the button, while 0 goes to the base class like the other
// ids.
void VxMaskingToolWidget::updateTool(int id, double value)
{
    // Choosing the compute brush from outside acts as the user's click, so the
    // main window hears of it again.
    if (id == ComputeBrush && value != 0)
        toolButton(ComputeBrush)->click();
    else
        VxToolPanel::updateTool(id, value);
}

// The size is rounded to the nearest whole number: 127.6 goes out as 128, where a plain conversion
// to int would give 127.
void VxMaskingToolWidget::report(int id, double value)
{
    // Whatever value comes in for the gradient button is replaced, so its id does not go out with
    // 0.
    if (id == Gradient)
        value = 1;
    // The whole size the read-out shows, as the handle stands.
    emit updated(this, id, qRound(value));
}
