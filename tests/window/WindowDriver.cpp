// Preloaded into the program that the host stand-in starts with a window:
// plays the user. FACETRA_WINDOW_DRIVE names what to do once the first
// processed preview is on screen; what it saw goes to the standard error
// stream for the test. "report-end" drives nothing and reports the run's
// age and peak memory as the application ends, for a run without a window.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QMessageBox>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <sys/resource.h>

namespace {

QWidget *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qstrcmp(widget->metaObject()->className(), "VxMainWindow") == 0)
            return widget;
    }
    return nullptr;
}

template <typename T>
T *child(const char *name)
{
    QWidget *window = mainWindow();
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

bool visible(const char *name)
{
    auto *widget = child<QWidget>(name);
    return widget && widget->isVisible();
}

void say(const char *what)
{
    std::fprintf(stderr, "driver: %s\n", what);
    std::fflush(stderr);
}

// Seconds since this process was started, from the system's process table.
double programAge()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name (which may hold blanks); start time is field 22.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = fields.at(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) + now.tv_nsec / 1e9 - started;
}

// The process's peak resident memory so far, in megabytes; negative when unknown.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Processor seconds of every thread of this process so far, user and system;
// a busy machine changes it less than the age.
double processorSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A windowless run has no window to watch: its age and peak memory as the application ends.
void reportEnd()
{
    std::fprintf(stderr, "driver: ended at age %.3f s, peak memory %.1f MB, processor time %.3f s\n", programAge(),
                 peakMegabytes(), processorSeconds());
    std::fflush(stderr);
}

void key(int keyCode, Qt::KeyboardModifiers modifiers)
{
    QWidget *window = mainWindow();
    if (!window)
        return;
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key(keyCode), modifiers);
}

void escape()
{
    key(Qt::Key_Escape, Qt::NoModifier);
}

// A click within the driver's step: the driver waits until its run is over.
void click(const char *name)
{
    if (auto *button = child<QAbstractButton>(name))
        button->click();
}

// Clicked from the event loop instead, so that the driver goes on while the
// click's run pumps events.
void clickLater(const char *name)
{
    if (auto *button = child<QAbstractButton>(name))
        QTimer::singleShot(0, button, &QAbstractButton::click);
}

// With FACETRA_WINDOW_SHOT set, a picture of the widget goes to that path (plus suffix).
void shoot(QWidget *widget, const char *suffix)
{
    const QString path = QString::fromLocal8Bit(qgetenv("FACETRA_WINDOW_SHOT"));
    if (path.isEmpty() || !widget)
        return;
    widget->grab().save(path + QLatin1String(suffix) + QStringLiteral(".png"));
    std::fprintf(stderr, "driver: shot of \"%s\"\n", qPrintable(widget->windowTitle()));
}

// Steps run one after another, each once its condition holds; checked every 50 ms.
// A step with a repeat condition stays first while that holds after its act.
struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
    std::function<bool()> repeat = {};
};

void drive(QList<Step> steps)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    auto pending = std::make_shared<QList<Step>>(std::move(steps));
    QObject::connect(timer, &QTimer::timeout, [timer, pending] {
        // Boxes are answered as the user would close them.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                std::fprintf(stderr, "modal box: %s\n", qPrintable(box->text()));
            shoot(dialog, "-box");
            dialog->reject();
            return;
        }
        if (pending->isEmpty()) {
            timer->stop();
            return;
        }
        if (pending->first().ready()) {
            const Step step = pending->first();
            if (!step.repeat || !step.repeat())
                pending->removeFirst();
            step.act();
        }
    });
    timer->start(50);
}

// Once armed, the engine's main stage answers as a failing engine does.
std::atomic<bool> g_mainStageFails{false};

int failingMainStage(void *, void *, void *, void *, const void *)
{
    return -4;
}

bool processedShown()
{
    return visible("processedButton");
}

