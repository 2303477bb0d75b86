#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;

// A plain busy box with a message.
class VxWaitDialog : public QDialog {
    Q_OBJECT
public:
    VxWaitDialog();

    void setMessage(QString message);

private:
    QLabel *m_messageLabel = nullptr;
    QFrame *m_frame = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
