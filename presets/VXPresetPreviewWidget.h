#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QTimer;

// The floating square that shows a preset rendered on the current image,
// with its name, while its tile is hovered. It hides itself 3 seconds after
// the last new preview (unless "AUTO_HIDE_PREVIEW" is off) and on a click.
class VXPresetPreviewWidget : public QFrame {
    Q_OBJECT
public:
    // infoBelow puts the name under the picture, framed draws a border.
    VXPresetPreviewWidget(int side, QWidget *parent, bool infoBelow, bool framed);

    // Shows the name, translated, and restarts the hiding delay.
    void setInfo(const QString &text);
    void setPixmap(const QPixmap &picture);
    QString name() const { return m_info; }

    QLabel *pictureLabel() const { return m_picture; }
    QLabel *infoLabel() const { return m_infoLabel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_picture;
    QLabel *m_infoLabel;
    QString m_info;
    QTimer *m_hideTimer;
};
