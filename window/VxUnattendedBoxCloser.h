#pragma once

#include <QObject>

class QTimer;

// A run without a window has nobody to close a message box, and a modal box
// would stop it for good. While this object lives, every modal box that opens
// is closed as Cancel, and its text goes to the standard error stream and to
// the trace instead.
class VxUnattendedBoxCloser : public QObject {
    Q_OBJECT
public:
    explicit VxUnattendedBoxCloser(QObject *parent = nullptr);

private slots:
    void closeModalBox();

private:
    QTimer *m_timer;
};
