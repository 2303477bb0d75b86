/*
 * Lets the user shape one tone curve per channel and turns it into an output value for each of the
 * 256 input levels. Points are kept in tone coordinates from 0 to 255, and the transform methods
 * carry them to pixels and back with scales set in resizeEvent. Mouse handlers change the current
 * channel's points and then call handleSelectedPointsChanged, which refits, may refuse the edit,
 * writes the model and repaints. Assigning points or resetting one curve skips that path, so the
 * model then keeps its old entries unless the caller updates it.
 */
#include "panel/VXHistogramWidget.h"

#include <qwt_curve_fitter.h>

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const int kGraphMaxX = 255;
const int kGraphMaxY = 255;
const QColor kAllChannelsColor(255, 255, 255, 255);
// Neighbouring control points keep more than this many levels apart in x.
const int kPointGap = 4;

QPolygon defaultCurve()
{
    return QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(kGraphMaxX, kGraphMaxY)});
}

// Level 255 is left out on both axes, so (255, 100) and (100, 255) are refused while (254, 254)
// passes.
bool insideEdges(const QPoint &point)
{
    return point.x() >= 0 && point.x() < kGraphMaxX && point.y() >= 0 && point.y() < kGraphMaxY;
}

QColor channelColour(int channel)
{
    switch (channel) {
    case VXRedChannel:
        return QColor(255, 0, 0);
    case VXGreenChannel:
        return QColor(0, 255, 0);
    case VXBlueChannel:
        return QColor(0, 0, 255);
    default:
        return VXHistogramWidget::toneCurveColour();
    }
}
} // namespace

VXHistogramWidget::VXHistogramWidget(QWidget *parent) : QFrame(parent), m_model(new VXColorTransformation(this))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(3);
    connect(m_model, &VXColorTransformation::histogramChanged, this, &VXHistogramWidget::handleHistogramChanged);
}

VXHistogramWidget::~VXHistogramWidget()
{
    delete m_model;
}

void VXHistogramWidget::setControlPoints(const QPolygon &points, VXChannelIndex channel)
{
    m_controlPoints[size_t(channel)] = points;
    generateCurve(channel);
}

void VXHistogramWidget::setAllCurvesSettings(const bool *curved, bool regenerate)
{
    for (int channel = 0; channel < kChannelCount; ++channel) {
        m_curved[size_t(channel)] = curved[channel];
        if (regenerate && curved[channel])
            generateCurve(channel);
    }
}

void VXHistogramWidget::getAllCurvesSettings(bool *curved) const
{
    std::copy(m_curved.begin(), m_curved.end(), curved);
}

// Sets points and fitted curve together, so they agree without a refit. The curved flag stays, and
// resetting the model's entries is left to the callers.
void VXHistogramWidget::resetCurve(int channel)
{
    m_controlPoints[size_t(channel)] = defaultCurve();
    m_curvePoints[size_t(channel)] = QPolygonF(defaultCurve());
}

void VXHistogramWidget::setColorMode(VXChannelIndex channel)
{
    m_channel = channel;
}

// The points are converted before the flag flips, because handleSelectedPointsChanged chooses its
// source by that flag. Passing null there accepts the converted curve without the fit check.
void VXHistogramWidget::setUsingCurves(bool curved)
{
    const size_t channel = size_t(m_channel);
    if (m_curved[channel] == curved)
        return;
    QPolygon points;
    if (curved) {
        // Nine points spread over the hand-drawn line keep its shape roughly.
        const QPolygonF samples = incrementalPolygon(QPolygonF(m_controlPoints[channel]));
        // The step is 32, so the loop yields eight points at 0, 32 and so on to 224; the ninth is
        // added separately at 255.
        const int step = (kGraphMaxX + 1) / 8;
        for (int x = 0; x < kGraphMaxX; x += step)
            points << samples.value(x).toPoint();
        points << samples.value(kGraphMaxX).toPoint();
    } else {
        points = incrementalPolygon(m_curvePoints[channel]).toPolygon();
    }
    m_controlPoints[channel] = points;
    m_curved[channel] = curved;
    handleSelectedPointsChanged(nullptr, true);
}

void VXHistogramWidget::setLogarithmicDisplay(bool logarithmic)
{
    bool &flag = m_logarithmic[size_t(m_channel)];
    if (flag == logarithmic)
        return;
    flag = logarithmic;
    update();
}

void VXHistogramWidget::resetAllCurves(bool signalChange)
{
    for (int channel = 0; channel < kChannelCount; ++channel)
        resetCurve(channel);
    if (signalChange && m_model) {
        m_model->resetColorModEntries();
        emit colorTransformationChanged(m_model);
    }
}

