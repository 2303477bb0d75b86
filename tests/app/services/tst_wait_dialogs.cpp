/*
 * Checks the two wait dialogs and VXWait, a thread whose message box has to be created on the GUI
 * thread. The dialog tests build their own objects, while the VXWait tests share one instance and
 * therefore each leave it without a box. For VXWait the order is init(), start(), a turn of the
 * event loop that brings up the box, and stop(), which removes it.
 */
#include "app/VXWait.h"
#include "app/VxAnimatedWaitDialog.h"
#include "app/VxWaitDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QSlider>
#include <QWidget>
#include <QtTest>

namespace {

int visibleMessageBoxes()
{
    int count = 0;
    // The conditional applies to the whole && expression, so a widget adds 1 only if it is both a
    // message box and visible.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// Runs the thread body and lets the GUI thread handle what it asked for.
bool startAndSettle(VXWait *wait)
{
    wait->start();
    if (!wait->wait(5000))
        return false;
    // The thread only asks for the box. The request waits in the GUI thread's queue, so box() is
    // still empty until this call handles it.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TestWaitDialogs : public QObject {
    Q_OBJECT
private slots:
    void animatedDialogAnimatesBeforeShown()
    {
        VxAnimatedWaitDialog dialog;
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.movie()->isValid());
        QCOMPARE(dialog.movie()->state(), QMovie::Running);
        QCOMPARE(dialog.message(), QStringLiteral("Processing... Please Wait !"));
        dialog.setMessage(QStringLiteral("Smart Sync In Progress..."));
        QCOMPARE(dialog.message(), QStringLiteral("Smart Sync In Progress..."));
        QCOMPARE(dialog.size(), QSize(400, 100));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    }

    void hiddenSliderFollowsTheMovie()
    {
        VxAnimatedWaitDialog dialog;
        auto *slider = dialog.findChild<QSlider *>();
        QVERIFY(slider);
        QVERIFY(slider->isHidden());
        QVERIFY(dialog.movie()->frameCount() > 1);
        QCOMPARE(slider->maximum(), dialog.movie()->frameCount() - 1);
        // The movie has to leave frame 0 first; otherwise the later setValue(0) would change
        // nothing and the slider would send no signal.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.movie()->currentFrameNumber() > 0, 3000);
        // Pausing holds the frame still, so both sides of the next comparison read the same one.
        dialog.movie()->setPaused(true);
        QCOMPARE(slider->value(), dialog.movie()->currentFrameNumber());
        QVERIFY(slider->isEnabled());
        // Moving the slider picks the frame; the movie's answer does not bounce back.
        slider->setValue(0);
        QCOMPARE(dialog.movie()->currentFrameNumber(), 0);
        QCOMPARE(slider->value(), 0);
    }

    void plainDialog()
    {
        VxWaitDialog dialog;
        auto *label = dialog.findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Processing... Please Wait !"));
        dialog.setMessage(QStringLiteral("Saving"));
        QCOMPARE(label->text(), QStringLiteral("Saving"));
        QCOMPARE(dialog.size(), QSize(240, 80));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    }

    void waitBoxIsMadeOnTheGuiThread()
    {
        QWidget parent;
        VXWait *wait = VXWait::instance();
        wait->init(QStringLiteral("first"), &parent);
        QVERIFY(startAndSettle(wait));
        QPointer<QMessageBox> first = wait->box();
        QVERIFY(first);
        QCOMPARE(first->thread(), QThread::currentThread());
        QCOMPARE(first->text(), QStringLiteral("first"));
        QCOMPARE(first->parentWidget(), &parent);

        // A second start without stop replaces the box.
        wait->init(QStringLiteral("second"), &parent);
        QVERIFY(startAndSettle(wait));
        // The QPointer turns null only if the old box was really deleted, not just hidden.
        QVERIFY(!first);
        QVERIFY(wait->box());
        QCOMPARE(wait->box()->text(), QStringLiteral("second"));
        QCOMPARE(parent.findChildren<QMessageBox *>().size(), 1);

        wait->stop();
        // No events are handled after stop(), so the box must be gone when the call returns.
        QVERIFY(!wait->box());
        QCOMPARE(parent.findChildren<QMessageBox *>().size(), 0);
    }

    void stopWithoutBoxAndStopBeforeShowing()
    {
        VXWait *wait = VXWait::instance();
        wait->stop();
        QVERIFY(!wait->box());

        wait->init(QStringLiteral("late"), nullptr);
        wait->start();
        QVERIFY(wait->wait(5000));
        // The thread has ended but its request is still queued, which is why startAndSettle() is
        // not used here. stop() must cancel that request, or processEvents() would bring up a box
        // nobody closes.
        wait->stop();
        QCoreApplication::processEvents();
        QVERIFY(!wait->box());
        QCOMPARE(visibleMessageBoxes(), 0);
    }

    void boxDiesWithItsParent()
    {
        VXWait *wait = VXWait::instance();
        {
            QWidget parent;
            wait->init(QStringLiteral("x"), &parent);
            QVERIFY(startAndSettle(wait));
            QVERIFY(wait->box());
        }
        // The parent deleted its child box, so box() must report null rather than a stale pointer,
        // and stop() must cope with that.
        QVERIFY(!wait->box());
        wait->stop();
    }
};

QTEST_MAIN(TestWaitDialogs)
#include "tst_wait_dialogs.moc"
