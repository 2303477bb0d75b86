#pragma once

#include "panel/VxParamTag.h"

#include <QFrame>
#include <QImage>

class QLabel;

// A fixed-size frame showing an image handed to it: an effect's visual
// feedback, a mask or a grain preview. Each image is rendered once, on the
// next paint; later paints of the frame are skipped while the label keeps
// showing what it was given.
class VXVisualFeedbackFrame : public QFrame, public VxParamTag {
    Q_OBJECT
public:
    VXVisualFeedbackFrame(QWidget *parent, int width, int height);

    QString getName() const { return name(); }
    QString getGroup() const { return group(); }

    // Keeps a 32-bit copy of the image; with scaleToFit off the middle third
    // is shown at its own size.
    void setImage(const QImage *image, bool scaleToFit);
    const QImage &image() const { return m_image; }
    bool scalesToFit() const { return m_scaleToFit; }
    QLabel *imageLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage m_image;
    QLabel *m_label;
    bool m_scaleToFit = true;
};
