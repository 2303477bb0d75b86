#pragma once

#include <QFrame>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

#include <memory>

class QImage;
class QLabel;
class QPixmap;
class QTabWidget;
class VXFilterCurveWidget;

// The navigator at the top of the right pane: a thumbnail of the whole image
// with the visible region (drag it to pan the preview) and the selection, the
// loupe's full-resolution box, and the histogram of the processed preview.
class NavView : public QFrame {
    Q_OBJECT
public:
    enum Tab { NavigateTab = 0, LoupeTab = 1, HistogramTab = 2 };
    static constexpr int kPanelSide = 240;
    static constexpr int kThumbHeight = kPanelSide - 31;

    NavView(const QImage *image, QWidget *parent);
    ~NavView() override;

    void setImage(const QImage *image);
    void draw();
    void setHistogramImage(QImage *image, const QPolygon &points);
    void setLoupeImage(QPixmap *pixmap);
    bool isLoupeVisible() const;
    void reset();

    double scale() const { return m_scale; }
    QSize imageSize() const { return m_imageSize; }
    QRect viewRect() const { return m_viewRect; }
    QRect selectionRect() const { return m_selectionRect; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    QLabel *navigatorLabel() const { return m_navLabel; }
    QLabel *loupeLabel() const { return m_loupeLabel; }
    VXFilterCurveWidget *histogramWidget() const { return m_histogram; }
    const QPixmap *thumbnail() const { return m_thumbnail.get(); }

public slots:
    void setRoi(const QRect &rect);
    void displayImageRect(const QRect &rect, int dec, int id);
    void handleCurrentChanged(int index);

signals:
    // Pan the preview by this many image pixels.
    void moveOrig(const QPoint &offset);
    void panningCompleted();
    void tabSelectionChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupUi(QFrame *frame);
    QRect toThumbnail(const QRect &imageRect) const;

    double m_scale = 1.0;
    QSize m_imageSize{-1, -1};
    QRect m_viewRect{0, 0, -1, -1};
    QRect m_selectionRect{0, 0, -1, -1};
    QPoint m_lastPos;
    bool m_dragging = false;
    QLabel *m_navLabel = nullptr;
    QLabel *m_loupeLabel = nullptr;
    VXFilterCurveWidget *m_histogram = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    std::unique_ptr<QPixmap> m_thumbnail;
    QSize m_panelSize{kPanelSide, kPanelSide};
};