// Ready once the processed preview has been on screen, with no run under way, for ms.
std::function<bool()> settledFor(int ms)
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, ms] {
        if (!processedShown() || visible("progressBar")) {
            clock->invalidate();
            return false;
        }
        if (!clock->isValid())
            clock->start();
        return clock->elapsed() >= ms;
    };
}

// The window takes no keys while a run is under way, and a run the user
// cannot see may start at any time (a resize, the presets' renders): like
// the user, the driver presses again after a pause while the window stays.
Step untilClosed(std::function<void()> press)
{
    auto clock = std::make_shared<QElapsedTimer>();
    const auto windowStays = [] { return mainWindow() != nullptr; };
    return {[clock] { return !mainWindow() || (processedShown() && (!clock->isValid() || clock->elapsed() > 2000)); },
            [clock, press] {
                if (!mainWindow())
                    return;
                clock->start();
                press();
            },
            windowStays};
}

// Ready ms after it was first asked: a pause that, unlike a wait inside the
// step, lets a pass that pumps events (the quick look's fill) go on meanwhile.
std::function<bool()> afterMs(int ms)
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, ms] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed() >= ms;
    };
}

// Ready once no run has been under way for ms (whatever the view shows).
std::function<bool()> quietFor(int ms)
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, ms] {
        if (visible("progressBar")) {
            clock->invalidate();
            return false;
        }
        if (!clock->isValid())
            clock->start();
        return clock->elapsed() >= ms;
    };
}

void invoke(const char *slot)
{
    QMetaObject::invokeMethod(mainWindow(), slot, Qt::QueuedConnection);
}

// The split buttons' command, as their group gives it: 1 split, 0 one view.
void splitView(int id)
{
    QMetaObject::invokeMethod(mainWindow(), "doSplitView", Qt::QueuedConnection, Q_ARG(int, id));
}

// The navigator's tab of this index.
void showNavigatorTab(int index)
{
    for (QWidget *widget = child<QWidget>("navViewLabel"); widget; widget = widget->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

// The panel's visible header buttons whose captions read like text, blanks
// aside, in the order they were made.
QList<QAbstractButton *> panelHeaders(const QString &text)
{
    QList<QAbstractButton *> headers;
    QWidget *window = mainWindow();
    if (!window)
        return headers;
    const QString wanted = QString(text).remove(QLatin1Char(' ')).toLower();
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (qstrcmp(button->metaObject()->className(), "VxFilterGroupButton") == 0 && button->isVisible()
            && button->text().remove(QLatin1Char(' ')).toLower().contains(wanted))
            headers.append(button);
    }
    return headers;
}

void clickHeader(const QString &text, int index)
{
    const QList<QAbstractButton *> headers = panelHeaders(text);
    if (index < headers.size())
        QTest::mouseClick(headers.at(index), Qt::LeftButton);
}

// A stroke of the mouse across the middle of the preview.
void paintStroke()
{
    auto *canvas = child<QWidget>("ImageView");
    if (!canvas)
        return;
    const int w = canvas->width(), h = canvas->height();
    const QVector<QPoint> path = {{w / 4, h / 2}, {w * 2 / 5, h * 2 / 5}, {w / 2, h / 2}, {w * 3 / 5, h * 3 / 5},
                                  {w * 3 / 4, h / 2}};
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, path.first());
    for (const QPoint &p : path) {
        for (int k = 1; k <= 8; ++k) {
            QMouseEvent move(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(canvas, &move);
        }
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, path.last());
    QTest::qWait(400);
    say("stroke painted");
}

// The user takes the visible sliders of the parameter panel (counted from
// the top) to their maximum, then scrolls the panel to its end.
void maximisePanelSliders(const QVector<int> &which)
{
    QWidget *window = mainWindow();
    QScrollArea *panel = nullptr;
    for (QScrollArea *area : window->findChildren<QScrollArea *>())
        if (area->widget() && area->widget()->findChild<QSlider *>())
            panel = area;
    if (!panel)
        return;
    QList<QSlider *> sliders;
    for (QSlider *slider : panel->widget()->findChildren<QSlider *>())
        if (slider->isVisible())
            sliders.append(slider);
    std::sort(sliders.begin(), sliders.end(), [window](QSlider *a, QSlider *b) {
        return a->mapTo(window, QPoint()).y() < b->mapTo(window, QPoint()).y();
    });
    for (int index : which) {
        if (index >= sliders.size())
            continue;
        sliders[index]->setFocus();
        QTest::keyClick(sliders[index], Qt::Key_End);
        QTest::qWait(300);
    }
    panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum());
}

