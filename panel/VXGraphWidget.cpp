/*
 * Builds the curves graph from a histogram surface and two gradient bars, and computes their
 * rectangles from one fixed surface size. A layout object calls back into layoutForRect whenever
 * the frame is resized. Most other methods forward to the surface, which holds the curves; a
 * channel change goes to the surface and both bars, so that they show the same channel. The
 * surface's change signal is re-emitted as the widget's own.
 */
#include "panel/VXGraphWidget.h"

#include "panel/VXGradientBarWidget.h"
#include "panel/VXGraphLayout.h"
#include "panel/VXHistogramWidget.h"

#include <QAbstractButton>

namespace {
const int kSidebarWidth = 16;
} // namespace

// The surface side is 256 scaled pixels plus 6, cut to a whole number: a scale of 1 gives 262, and
// 0.75 gives 198.
VXGraphWidget::VXGraphWidget(float scale, QWidget *parent)
    : QFrame(parent), m_scale(scale), m_graphSize(int(scale * 256.0f + 6.0f))
{
    m_verticalBar = new VXGradientBarWidget(true, this);
    m_verticalBar->setGeometry(verticalSidebarRect());
    m_horizontalBar = new VXGradientBarWidget(false, this);
    m_horizontalBar->setGeometry(horizontalSidebarRect());
    m_surface = new VXHistogramWidget(this);
    m_surface->setGeometry(graphRect());
    m_surface->resetAllCurves(false);
    // Created with this widget as parent, the layout installs itself on it and is owned by it, so
    // no pointer is kept.
    new VXGraphLayout(this);
    setMinimumSize(sizeHint());
    // Connected after the reset above, so a change signalled during that reset is not passed on.
    connect(m_surface, &VXHistogramWidget::colorTransformationChanged, this,
            &VXGraphWidget::colorTransformationChanged);
}

QSize VXGraphWidget::sizeHint() const
{
    // Room for the surface plus one bar in each direction: at a scale of 1, 262 + 16 = 278 pixels
    // square.
    return QSize(m_graphSize + kSidebarWidth, m_graphSize + kSidebarWidth);
}

QRect VXGraphWidget::verticalSidebarRect() const
{
    return QRect(0, 0, kSidebarWidth, m_graphSize);
}

QRect VXGraphWidget::graphRect() const
{
    return QRect(kSidebarWidth, 0, m_graphSize, m_graphSize);
}

QRect VXGraphWidget::horizontalSidebarRect() const
{
    // The bar covers the surface's last pixel row.
    return QRect(kSidebarWidth, m_graphSize - 1, m_graphSize, kSidebarWidth);
}

void VXGraphWidget::layoutForRect(const QRect &rect)
{
    const QSize hint = sizeHint();
    // Half of the spare room goes on each side: 300 pixels for a hint of 278 gives an offset of
    // 11. Room smaller than the hint gives a negative offset, which cuts off both sides evenly.
    // The position of rect is not used.
    const QPoint offset((rect.width() - hint.width()) / 2, (rect.height() - hint.height()) / 2);
    m_verticalBar->setGeometry(verticalSidebarRect().translated(offset));
    m_surface->setGeometry(graphRect().translated(offset));
    m_horizontalBar->setGeometry(horizontalSidebarRect().translated(offset));
}

VXColorTransformation *VXGraphWidget::colorTransformation() const
{
    return m_surface->colorTransformation();
}

void VXGraphWidget::setIsGrayScale(bool grey)
{
    m_surface->setIsGrayScale(grey);
}

void VXGraphWidget::setControlPoints(const QPolygon &points, VXChannelIndex channel)
{
    m_surface->setControlPoints(points, channel);
}

QPolygon VXGraphWidget::controlPoints(VXChannelIndex channel) const
{
    return m_surface->controlPoints(channel);
}

QPolygonF VXGraphWidget::getCurvePoints(VXChannelIndex channel) const
{
    return m_surface->getCurvePoints(channel);
}

void VXGraphWidget::setAllCurvesSettings(const bool *curved, bool regenerate)
{
    m_surface->setAllCurvesSettings(curved, regenerate);
}

void VXGraphWidget::getAllCurvesSettings(bool *curved) const
{
    m_surface->getAllCurvesSettings(curved);
}

void VXGraphWidget::setColorMode(const QString &name)
{
    // Names are compared exactly, case included, and one that matches none of them selects the
    // value channel.
    VXChannelIndex channel = VXValueChannel;
    if (name == QLatin1String("Red"))
        channel = VXRedChannel;
    else if (name == QLatin1String("Green"))
        channel = VXGreenChannel;
    else if (name == QLatin1String("Blue"))
        channel = VXBlueChannel;
    else if (name == QLatin1String("Alpha"))
        channel = VXAlphaChannel;
    m_surface->setColorMode(channel);
    m_verticalBar->setColorMode(channel);
    m_horizontalBar->setColorMode(channel);
    // Read after the surface has switched, so listeners get the settings as they stand with the
    // new channel selected.
    emit usingCurvesChecked(m_surface->usingCurves());
    emit usingLogarithmsChecked(m_surface->logarithmicDisplay());
    update();
}

void VXGraphWidget::setColorModeWithButton(QAbstractButton *button)
{
    // The button's visible text is the channel name, so a translated label or one with a mnemonic
    // mark would fall back to the value channel.
    setColorMode(button->text());
}

void VXGraphWidget::setUsingCurves(bool curved)
{
    m_surface->setUsingCurves(curved);
}

void VXGraphWidget::setLogarithmicDisplay(bool logarithmic)
{
    m_surface->setLogarithmicDisplay(logarithmic);
}

void VXGraphWidget::resetCurrentCurve()
{
    m_surface->resetCurrentCurve();
    m_surface->update();
}

void VXGraphWidget::resetAllCurves()
{
    // Passes true where the constructor passes false for the first reset.
    m_surface->resetAllCurves(true);
    m_surface->update();
}

void VXGraphWidget::setContinuousUpdate(bool continuous)
{
    m_surface->setContinuousUpdate(continuous);
}

void VXGraphWidget::setThreeChannelMode(bool threeChannels)
{
    m_surface->setThreeChannelMode(threeChannels);
}

void VXGraphWidget::setHistogramOnlyMode(bool histogramOnly)
{
    m_surface->setHistogramOnlyMode(histogramOnly);
}