void VXHistogramWidget::resetCurrentCurve()
{
    resetCurve(m_channel);
    m_model->resetColorModEntry(m_channel);
    emit colorTransformationChanged(m_model);
}

// Leaving the mode does not bring the earlier channel back: alpha stays current until setColorMode
// picks another.
void VXHistogramWidget::setHistogramOnlyMode(bool histogramOnly)
{
    m_histogramOnly = histogramOnly;
    if (histogramOnly)
        m_channel = VXAlphaChannel;
}

// Entries are fetched for the graph's pixel size because paintHistogram draws entry i in pixel
// column i. A resize makes them stale, so resizeEvent calls this once its scales are set.
void VXHistogramWidget::handleHistogramChanged()
{
    m_displayHistogram = m_model->histogramEntriesForSize(graphRect().size());
}

QRect VXHistogramWidget::graphRect() const
{
    const int line = lineWidth();
    return rect().adjusted(line, line, -line, -line);
}

// Tone y grows upwards, pixel y downwards. QRect::bottom() is the last row inside, hence the + 1.
// For a 512 by 512 graph at (3, 3) both scales are 2, and (100, 50) lands at (203, 415).
QPointF VXHistogramWidget::transformPointToView(const QPointF &point, const QRect &rect) const
{
    return QPointF(rect.left() + m_xScale * point.x(), (rect.bottom() + 1) - m_yScale * point.y());
}

// The inverse of transformPointToView, but clamped: a drag that leaves the graph gives the value
// at the nearest edge, not a level out of range.
QPointF VXHistogramWidget::transformPointFromView(const QPointF &point, const QRect &rect) const
{
    const double x = (point.x() - rect.left()) / m_xScale;
    const double y = (rect.bottom() - point.y() + 1) / m_yScale;
    return QPointF(std::clamp(x, 0.0, double(kGraphMaxX)), std::clamp(y, 0.0, double(kGraphMaxY)));
}

QPoint VXHistogramWidget::transformHistogramPointToView(const QPoint &point, const QRect &rect,
                                                        bool logarithmic) const
{
    int height = point.y();
    // In a graph 100 high the log scale is 100 / ln 100, about 21.7, so height 99 is drawn 100
    // high and height 9 about 50. Adding 1 makes an empty bin ln 1, which is 0.
    if (logarithmic)
        height = int(m_logScale * std::log(point.y() < 0 ? 1.0 : point.y() + 1.0));
    return QPoint(point.x() + rect.left(), rect.bottom() + 1 - height);
}

// Both corners belong to a QRect, so the marker is 5 by 5 pixels. It is pushed inside the graph to
// keep border points whole, and mousePressEvent hit-tests the same rectangle that paintCurve
// draws.
QRect VXHistogramWidget::pointRectForPoint(const QPoint &point, const QRect &rect) const
{
    const QPoint centre = transformPointToView(QPointF(point), rect).toPoint();
    QRect marker(centre - QPoint(2, 2), centre + QPoint(2, 2));
    if (marker.left() < rect.left())
        marker.moveLeft(rect.left());
    if (marker.bottom() > rect.bottom())
        marker.moveBottom(rect.bottom());
    if (marker.top() < rect.top())
        marker.moveTop(rect.top());
    if (marker.right() > rect.right())
        marker.moveRight(rect.right());
    return marker;
}

QPoint VXHistogramWidget::graphPointForEvent(const QMouseEvent *event) const
{
    const QPointF point = transformPointFromView(QPointF(event->localPos().toPoint()), graphRect());
    return QPoint(qRound(point.x()), qRound(point.y()));
}

// Judges a new position for the selected point, which must stay between its neighbours. With
// neighbours at x 10 and 40, x may run from 15 to 35; an end point has just one neighbour to
// respect.
bool VXHistogramWidget::validPointPos(const QPoint &point) const
{
    const QPolygon &points = m_controlPoints[size_t(m_channel)];
    const int selected = m_selectedPoint;
    if (selected < 0 || selected >= points.size() || !insideEdges(point))
        return false;
    if (selected > 0 && point.x() <= points[selected - 1].x() + kPointGap)
        return false;
    return selected == points.size() - 1 || point.x() < points[selected + 1].x() - kPointGap;
}

