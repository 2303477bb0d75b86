#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Closes every modal dialog a few milliseconds after it shows, remembering its
// title and its text (a dialog that is not a message box gives its title).
class ModalBoxCloser : public QObject {
    Q_OBJECT
public:
    enum Answer { Accept, Reject };
    explicit ModalBoxCloser(Answer answer = Accept);

    QStringList titles;
    QStringList texts;
    void reset();

private:
    void closeActive();
    Answer m_answer;
    QTimer m_timer;
};