// The view shows the original with the mask over it.
void showMaskOverlay()
{
    // Any rectangle over the whole picture: the document keeps to the picture.
    QRect whole(0, 0, 1 << 20, 1 << 20);
    if (!QMetaObject::invokeMethod(mainWindow(), "modeChange", QGenericArgument("QRect&", &whole), Q_ARG(int, 1)))
        say("no mask overlay");
}

// Tells the test when the main window is mapped, even in a run without an
// event loop, and the benchmark when the preview is first painted with the
// processed picture, as that paint begins (the steps below notice it only at
// their next check).
class ShowWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_processedPainted && watched->objectName() == QLatin1String("ImageView")
            && processedShown()) {
            m_processedPainted = true;
            std::fprintf(stderr, "driver: processed painted at age %.3f s, processor time %.3f s\n", programAge(),
                         processorSeconds());
        }
        if (event->type() == QEvent::Show && qstrcmp(watched->metaObject()->className(), "VxMainWindow") == 0) {
            say("window mapped");
            // The user answers before the program has started waiting for answers.
            if (qgetenv("FACETRA_WINDOW_DRIVE") == "close-at-once")
                static_cast<QWidget *>(watched)->close();
        }
        return false;
    }

private:
    bool m_processedPainted = false;
};

void startDriver()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QCoreApplication::instance()->installEventFilter(new ShowWatcher(QCoreApplication::instance()));
    const QByteArray action = qgetenv("FACETRA_WINDOW_DRIVE");
    if (action == "report-end") {
        qAddPostRoutine(reportEnd);
        return;
    }
    const Step seen{processedShown, [] {
                        say("processed shown");
                        std::fprintf(stderr, "driver: program age %.3f s, processor time %.3f s\n", programAge(),
                                     processorSeconds());
                    }};
    if (action == "ok")
        drive({seen, untilClosed([] { key(Qt::Key_Return, Qt::ControlModifier); })});
    else if (action == "esc")
        drive({seen, untilClosed(escape)});
    else if (action == "apply-esc")
        drive({seen, {processedShown, [] { click("applyButton"); }}, untilClosed(escape)});
    else if (action == "shot")
        drive({seen, {processedShown, [] { shoot(mainWindow(), ""); }}, untilClosed(escape)});
    else if (action == "panes-shot")
        drive({seen, {settledFor(500), [] { shoot(mainWindow(), "-panes-shown"); clickLater("leftPanelButton"); }},
               {settledFor(500), [] { clickLater("rightPanelButton"); }},
               {settledFor(500), [] { shoot(mainWindow(), "-panes-hidden"); clickLater("rightPanelButton"); }},
               {settledFor(500), [] { showNavigatorTab(2); }},
               {settledFor(500), [] { shoot(mainWindow(), "-histogram"); }}, untilClosed(escape)});
    else if (action == "quicklook-shot")
        drive({seen, {settledFor(500), [] {
                          QMetaObject::invokeMethod(mainWindow(), "handleQuickLook", Q_ARG(QString, QString()));
                      }},
               {afterMs(4000), [] { shoot(mainWindow(), "-quicklook"); }}, untilClosed(escape)});
    else if (action == "split-shot")
        drive({seen, {settledFor(500), [] { invoke("zoom100"); }},
               {quietFor(1500), [] { splitView(1); }},
               {quietFor(1500), [] { shoot(mainWindow(), "-split"); splitView(0); }},
               {quietFor(1500), [] { shoot(mainWindow(), "-unsplit"); }}, untilClosed(escape)});
    else if (action == "apply-undo-shot")
        drive({seen, {settledFor(500), [] { invoke("doRandParams"); }},
               {settledFor(1000), [] { shoot(mainWindow(), "-before-apply"); clickLater("applyButton"); }},
               {quietFor(1500), [] { shoot(mainWindow(), "-applied"); key(Qt::Key_Z, Qt::ControlModifier); }},
               {quietFor(1500), [] { shoot(mainWindow(), "-undone"); }}, untilClosed(escape)});
    else if (action == "loupe-shot")
        drive({seen, {settledFor(500), [] { showNavigatorTab(1); }},
               {settledFor(1000), [] { shoot(mainWindow(), "-loupe-before"); maximisePanelSliders({0}); }},
               {quietFor(1500), [] { shoot(mainWindow(), "-loupe-after"); }}, untilClosed(escape)});
    else if (action == "paint")
        // The category's header shows the group's header.
        drive({seen, {processedShown, [] { clickHeader(QStringLiteral("Selective Tools"), 0); }},
               {[] { return !panelHeaders(QStringLiteral("Selective Adjustments")).isEmpty(); },
                [] { clickHeader(QStringLiteral("Selective Adjustments"), 0); }},
               {[] { return programAge() > 0; }, [] { QTest::qWait(1500); }},
               {processedShown, [] { maximisePanelSliders({0, 2, 3}); }},
               {[] { return programAge() > 0; }, [] { QTest::qWait(1000); }},
               {processedShown, [] { shoot(mainWindow(), "-unpainted"); }},
               {processedShown, paintStroke},
               {processedShown, paintStroke},
               {[] { return programAge() > 0; }, [] { QTest::qWait(2000); }},
               {processedShown, [] { shoot(mainWindow(), "-painted"); }},
               {processedShown, [] {
                    showMaskOverlay();
                    QTest::qWait(500);
                    shoot(mainWindow(), "-overlay");
                }},
               untilClosed(escape)});
    else if (action == "close")
        drive({seen, {processedShown, [] { mainWindow()->close(); }}});
    else if (action == "engine-error")
        drive({seen,
               {processedShown,
                [] {
                    g_mainStageFails = true;
                    // From the event loop, so that this driver closes the boxes the run raises.
                    QTimer::singleShot(0, [] { key(Qt::Key_Return, Qt::ControlModifier); });
                }},
               {[] { return !mainWindow(); }, [] { say("window closed"); }}});
    else if (action == "apply-stop-esc")
        drive({seen, {processedShown, [] { clickLater("applyButton"); }},
               {[] { return visible("progressBar") && visible("stopRunButton"); },
                [] {
                    say("progress shown");
                    click("stopRunButton");
                }},
               {[] { return !visible("progressBar"); }, [] { say("run ended"); }}, untilClosed(escape)});
}

} // namespace

// The plug-in finds each engine function by name just before it runs it;
// coming first in the program's library order, this stands in front of the
// toolkit's own lookup and hands out the failing stage when armed.
QFunctionPointer QLibrary::resolve(const char *symbol)
{
    using Lookup = QFunctionPointer (*)(QLibrary *, const char *);
    static const auto toolkitLookup = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "_ZN8QLibrary7resolveEPKc"));
    if (g_mainStageFails && qstrcmp(symbol, "vxRGBFacetra2") == 0)
        return reinterpret_cast<QFunctionPointer>(&failingMainStage);
    return toolkitLookup(this, symbol);
}

Q_COREAPP_STARTUP_FUNCTION(startDriver)
