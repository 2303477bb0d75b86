#pragma once

#include "panel/VXColorTransformation.h"

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QPolygon>
#include <QPolygonF>
#include <QVector>

#include <array>

// The square surface of the curves editor: the histogram of an image, a rule
// grid and one tone curve per channel. The current channel's curve is edited
// with the mouse, either through a few control points fitted with a spline
// (curved mode) or drawn by hand (freehand mode); every accepted edit is
// written into the model's tone table and announced.
class VXHistogramWidget : public QFrame {
    Q_OBJECT
public:
    explicit VXHistogramWidget(QWidget *parent = nullptr);
    ~VXHistogramWidget() override;

    // The graph sits dark in the dark window; the curve of the tone, alpha
    // and value channels is drawn light on it.
    static QColor graphBackground() { return QColor(30, 30, 30); }
    static QColor toneCurveColour() { return QColor(221, 221, 221); }

    VXColorTransformation *colorTransformation() const { return m_model; }
    VXChannelIndex currentChannel() const { return m_channel; }
    bool usingCurves() const { return m_curved[size_t(m_channel)]; }
    bool logarithmicDisplay() const { return m_logarithmic[size_t(m_channel)]; }

    // Replaces the channel's points and refits its curve; the tone table,
    // the screen and the listeners are left alone.
    void setControlPoints(const QPolygon &points, VXChannelIndex channel);
    QPolygon controlPoints(VXChannelIndex channel) const { return m_controlPoints[size_t(channel)]; }
    QPolygonF getCurvePoints(int channel) const { return m_curvePoints[size_t(channel)]; }
    void setAllCurvesSettings(const bool *curved, bool regenerate);
    void getAllCurvesSettings(bool *curved) const;
    void resetCurve(int channel);
    void setIsGrayScale(bool grey) { m_greyScale = grey; }

    QRect graphRect() const;
    QPointF transformPointToView(const QPointF &point, const QRect &rect) const;
    QPointF transformPointFromView(const QPointF &point, const QRect &rect) const;
    QPoint transformHistogramPointToView(const QPoint &point, const QRect &rect, bool logarithmic) const;
    QRect pointRectForPoint(const QPoint &point, const QRect &rect) const;

    // One point per level 0..255 along the polyline through points.
    static QPolygonF incrementalPolygon(const QPolygonF &points);

signals:
    void colorTransformationChanged(VXColorTransformation *transformation);

public slots:
    void setColorMode(VXChannelIndex channel);
    void setUsingCurves(bool curved);
    void setLogarithmicDisplay(bool logarithmic);
    void resetAllCurves(bool signalChange = false);
    void resetCurrentCurve();
    void setContinuousUpdate(bool continuous) { m_continuousUpdate = continuous; }
    void setThreeChannelMode(bool threeChannels) { m_threeChannels = threeChannels; }
    void setHistogramOnlyMode(bool histogramOnly);
    void handleHistogramChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint graphPointForEvent(const QMouseEvent *event) const;
    bool validPointPos(const QPoint &point) const;
    void setControlPoint(const QPoint &point);
    void generateCurve(int channel);
    void updateHistogramWithCurve(VXChannelIndex channel, const QPolygonF &samples);
    void handleSelectedPointsChanged(const QPolygon *previousPoints, bool signalChange);
    void paintHistogram(QPainter &painter, const QRect &rect);
    void paintGrid(QPainter &painter, const QRect &rect);
    void paintCurve(QPainter &painter, const QRect &rect, int channel, const QColor &colour);

    VXColorTransformation *m_model;
    VXChannelIndex m_channel = VXRedChannel;
    std::array<QPolygon, kChannelCount> m_controlPoints;
    std::array<QPolygonF, kChannelCount> m_curvePoints;
    std::array<bool, kChannelCount> m_curved{{true, true, true, true, true}};
    std::array<bool, kChannelCount> m_logarithmic{};
    int m_selectedPoint = -1;
    float m_xScale = 1.0f;
    float m_yScale = 1.0f;
    float m_logScale = 1.0f;
    QVector<VXHistogramEntry> m_displayHistogram;
    QPoint m_lastFreehandPoint{-1, -1};
    bool m_continuousUpdate = true;
    bool m_threeChannels = true;
    bool m_histogramOnly = false;
    bool m_greyScale = false;
};
