#pragma once

#include <QAtomicInt>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QThread>

// A single busy message box. Starting the thread asks for the box; the box
// itself is always made on the GUI thread, the thread only triggers it.
class VXWait : public QThread {
    Q_OBJECT
public:
    static VXWait *instance();

    // Text and parent of the next showing; a box already up takes the new text.
    void init(QString text, QWidget *parent);
    // Closes the box and cancels showings still on their way.
    void stop();

    QMessageBox *box() const { return m_box; }

protected:
    void run() override;

private:
    VXWait() = default;
    void showBox();

    QPointer<QMessageBox> m_box;
    QPointer<QWidget> m_parent;
    QString m_text;
    // Bumped by stop(), so a showing asked for before it never appears after it.
    QAtomicInt m_generation;
};