// Keeps the list sorted by x, which incrementalPolygon depends on. A point at an existing x
// replaces that entry, otherwise it goes before the first entry to its right. With none to its
// right it is added only to an empty list.
void VXHistogramWidget::setControlPoint(const QPoint &point)
{
    if (!insideEdges(point))
        return;
    QPolygon &points = m_controlPoints[size_t(m_channel)];
    for (int i = 0; i < points.size(); ++i) {
        if (points[i].x() == point.x()) {
            points[i] = point;
            return;
        }
        if (points[i].x() > point.x()) {
            points.insert(i, point);
            return;
        }
    }
    if (points.isEmpty())
        points.append(point);
}

// A spline can swing beyond the points it runs through, so the fitted y values are clamped to the
// tone range.
void VXHistogramWidget::generateCurve(int channel)
{
    QwtSplineCurveFitter fitter;
    QPolygonF curve = fitter.fitCurve(QPolygonF(m_controlPoints[size_t(channel)]));
    for (QPointF &point : curve)
        point.setY(std::clamp(point.y(), 0.0, double(kGraphMaxY)));
    m_curvePoints[size_t(channel)] = curve;
}

// The input must be sorted by x, because next only moves forward. For (2, 10) and (6, 30), levels
// 0 and 1 repeat 10, levels 2 to 6 give 10, 15, 20, 25 and 30, and the rest repeat 30. Empty input
// gives the identity line. Callers index the result by level.
QPolygonF VXHistogramWidget::incrementalPolygon(const QPolygonF &points)
{
    QPolygonF out;
    if (points.isEmpty()) {
        for (int i = 0; i <= kGraphMaxX; ++i)
            out << QPointF(i, i);
        return out;
    }
    const QPointF first = points.first();
    const int firstLevel = int(first.x());
    for (int j = 0; j < firstLevel; ++j)
        out << QPointF(j, first.y());
    int next = 0; // first input point with x >= level
    for (int level = firstLevel; level <= kGraphMaxX; ++level) {
        while (next < points.size() && points[next].x() < level)
            ++next;
        if (next >= points.size())
            break;
        const QPointF b = points[next];
        const QPointF a = b.x() == level || next == 0 ? b : points[next - 1];
        if (a.x() == level) {
            out << a;
        } else if (b.x() == level) {
            out << b;
        } else if (a.x() != b.x()) {
            out << QPointF(level, a.y() + (level - a.x()) * (b.y() - a.y()) / (b.x() - a.x()));
        } else {
            // Reached when the first point has a fractional x: for 2.5 the loop starts at level 2
            // with nothing on the left, so the point itself is used.
            qDebug() << "Problems in TransformForPoints lastPoint() " << a << " nextPoint " << b << "index " << level;
            out << a;
        }
    }
    const QPointF last = points.last();
    // If the loop has already produced the last point's level, filling starts one level later;
    // otherwise that level would appear twice.
    int end = int(last.x());
    if (!out.isEmpty() && out.last().x() == end)
        ++end;
    for (int j = end; j <= kGraphMaxX; ++j)
        out << QPointF(j, last.y());
    return out;
}

void VXHistogramWidget::updateHistogramWithCurve(VXChannelIndex channel, const QPolygonF &samples)
{
    if (samples.size() != kToneLevels) {
        qDebug() << "histogramPoints.count() != numOfColors, histogramPoints.count() " << samples.size()
                 << " histogramPoints\n"
                 << samples;
        return;
    }
    for (int row = 0; row < kToneLevels; ++row) {
        // On the value channel an output of 150 at row 100 becomes the factor 1.5. Row 0 is stored
        // undivided to avoid dividing by zero.
        double value = samples[row].y();
        // The value column multiplies a pixel's colours by its brightness.
        if (channel == VXValueChannel && row > 0)
            value /= row;
        m_model->setColorModify(channel, row, value);
    }
}

// Passing previousPoints turns on the fit check: if the refitted curve misses a control point by
// more than one level, points and curve return to their former state, and neither model nor
// listeners see the edit. Freehand channels are sampled straight from their points and have no
// such check.
void VXHistogramWidget::handleSelectedPointsChanged(const QPolygon *previousPoints, bool signalChange)
{
    const size_t channel = size_t(m_channel);
    QPolygonF samples;
    if (m_curved[channel]) {
        const QPolygonF keptCurve = m_curvePoints[channel];
        generateCurve(m_channel);
        samples = incrementalPolygon(m_curvePoints[channel]);
        if (previousPoints) {
            for (const QPoint &point : qAsConst(m_controlPoints[channel])) {
                const QPointF fitted = samples.value(point.x());
                if (std::abs(fitted.y() - point.y()) > 1.0) {
                    qDebug() << "Point does not fit selected Point" << point << " Fitted Point " << fitted;
                    m_curvePoints[channel] = keptCurve;
                    m_controlPoints[channel] = *previousPoints;
                    // The selection named a point of the refused edit.
                    m_selectedPoint = -1;
                    return;
                }
            }
        }
    } else {
        samples = incrementalPolygon(QPolygonF(m_controlPoints[channel]));
    }
    // The model is written before the signal goes out, so listeners reading it find the new
    // values.
    updateHistogramWithCurve(m_channel, samples);
    if (signalChange)
        emit colorTransformationChanged(m_model);
    update();
}

void VXHistogramWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QRect rect = graphRect();
    if (rect.width() != 0)
        m_xScale = float(rect.width()) / 256.0f;
    if (rect.height() != 0) {
        m_yScale = float(rect.height()) / 256.0f;
        // ln 1 is 0: a one-pixel graph keeps the linear scale.
        if (rect.height() > 1)
            m_logScale = float(rect.height() / std::log(double(rect.height())));
    }
    handleHistogramChanged();
}

// In curved mode a press on a marker selects it; elsewhere it adds or replaces a point and selects
// that, so the gesture can continue as a drag. A refused edit clears the selection, and later
// moves are ignored.
void VXHistogramWidget::mousePressEvent(QMouseEvent *event)
{
    m_selectedPoint = -1;
    const QRect rect = graphRect();
    const QPoint pixel = event->localPos().toPoint();
    if (!rect.contains(pixel))
        return;
    const QPoint point = graphPointForEvent(event);
    const size_t channel = size_t(m_channel);
    if (!m_curved[channel]) {
        setControlPoint(point);
        m_lastFreehandPoint = point;
        handleSelectedPointsChanged(nullptr, m_continuousUpdate);
        return;
    }
    QPolygon &points = m_controlPoints[channel];
    const QPolygon previous = points;
    for (int i = 0; i < points.size(); ++i) {
        if (pointRectForPoint(points[i], rect).contains(pixel)) {
            m_selectedPoint = i;
            break;
        }
    }
    if (m_selectedPoint < 0) {
        if (points.isEmpty()) {
            points.append(point);
        } else {
            for (int i = 0; i < points.size(); ++i) {
                // With points at x 0, 100 and 255, a press at 50 passes the first and is inserted
                // before the second. A press at 97 lies within the gap and replaces the point at
                // 100.
                if (point.x() > points[i].x() + kPointGap)
                    continue;
                if (point.x() < points[i].x() - kPointGap)
                    points.insert(i, point);
                else
                    points[i] = point;
                m_selectedPoint = i;
                break;
            }
        }
    }
    handleSelectedPointsChanged(&previous, m_continuousUpdate);
}

void VXHistogramWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = graphPointForEvent(event);
    const size_t channel = size_t(m_channel);
    if (!m_curved[channel]) {
        const QPoint last = m_lastFreehandPoint;
        const int run = std::abs(last.x() - point.x());
        if (last.x() < 0 || run < 2) {
            setControlPoint(point);
        } else {
            // A fast stroke skips levels: fill them along a straight line.
            const QPoint from = last.x() < point.x() ? last : point;
            const QPoint to = last.x() < point.x() ? point : last;
            const float slope = float(to.y() - from.y()) / float(to.x() - from.x());
            // From (10, 20) to (14, 40) the slope is 5, so levels 10 to 14 get 20, 25, 30, 35 and
            // 40, whichever way the stroke ran.
            for (int i = 0; i <= run; ++i)
                setControlPoint(QPoint(from.x() + i, int(float(i) * slope + float(from.y()))));
        }
        m_lastFreehandPoint = point;
        handleSelectedPointsChanged(nullptr, m_continuousUpdate);
        return;
    }
    if (m_selectedPoint < 0 || !validPointPos(point))
        return;
    const QPolygon previous = m_controlPoints[channel];
    m_controlPoints[channel][m_selectedPoint] = point;
    handleSelectedPointsChanged(&previous, m_continuousUpdate);
}

void VXHistogramWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const size_t channel = size_t(m_channel);
    QPolygon &points = m_controlPoints[channel];
    // Dropping an inner point in a forbidden place removes it: too close to a neighbour, or above
    // the graph, where y is clamped to 255 and insideEdges refuses it. The first and last points
    // cannot be removed this way.
    if (m_curved[channel] && m_selectedPoint > 0 && m_selectedPoint < points.size() - 1 &&
        !validPointPos(graphPointForEvent(event))) {
        points.remove(m_selectedPoint);
        handleSelectedPointsChanged(nullptr, true);
    } else if (!m_continuousUpdate) {
        // Without continuous updates the release announces the finished
        // edit, a hand-drawn one as well as a dragged point.
        handleSelectedPointsChanged(nullptr, true);
    }
    m_selectedPoint = -1;
}

void VXHistogramWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect rect = graphRect();
    painter.fillRect(rect, graphBackground());
    painter.setClipRect(rect);
    paintHistogram(painter, rect);
    paintGrid(painter, rect);
    if (m_histogramOnly)
        return;
    // The current channel's curve is drawn last, so it stays on top where the curves cross.
    if (m_threeChannels) {
        for (int channel = VXRedChannel; channel <= VXBlueChannel; ++channel) {
            if (channel != m_channel)
                paintCurve(painter, rect, channel, channelColour(channel));
        }
        paintCurve(painter, rect, m_channel, channelColour(m_channel));
    } else {
        paintCurve(painter, rect, m_channel, toneCurveColour());
    }
}

void VXHistogramWidget::paintHistogram(QPainter &painter, const QRect &rect)
{
    const bool logarithmic = m_logarithmic[size_t(m_channel)];
    for (int i = 0; i < m_displayHistogram.size(); ++i) {
        const VXHistogramEntry &entry = m_displayHistogram[i];
        // Stacked segments: grey where all three colours reach, the mixed
        // colour where two do, the pure colour above.
        double level = -1.0;
        // For red 10, green 30 and blue 20 the passes draw grey from 0 to 10, cyan from 10 to 20
        // and green from 20 to 30. level rises with each pass, so the loop ends. Grey-scale
        // display stops after the part all three share.
        for (;;) {
            int reached = 0;
            double nextLevel = 0.0;
            int rgb[3] = {0, 0, 0};
            for (int channel = VXRedChannel; channel <= VXBlueChannel; ++channel) {
                const double height = entry[channel];
                if (height <= level)
                    continue;
                rgb[channel] = 255;
                nextLevel = reached == 0 ? height : std::min(nextLevel, height);
                ++reached;
            }
            if (reached == 0 || (m_greyScale && reached < 3))
                break;
            QColor colour(rgb[0], rgb[1], rgb[2]);
            if (colour == kAllChannelsColor)
                colour = Qt::gray;
            painter.setPen(colour);
            const int from = level < 0.0 ? 0 : int(level);
            painter.drawLine(transformHistogramPointToView(QPoint(i, from), rect, logarithmic),
                             transformHistogramPointToView(QPoint(i, int(nextLevel)), rect, logarithmic));
            if (reached < 2)
                break;
            level = nextLevel;
        }
    }
}

void VXHistogramWidget::paintGrid(QPainter &painter, const QRect &rect)
{
    painter.setPen(QColor(78, 82, 86));
    const int dy = rect.height() / 8;
    const int dx = rect.width() / 8;
    for (int k = 1; k < 8; ++k) {
        painter.drawLine(rect.left(), rect.top() + k * dy, rect.right(), rect.top() + k * dy);
        painter.drawLine(rect.left() + k * dx, rect.top(), rect.left() + k * dx, rect.bottom());
    }
}

void VXHistogramWidget::paintCurve(QPainter &painter, const QRect &rect, int channel, const QColor &colour)
{
    // The current channel's mode decides how every channel is drawn.
    const bool curved = m_curved[size_t(m_channel)];
    const QPolygon &points = m_controlPoints[size_t(channel)];
    const QPolygonF line = curved ? m_curvePoints[size_t(channel)] : QPolygonF(points);
    QPolygonF view;
    for (const QPointF &point : line)
        view << transformPointToView(point, rect);
    painter.setPen(colour);
    painter.drawPolyline(view);
    if (points.isEmpty())
        return;
    const QPoint first = points.first();
    const QPoint last = points.last();
    // The flat runs beyond the end points mirror how incrementalPolygon extends the curve, so the
    // drawing matches the sampled values.
    if (first.x() > 0)
        painter.drawLine(transformPointToView(QPointF(0, first.y()), rect), transformPointToView(first, rect));
    if (last.x() < kGraphMaxX)
        painter.drawLine(transformPointToView(last, rect), transformPointToView(QPointF(kGraphMaxX, last.y()), rect));
    if (!curved)
        return;
    painter.setBrush(Qt::NoBrush);
    for (const QPoint &point : points)
        painter.drawRect(pointRectForPoint(point, rect).adjusted(0, 0, -1, -1));
}
