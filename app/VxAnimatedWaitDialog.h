#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QMovie;
class QSlider;

// A frameless busy box: an animation beside a message; animates from construction.
class VxAnimatedWaitDialog : public QDialog {
    Q_OBJECT
public:
    VxAnimatedWaitDialog();

    void setMessage(QString message);
    QString message() const;

    QMovie *movie() const { return m_movie; }

public slots:
    void paintNewFrame(int);
    void goToFrame(int frame);

private:
    QMovie *m_movie = nullptr;
    QLabel *m_movieLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QSlider *m_frameSlider = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
