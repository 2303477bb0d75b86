#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Closes every modal dialog a few milliseconds after it shows, remembering
// what it showed, one entry per dialog in the order they came (a dialog that
// is not a message box gives its title as text, no icon and empty texts).
class ModalBoxCloser : public QObject {
    Q_OBJECT
public:
    enum Answer { Accept, Reject };
    explicit ModalBoxCloser(Answer answer = Accept);
    // Clicks this button of a message box; other dialogs are rejected.
    explicit ModalBoxCloser(QMessageBox::StandardButton button);

    QStringList titles;
    QStringList texts;
    QStringList informativeTexts;
    QStringList detailedTexts;
    QList<QMessageBox::Icon> icons;
    // Milliseconds from the closer's making (or reset) to each dialog's closing.
    QList<qint64> shownAfterMs;
    void reset();

private:
    void closeActive();
    Answer m_answer;
    QMessageBox::StandardButton m_button = QMessageBox::NoButton;
    QTimer m_timer;
    QElapsedTimer m_clock;
};
