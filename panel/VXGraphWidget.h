#pragma once

#include "panel/VXColorTransformation.h"

#include <QFrame>
#include <QPolygon>
#include <QPolygonF>

class QAbstractButton;
class VXGradientBarWidget;
class VXHistogramWidget;

// The curves graph: the histogram and curve surface with a gradient bar on
// its left and one below it, all sized from one scale factor.
class VXGraphWidget : public QFrame {
    Q_OBJECT
public:
    explicit VXGraphWidget(float scale, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QRect verticalSidebarRect() const;
    QRect graphRect() const;
    QRect horizontalSidebarRect() const;
    // Places the bars and the surface centred in rect's size.
    void layoutForRect(const QRect &rect);

    VXColorTransformation *colorTransformation() const;
    void setIsGrayScale(bool grey);
    void setControlPoints(const QPolygon &points, VXChannelIndex channel);
    QPolygon controlPoints(VXChannelIndex channel) const;
    QPolygonF getCurvePoints(VXChannelIndex channel) const;
    void setAllCurvesSettings(const bool *curved, bool regenerate);
    void getAllCurvesSettings(bool *curved) const;

signals:
    void usingCurvesChecked(bool curved);
    void usingLogarithmsChecked(bool logarithmic);
    void colorTransformationChanged(VXColorTransformation *transformation);

public slots:
    void setColorMode(const QString &name);
    void setColorModeWithButton(QAbstractButton *button);
    void setUsingCurves(bool curved);
    void setLogarithmicDisplay(bool logarithmic);
    void resetCurrentCurve();
    void resetAllCurves();
    void setContinuousUpdate(bool continuous);
    void setThreeChannelMode(bool threeChannels);
    void setHistogramOnlyMode(bool histogramOnly);

private:
    float m_scale;
    int m_graphSize; // side of the square surface in pixels
    VXGradientBarWidget *m_verticalBar;
    VXGradientBarWidget *m_horizontalBar;
    VXHistogramWidget *m_surface;
};
