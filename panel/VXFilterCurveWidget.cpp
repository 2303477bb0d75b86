/*
 * Hosts one VXColorTransformWidget and keeps polygon copies of the control points and fitted curve
 * in its red channel slot. A finished edit reaches onUpdate, which refreshes both copies before
 * emitting updated. The two getters read the panel again, so their results do not depend on that
 * signal having come.
 */
#include "panel/VXFilterCurveWidget.h"

#include "panel/VXColorTransformWidget.h"

#include <QGridLayout>
#include <QImage>

namespace {
const float kCurveScale = 0.64f;
} // namespace

VXFilterCurveWidget::VXFilterCurveWidget(QWidget *parent, VXFilterCurveWidgetMode mode) : QWidget(parent)
{
    m_curvesPanel = new VXColorTransformWidget(kCurveScale, this, false, false, false,
                                               mode == VXFilterCurveThreeChannels, mode == VXFilterCurveHistogramOnly);
    // A dragged point is reported once, when it is let go.
    m_curvesPanel->setContinuousUpdate(false);
    setBackgroundRole(QPalette::Dark);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 2, 8, 8);
    layout->addWidget(m_curvesPanel);
    connect(m_curvesPanel, &VXColorTransformWidget::colorTransformationChanged, this, &VXFilterCurveWidget::onUpdate);
}

void VXFilterCurveWidget::onUpdate(VXColorTransformation *)
{
    m_controlPoints = m_curvesPanel->controlPoints(VXRedChannel);
    // toPolygon rounds to whole numbers: a fitted point at 12.6 becomes 13.
    m_curvePoints = m_curvesPanel->getCurvePoints(VXRedChannel).toPolygon();
    emit updated(this);
}

void VXFilterCurveWidget::setImage(const QImage *image)
{
    // A null image leaves the present histogram and the alpha and grey settings as they are.
    if (!image)
        return;
    m_curvesPanel->setHasAlpha(image->hasAlphaChannel());
    m_curvesPanel->setIsGrayScale(image->isGrayscale());
    m_curvesPanel->colorTransformation()->createHistogramFromImage(image);
}

void VXFilterCurveWidget::setControlPoints(const QPolygon &points)
{
    // The old fitted curve no longer matches the new points; curvePoints() fills it again from the
    // panel.
    m_curvePoints.clear();
    m_controlPoints = points;
    m_curvesPanel->hide();
    m_curvesPanel->setControlPoints(points, VXRedChannel);
    m_curvesPanel->update();
    m_curvesPanel->show();
}

QPolygon VXFilterCurveWidget::controlPoints()
{
    m_controlPoints = m_curvesPanel->controlPoints(VXRedChannel);
    return m_controlPoints;
}

QPolygon VXFilterCurveWidget::curvePoints()
{
    m_curvePoints = m_curvesPanel->getCurvePoints(VXRedChannel).toPolygon();
    return m_curvePoints;
}
