#pragma once

#include <QGraphicsView>
#include <QRect>

class QGraphicsPixmapItem;
class QImage;
class VxDropZone;

// Shows one full-size picture of the window (the view image with the
// processed preview, or the unprocessed image) fitted into the visible area.
// The picture stays the window's; the view keeps only its pointer. Without a
// picture it shows the drop zone and takes image files dropped on it.
class VxPreviewView : public QGraphicsView {
    Q_OBJECT
public:
    explicit VxPreviewView(QWidget *parent);

    // Null shows the drop zone instead of a picture.
    void setImage(const QImage *image);
    // Takes the picture's current pixels (the rectangle is where they changed).
    void updateView(const QRect &rect = QRect());
    // The decimation at which a preview of the whole picture still fills the
    // visible area: every n-th pixel of every n-th row.
    int fitDecimation() const;
    static int fitDecimation(const QSize &image, const QSize &area);
    // Whether image files dropped on the view are taken.
    void acceptFileDrops(bool accept);

signals:
    void openFileClicked();
    void fileDropped(const QString &fileName);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fit();

    const QImage *m_image = nullptr;
    QGraphicsPixmapItem *m_pixmapItem;
    VxDropZone *m_dropZone;
};
