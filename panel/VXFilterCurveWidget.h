#pragma once

#include <QPolygon>
#include <QString>
#include <QWidget>

class QImage;
class VXColorTransformWidget;
class VXColorTransformation;

enum VXFilterCurveWidgetMode {
    VXFilterCurveSingle = 0,        // the panel's tone curve
    VXFilterCurveThreeChannels = 1, // red, green and blue curves
    VXFilterCurveHistogramOnly = 2  // the histogram alone, as the navigator shows it
};

// The curve editor that panels place: a curves panel in one of three fixed
// set-ups, named after its parameter and group, that reports each finished
// edit of its first channel's curve once.
class VXFilterCurveWidget : public QWidget {
    Q_OBJECT
public:
    explicit VXFilterCurveWidget(QWidget *parent = nullptr, VXFilterCurveWidgetMode mode = VXFilterCurveSingle);

    VXColorTransformWidget *curvesPanel() const { return m_curvesPanel; }
    // Recomputes the histogram behind the curves from image; the next repaint shows it.
    void setImage(const QImage *image);
    // Shows points as the curve without reporting an edit.
    void setControlPoints(const QPolygon &points);
    QPolygon controlPoints();
    // The fitted curve as integer points.
    QPolygon curvePoints();
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString group() const { return m_group; }
    void setGroup(const QString &group) { m_group = group; }

signals:
    void updated(VXFilterCurveWidget *widget);

public slots:
    void onUpdate(VXColorTransformation *transformation);

private:
    QString m_name;
    QString m_group;
    QPolygon m_controlPoints;
    QPolygon m_curvePoints;
    VXColorTransformWidget *m_curvesPanel;
};
