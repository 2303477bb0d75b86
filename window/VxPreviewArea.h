#pragma once

#include <QWidget>

class QGridLayout;
class VxDropZone;

// The centre pane's surface: the canvases in a grid, and the drop zone while
// no picture is open. Only the window that opens files switches drops on.
class VxPreviewArea : public QWidget {
    Q_OBJECT
public:
    explicit VxPreviewArea(QWidget *parent);

    QGridLayout *grid() const { return m_grid; }
    void showDropZone(bool show);
    void acceptFileDrops(bool accept);

signals:
    void openFileClicked();
    void fileDropped(const QString &fileName);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QGridLayout *m_grid;
    VxDropZone *m_dropZone;
};
