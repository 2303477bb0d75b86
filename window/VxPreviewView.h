#pragma once

#include <QGraphicsView>
#include <QRect>

class QGraphicsPixmapItem;
class QImage;
class QLabel;

// Shows one full-size picture of the window (the view image with the
// processed preview, or the unprocessed image) fitted into the visible area.
// The picture stays the window's; the view keeps only its pointer.
class VxPreviewView : public QGraphicsView {
    Q_OBJECT
public:
    explicit VxPreviewView(QWidget *parent);

    // Null shows the drop hint instead of a picture.
    void setImage(const QImage *image);
    // Takes the picture's current pixels (the rectangle is where they changed).
    void updateView(const QRect &rect = QRect());
    // Shows a preview made at a reduced size in place of rect of the picture;
    // only the preview's pixels are taken, never the whole picture's.
    void showPreview(const QImage &preview, const QRect &rect);
    // The decimation at which a preview of the whole picture still fills the
    // visible area: every n-th pixel of every n-th row.
    int fitDecimation() const;
    static int fitDecimation(const QSize &image, const QSize &area);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fit();

    const QImage *m_image = nullptr;
    QGraphicsPixmapItem *m_pixmapItem;
    QLabel *m_hint;
};
