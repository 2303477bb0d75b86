/*
 * Builds the brush panel from the button and slider factories of VxToolPanel. The base class
 * receives the clicks and committed slider values and hands them to report, which passes them on
 * as the updated signal.
 */
#include "panel/VxSmartBrushWidget.h"

#include "panel/VxSlider.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

VxSmartBrushWidget::VxSmartBrushWidget(QWidget *parent) : VxToolPanel(parent)
{
    setupUI();
}

void VxSmartBrushWidget::setupUI()
{
    QGroupBox *box = createBrushToolGroup();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column->addSpacing(5);
    column->addWidget(box);
}

QGroupBox *VxSmartBrushWidget::createBrushToolGroup()
{
    QGroupBox *box = makeGroupBox(tr("Orvane Smart Brush"));

    const QSize icon(20, 16);
    const QSize size(72, 22);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    // The braced list is evaluated left to right, so the brush is created and placed before the
    // eraser.
    for (QToolButton *button :
         {makeToolButton(Brush, QStringLiteral(":/resources/brush_white.png"), icon, size, tr("Brush"),
                         QKeySequence(tr("Q"))),
          makeToolButton(Eraser, QStringLiteral(":/resources/brush_black.png"), icon, size, tr("Eraser"),
                         QKeySequence(tr("W")))}) {
        // The buttons are created without text, so the tooltip doubles as the caption.
        setToolText(button, button->toolTip());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        buttons->addWidget(button);
    }

    auto *sliders = new QVBoxLayout;
    sliders->setContentsMargins(4, 1, 4, 1);
    sliders->setAlignment(Qt::AlignCenter);
    // The format selects whole-number positions from 3 to 255. No moved id is given, so a drag is
    // reported only once, on release.
    sliders->addWidget(makeSlider(tr("Brush Size"), 3, 255, 128, QStringLiteral("%3.0f"),
                                  tr("Use smaller brush size for precision and larger sizes for convenience while "
                                     "erasing etc."),
                                  BrushSize));

    // Installing this layout on the box makes the box the parent of the buttons and the slider.
    auto *stack = new QVBoxLayout(box);
    stack->setAlignment(Qt::AlignCenter);
    stack->setSpacing(2);
    stack->setContentsMargins(0, 0, 0, 2);
    stack->addLayout(buttons);
    stack->addLayout(sliders);
    return box;
}

void VxSmartBrushWidget::report(int id, double value)
{
    emit updated(this, id, value);
}
