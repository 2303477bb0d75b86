#pragma once

#include <QFrame>
#include <QString>

class QMimeData;

// The panel a preview shows while no image is loaded: drop an image here, or
// browse for one.
class VxDropZone : public QFrame {
    Q_OBJECT
public:
    explicit VxDropZone(QWidget *parent);

    // The local image file a drag or drop carries (its first URL, with the
    // suffix of a JPEG, TIFF or PNG file in any letter case); empty when
    // the drag offers nothing to open.
    static QString imageFileOf(const QMimeData *data);

signals:
    void browseClicked();
};
