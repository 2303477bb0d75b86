// The preview in the shown window on a real photograph: fit zoom, zoom steps
// and label, split, Space, loupe, brush keys, the resize timer, the
// navigator, the menus of each mode and the web links.
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VXVendor.h"
#include "app/VxTrace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "panel/VXColorTransformWidget.h"
#include "panel/VXColorTransformation.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterUI.h"
#include "panel/VxSlider.h"
#include "engine/VXEffect.h"
#include "presets/PresetItem.h"
#include "window/NavView.h"
#include "window/VxImage.h"
#include "window/VxMainWindow.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Takes the addresses the window opens instead of a browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival. The link test first checks that exactly one address came in and
    // then reads the first.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, given as "open" in setUrlHandler, so it has to stay
    // a slot taking one QUrl.
    void open(const QUrl &url) { urls << url; }
};

// QtTest runs the private slots in the order they are declared, with init() and cleanup() around
// each test and, where a _data slot fills a table, around each of its rows. Tests build their own
// window, mostly through showPhoto(), so no window state passes from one to the next. What they
// share is the enlarged photograph and its planes, made once in initTestCase().
class TestWindowViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsAtTheFitZoomCentred();
    void zoomLabel_data();
    void zoomLabel();
    void zoomToggleReturnsToTheNamedStep();
    void effectSelectionFitsAndTips_data();
    void effectSelectionFitsAndTips();
    void splitShowsOriginalLeftAndResultRight();
    void splitAndUnsplitProcessWhatTheyShow_data();
    void splitAndUnsplitProcessWhatTheyShow();
    void spaceShowsOriginalWhileHeld();
    void spaceStaysInATextField();
    void loupeRendersItsBoxAtFullResolution();
    void loupeFollowsEachChange_data();
    void loupeFollowsEachChange();
    void bracketKeysStepTheBrush_data();
    void bracketKeysStepTheBrush();
    void resizeBurstRunsOnceAfterASecond();
    void navigatorFollowsAndPans();
    void menusOfEachMode_data();
    void menusOfEachMode();
    void helpLinksReachTheOpener_data();
    void helpLinksReachTheOpener();
    void fileOpenEventLeavesTheHostImage();
    void paneButtonsHideAndShowThePanes_data();
    void paneButtonsHideAndShowThePanes();
    void onlyDraggingAPaneShutHidesIt();
    void histogramTabShowsTheResultAndItsCurve();

private:
    // Gives null when the first processing run fails, so callers check the pointer before using
    // the window.
    std::unique_ptr<VxMainWindow> showPhoto();
    QTemporaryDir m_dir;
    QString m_photo;
    // The windows are built on pointers into these planes. As a member it outlives the windows,
    // which are local to the test functions.
    std::unique_ptr<HostPlanes> m_planes;
};

namespace {

// Share of sampled pixels that differ between two images of one size.
double differingShare(const QImage &a, const QImage &b, const QRect &area)
{
    // Takes every fifth pixel in both directions and counts it as different when its grey level is
    // more than 8 away, so a change of hue at equal grey goes unnoticed. QRect's right() and
    // bottom() are the last pixels inside, and the loops stop before them: a 240 x 180 area gives
    // 48 x 36 = 1728 samples. The area must lie inside both images.
    int differ = 0;
    int count = 0;
    for (int y = area.top(); y < area.bottom(); y += 5)
        for (int x = area.left(); x < area.right(); x += 5, ++count)
            differ += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 8;
    // An area without samples counts as no difference instead of dividing by zero.
    return count ? double(differ) / count : 0;
}

// Share of the canvas's visible part of the picture that differs from the original.
double shownDiffering(const VxImage *canvas, const QImage &original)
{
    // The visible part is in picture coordinates, so one rectangle serves both images. This needs
    // the canvas to hold its image at the original's size.
    return differingShare(*canvas->image(), original, canvas->getViewImageRect());
}

// The deferred shows and layout passes a change of views posts, each of which may post the next.
void settleLayouts()
{
    // This handles what is already posted and does not wait for timers or for a run to end, so
    // callers wait for isBusy() to clear afterwards.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

QStringList entries(const QMenu *menu)
{
    // Separators become "-", so one list comparison checks the texts, their order and their
    // grouping.
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Mean level of the red channel: of an image's pixels, or of a histogram's bins.
double meanRed(const QImage &image)
{
    // Samples every fifth pixel in both directions, which is enough for a mean compared with a
    // tolerance of several levels. An image without pixels gives 0.
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5, ++count)
            sum += qRed(image.pixel(x, y));
    return count ? sum / count : 0;
}

// The index of a bin is its level, so this is the mean weighted by the bins' counts: 1 pixel at
// level 0 and 3 at level 200 give 600 / 4 = 150. That makes it comparable with the mean taken from
// an image's pixels.
double meanRed(const QVector<VXHistogramEntry> &bins)
{
    double sum = 0;
    double count = 0;
    for (int level = 0; level < bins.size(); ++level) {
        sum += level * bins[level].red;
        count += bins[level].red;
    }
    return count > 0 ? sum / count : 0;
}

// A press on the handle, one step of dx and the release.
void dragHandle(QSplitterHandle *handle, int dx)
{
    // Positions are in the handle's own coordinates, with the global position worked out beside
    // them. A positive dx moves the handle to the right and so widens the pane on its left; a
    // negative one narrows it.
    const QPoint at = handle->rect().center();
    const QPoint to = at + QPoint(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    // A move is caused by no button but reports the left one as held; without the held button it
    // would not count as a drag.
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

// The event goes straight to the target whatever has the focus, but it still passes the event
// filters installed on the application. sendEvent() returns after the event is handled, so callers
// can check the result at once.
void sendKey(QObject *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

void TestWindowViews::initTestCase()
{
    // A default QSettings takes its place from these two names. They keep what the tests store,
    // and what cleanup() clears, away from the settings of the real program.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_window_views"));
    // A 12-megapixel-class photograph: the real picture enlarged four times.
    const QImage photo(QStringLiteral(FACETRA_TEST_DATA "/leuvenA.jpg"));
    // QImage reports a missing or unreadable file only by being null, and scaling a null image
    // would hide the cause.
    QVERIFY(!photo.isNull());
    m_photo = m_dir.filePath(QStringLiteral("leuven-large.png"));
    QVERIFY(photo.scaled(photo.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(m_photo));
    // Loaded once for the whole run, since reading and splitting a picture of 3004 x 2252 for
    // every data row would be slow.
    m_planes = std::make_unique<HostPlanes>();
    QVERIFY(m_planes->load(m_photo, false));
}

void TestWindowViews::init()
{
    // Made before the test builds a window and deleted in cleanup(). By then the test function has
    // returned and its local window is gone, even if a check failed halfway.
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowViews::cleanup()
{
    // Whatever a window stored must not change how the next test's window starts.
    QSettings().clear();
    delete gVxTrace_p;
    // The pointer is global, so it must not keep the address of the deleted object until the next
    // init().
    gVxTrace_p = nullptr;
    // One test points the folders at its own local ScriptFolder, which no longer exists by now.
    VxMainWindow::setFolders(QString(), QString());
}

std::unique_ptr<VxMainWindow> TestWindowViews::showPhoto()
{
    const piParam params = piParamDefaults();
    HostPlanes &p = *m_planes;
    auto window = std::make_unique<VxMainWindow>(p.plane(0), p.plane(1), p.plane(2), p.rowBytes, p.width, p.height,
                                                 p.sampleMode, &params, false);
    // The size matters to the tests: the zoom labels expect this window to fit the photograph at
    // exactly 25%.
    window->resize(1500, 1000);
    window->show();
    // This is the first run, and later checks count on its result being in the view. A plain test
    // is used because QVERIFY returns without a value, which a function returning a pointer cannot
    // do.
    if (!window->doPreProcessing(1))
        return nullptr;
    return window;
}

void TestWindowViews::startsAtTheFitZoomCentred()
{
    auto window = showPhoto();
    QVERIFY(window);
    VxImage *canvas = window->canvas(0);
    QVERIFY(canvas);
    QCOMPARE(canvas->zoom(), canvas->getFitZoom());
    // Shows that the picture is larger than the view, so that fitting really had to shrink it.
    QVERIFY(canvas->zoom() < 1.0);
    // At a fit of 0.25 the 3004 x 2252 picture is shown as 751 x 563. The origin is half of the
    // room left over, in whole pixels: a canvas 900 wide would give (900 - 751) / 2 = 74.
    const int shownWidth = int(std::lround(m_planes->width * canvas->zoom()));
    const int shownHeight = int(std::lround(m_planes->height * canvas->zoom()));
    QCOMPARE(canvas->origin(), QPoint((canvas->width() - shownWidth) / 2, (canvas->height() - shownHeight) / 2));
    // The first run has filled the view with the processed picture.
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
}

void TestWindowViews::zoomLabel_data()
{
    // The slot is called by name the given number of times. The label is the text on the zoom
    // button, and the remembered text is what zoomText() returns, which need not name the current
    // zoom.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("remembered");
    // The direct zoom commands label the button with one decimal, padded to the width of "100.0%",
    // hence the leading space. Zooming in to the same value gives the plain name, so both "400.0%"
    // and "400%" are right in their rows.
    QTest::newRow("50%") << QByteArray("zoom50") << 1 << QStringLiteral(" 50.0%") << QStringLiteral("50%");
    QTest::newRow("400%") << QByteArray("zoom400") << 1 << QStringLiteral("400.0%") << QStringLiteral("400%");
    QTest::newRow("100%") << QByteArray("zoom100") << 1 << QStringLiteral("100.0%") << QStringLiteral("100%");
    // 33.3% is no named step, so the remembered text is expected to stay at "100%" while the
    // button shows the real zoom.
    QTest::newRow("zoom in from fit 1/4") << QByteArray("zoomIn") << 1 << QStringLiteral(" 33.3%")
                                          << QStringLiteral("100%");
    // A zoom in that lands on a named step shows the step's name.
    QTest::newRow("zoom in three times") << QByteArray("zoomIn") << 3 << QStringLiteral("100%")
                                         << QStringLiteral("100%");
    // Nine steps are more than it takes to get from 25% to 400%, so this row also checks that
    // zooming in stops there.
    QTest::newRow("zoom in past 400%") << QByteArray("zoomIn") << 9 << QStringLiteral("400%")
                                       << QStringLiteral("400%");
    // The fit zoom is the lower end here: a step out from 25% leaves the zoom at 25%.
    QTest::newRow("zoom out at fit") << QByteArray("zoomOut") << 1 << QStringLiteral(" 25.0%")
                                     << QStringLiteral("100%");
}

void TestWindowViews::zoomLabel()
{
    QFETCH(QByteArray, slot);
    QFETCH(int, repeat);
    QFETCH(QString, label);
    QFETCH(QString, remembered);
    auto window = showPhoto();
    QVERIFY(window);
    // 3004 x 2252 in this window's preview fits at a quarter.
    QCOMPARE(window->canvas(0)->getFitZoom(), 0.25);
    // invokeMethod() returns false for a name that is not a slot, so a renamed command fails its
    // row instead of doing nothing.
    for (int i = 0; i < repeat; ++i)
        QVERIFY(QMetaObject::invokeMethod(window.get(), slot.constData()));
    QCOMPARE(window->zoomOptionsButton()->text(), label);
    QCOMPARE(window->zoomText(), remembered);
}

void TestWindowViews::zoomToggleReturnsToTheNamedStep()
{
    auto window = showPhoto();
    QVERIFY(window);
    // A step away from both the fit zoom and 100%, so that coming back to 2.0 can only mean the
    // step was remembered.
    window->zoom200();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "toggleZoom"));
    QCOMPARE(window->zoom(), window->canvas(0)->getFitZoom());
    QVERIFY(QMetaObject::invokeMethod(window.get(), "toggleZoom"));
    QCOMPARE(window->zoom(), 2.0);
    QCOMPARE(window->zoomOptionsButton()->text(), QStringLiteral("200.0%"));
}

void TestWindowViews::effectSelectionFitsAndTips_data()
{
    // In rows marked as fitted the selection must bring the zoom back to fit; in the others it
    // must leave the 100% set before it. The tips are compared letter by letter with the status
    // label.
    QTest::addColumn<QString>("effect");
    QTest::addColumn<bool>("maskComputed");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<QString>("tip");
    const QString needed = QStringLiteral("Selected effect needs a depth map, please create a map.");
    const QString used = QStringLiteral("Existing depth map will be used, you may adjust/re-create map.");
    const QString ignored = QStringLiteral("Selected effect does not require a depth map, existing map is retained "
                                           "but will be ignored when applying this effect");
    QTest::newRow("whole-picture effect needing a map, none") << "Whole" << false << true << needed;
    QTest::newRow("whole-picture effect needing a map, computed") << "Whole" << true << true << used;
    QTest::newRow("other effect, map computed") << "Two Steps" << true << false << ignored;
    // With neither a need nor a map there is nothing to say, and the status text must end up
    // empty.
    QTest::newRow("other effect, no map") << "Two Steps" << false << false << QString();
}

void TestWindowViews::effectSelectionFitsAndTips()
{
    QFETCH(QString, effect);
    QFETCH(bool, maskComputed);
    QFETCH(bool, fitted);
    QFETCH(QString, tip);
    // Declared before the window, so it is destroyed after it. The second script is the first one
    // under another name, with two settings added behind its priority line.
    ScriptFolder folder;
    folder.addScript(QStringLiteral("two.js"), twoStepScript());
    // Seen on the whole picture only, and working from a depth map.
    folder.addScript(QStringLiteral("whole.js"),
                     twoStepScript(QStringLiteral("Whole"), 1)
                         .replace(QStringLiteral("VX.priority = 1;\n"),
                                  QStringLiteral("VX.priority = 1;\nVX.zoomsupport = 3;\nVX.needsInputMask = true;\n")));
    // Replaces the folders set by init(). It has to come before showPhoto(), which builds the
    // window.
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    auto window = showPhoto();
    QVERIFY(window);
    if (maskComputed)
        window->imageData()->initMask();
    // Starts away from the fit zoom; otherwise an effect that fits the picture and one that leaves
    // the zoom alone would look the same.
    window->zoom100();
    auto *status = window->findChild<QLabel *>(QStringLiteral("statusLabel"));
    QVERIFY(status);
    // A marker text, so that the row expecting no tip proves the label was rewritten and had not
    // merely been empty from the start.
    status->setText(QStringLiteral("before"));

    auto *list = window->findChild<QListWidget *>();
    QVERIFY(list);
    const QList<QListWidgetItem *> rows = list->findItems(effect, Qt::MatchExactly);
    // Exactly one row must bear the name, which also shows that the script was found and listed.
    QCOMPARE(rows.size(), 1);
    window->filterItemSelected(rows.first());
    QCOMPARE(window->currentEffectName(), effect);
    QCOMPARE(window->zoom(), fitted ? window->canvas(0)->getFitZoom() : 1.0);
    QCOMPARE(status->text(), tip);
    QVERIFY(status->isVisible());
}

void TestWindowViews::splitShowsOriginalLeftAndResultRight()
{
    auto window = showPhoto();
    QVERIFY(window);
    // Held by value, so the comparisons below have a fixed picture whatever the window does later.
    const QImage original = *window->imageData()->fullImage();
    const QRect all = original.rect();
    // The starting point: the single view already shows a result that differs in more than a fifth
    // of the samples. Without this the same check on the right view would prove little.
    QVERIFY(differingShare(*window->canvas(0)->image(), original, all) > 0.2);

    // The argument is a switch and not the number of views: 1 gives two views, 0 gives one.
    window->doSplitView(1);
    QCOMPARE(window->viewCount(), 2);
    VxImage *left = window->canvas(0);
    VxImage *right = window->canvas(1);
    QVERIFY(left && right);
    QVERIFY(left->geometry().right() < right->geometry().left());
    QCOMPARE(right->zoom(), left->zoom());
    window->doViewChanged();
    // Waits with the event loop running, so that the run can deliver its result, and gives up
    // after ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    // The share must be exactly 0, but a sample counts only beyond 8 grey levels, so tiny
    // deviations are tolerated.
    QCOMPARE(differingShare(*left->image(), original, all), 0.0);
    QVERIFY(differingShare(*right->image(), original, all) > 0.2);

    // Both views follow a zoom and a pan of either.
    window->zoom100();
    QCOMPARE(right->zoom(), 1.0);
    // The pan is made on the right view alone; equal origins then show that the left one followed.
    right->updateOrigPositionWithOffset(QPoint(-200, -100));
    QCOMPARE(left->origin(), right->origin());

    window->doSplitView(0);
    QCOMPARE(window->viewCount(), 1);
    QVERIFY(!window->canvas(1));
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
}

void TestWindowViews::splitAndUnsplitProcessWhatTheyShow_data()
{
    // The three zooms cover a view that shows the whole picture and views that show only a part of
    // it, where a run may be limited to what is visible.
    QTest::addColumn<QByteArray>("zoomSlot");
    QTest::newRow("fit") << QByteArray("zoomFit");
    QTest::newRow("100%") << QByteArray("zoom100");
    QTest::newRow("400%") << QByteArray("zoom400");
}

void TestWindowViews::splitAndUnsplitProcessWhatTheyShow()
{
    QFETCH(QByteArray, zoomSlot);
    auto window = showPhoto();
    QVERIFY(window);
    QVERIFY(QMetaObject::invokeMethod(window.get(), zoomSlot.constData()));
    const QImage original = *window->imageData()->fullImage();
    // The zoom may have started a run of its own. Comparing before it ends could catch a
    // half-finished picture.
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    QVERIFY(shownDiffering(window->canvas(0), original) > 0.2);

    // As the split buttons do it, and nothing more: no pan, no zoom.
    window->doSplitView(1);
    VxImage *left = window->canvas(0);
    VxImage *right = window->canvas(1);
    QVERIFY(left && right);
    // The order matters: a run may be started only by the posted layout events. Waiting for
    // isBusy() first could find nothing busy and pass too early.
    settleLayouts();
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    // Both views must show the same part of the picture, or the two shares below would be taken
    // from different places.
    QCOMPARE(left->getViewImageRect(), right->getViewImageRect());
    QCOMPARE(shownDiffering(left, original), 0.0);
    QVERIFY2(shownDiffering(right, original) > 0.2, qPrintable(QString::number(shownDiffering(right, original))));

    window->doSplitView(0);
    // Fetched again after the change of views instead of reusing the pointer from before it.
    VxImage *canvas = window->canvas(0);
    settleLayouts();
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    // Each half of what is shown is processed: no seam where the second view was.
    const QRect shown = canvas->getViewImageRect();
    // The halves meet without gap or overlap. A width of 751 splits into 375 and 376, and since
    // topRight() is the last pixel of the left half, the right half starts one further on.
    const QRect leftHalf(shown.topLeft(), QSize(shown.width() / 2, shown.height()));
    const QRect rightHalf(leftHalf.topRight() + QPoint(1, 0), QSize(shown.width() - leftHalf.width(), shown.height()));
    const double leftShare = differingShare(*canvas->image(), original, leftHalf);
    const double rightShare = differingShare(*canvas->image(), original, rightHalf);
    // One share over the whole view could pass with half of it unprocessed, so both halves have to
    // reach the limit.
    QVERIFY2(leftShare > 0.2 && rightShare > 0.2, qPrintable(QStringLiteral("%1 / %2").arg(leftShare).arg(rightShare)));
}

void TestWindowViews::spaceShowsOriginalWhileHeld()
{
    auto window = showPhoto();
    QVERIFY(window);
    // The window's eventFilter() gets to see the keys only once it is installed on the
    // application.
    qApp->installEventFilter(window.get());
    const QImage original = *window->imageData()->fullImage();
    // A deep copy, because the canvas replaces its contents while Space is held.
    const QImage processed = window->canvas(0)->image()->copy();
    const QRect all = original.rect();

    sendKey(window.get(), QEvent::KeyPress, Qt::Key_Space);
    QVERIFY(window->spaceHeld());
    QCOMPARE(window->viewMode(), int(VxMainWindow::OriginalView));
    // Checked without waiting: the original must be there as soon as the key press has been
    // handled.
    QCOMPARE(differingShare(*window->canvas(0)->image(), original, all), 0.0);
    QCOMPARE(window->canvas(0)->m_mouseMode, int(VxImage::MM_PAN));
    QCOMPARE(window->canvas(0)->cursor().shape(), Qt::OpenHandCursor);

    sendKey(window.get(), QEvent::KeyRelease, Qt::Key_Space);
    // Going back to the result may take a run, unlike the switch to the original above.
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    QVERIFY(!window->spaceHeld());
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    QCOMPARE(differingShare(*window->canvas(0)->image(), processed, all), 0.0);
    QCOMPARE(window->canvas(0)->m_mouseMode, int(VxImage::MM_VIEW));
    qApp->removeEventFilter(window.get());
}

void TestWindowViews::spaceStaysInATextField()
{
    auto window = showPhoto();
    QVERIFY(window);
    qApp->installEventFilter(window.get());
    // A window of its own, outside the main window; the filter on the application still sees its
    // keys.
    QLineEdit field;
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    // Activation is up to the window system and may take a moment, so the focus is polled. The
    // cast is needed because QCOMPARE wants both sides of one type.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(&field), 2000);
    // Sends press and release through the application's filter, which must let both pass for the
    // space to arrive in the field.
    QTest::keyClick(&field, Qt::Key_Space);
    QCOMPARE(field.text(), QStringLiteral(" "));
    QVERIFY(!window->spaceHeld());
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    qApp->removeEventFilter(window.get());
}

void TestWindowViews::loupeRendersItsBoxAtFullResolution()
{
    auto window = showPhoto();
    QVERIFY(window);
    NavView *nav = window->navigator();
    // Choosing the tab is all it takes to enter loupe mode, and the picture is read right after it
    // without a wait.
    nav->tabWidget()->setCurrentIndex(NavView::LoupeTab);
    QVERIFY(window->isLoupeMode());
    QCOMPARE(window->mouseMode(), int(VxImage::MM_PICK_POSITION));
    const QImage centre = nav->loupeLabel()->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(centre.size(), QSize(240, 180));
    // Full resolution: the box is the processed image's pixels 1:1, not the
    // whole picture scaled down, so it differs from the original's same box.
    const QRect box(m_planes->width / 2 - 120, m_planes->height / 2 - 90, 240, 180);
    // The box around the centre of the 3004 x 2252 picture starts at (1382, 1036). Both images are
    // brought to one format, so the comparison sees differences of content only.
    const QImage originalBox = window->imageData()->fullImage()->copy(box).convertToFormat(centre.format());
    QVERIFY(differingShare(centre, originalBox, centre.rect()) > 0.2);

    // A click near the right edge moves the box inside the image.
    window->setLoupeAt(QPoint(m_planes->width - 10, 40), true);
    // Centred on (2994, 40), the box would reach from 2874 to 3114 across and from -50 to 130
    // down, beyond two edges of the picture. A full-size pixmap shows it was moved and not cut.
    QCOMPARE(nav->loupeLabel()->pixmap(Qt::ReturnByValue).size(), QSize(240, 180));
    nav->tabWidget()->setCurrentIndex(NavView::NavigateTab);
    QVERIFY(!window->isLoupeMode());
    QCOMPARE(window->mouseMode(), int(VxImage::MM_VIEW));
}

void TestWindowViews::loupeFollowsEachChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("slider") << QStringLiteral("slider");
    QTest::newRow("RESET") << QStringLiteral("reset");
    QTest::newRow("dice") << QStringLiteral("dice");
    QTest::newRow("preset") << QStringLiteral("preset");
}

void TestWindowViews::loupeFollowsEachChange()
{
    QFETCH(QString, change);
    auto window = showPhoto();
    QVERIFY(window);
    NavView *nav = window->navigator();
    nav->tabWidget()->setCurrentIndex(NavView::LoupeTab);
    // Reads the label anew at each call, which lets the polling below notice when the picture has
    // changed.
    const auto loupe = [nav] { return nav->loupeLabel()->pixmap(Qt::ReturnByValue).toImage(); };
    const QImage before = loupe();
    QVERIFY(!before.isNull());
    // Nothing runs once the loupe is shown: no progress, nothing to stop.
    auto *progress = window->findChild<QWidget *>(QStringLiteral("progressBar"));
    auto *stop = window->findChild<QWidget *>(QStringLiteral("stopRunButton"));
    QVERIFY(progress && stop);
    // The same widgets are checked again at the end, to show that the change left no progress bar
    // or stop button behind.
    QVERIFY(!progress->isVisible() && !stop->isVisible());

    if (change == QLatin1String("slider")) {
        // The user moves the main stage's region size to its end with the keyboard.
        auto *ui = dynamic_cast<VXFilterUI *>(window->module()->panel());
        QVERIFY(ui);
        VXEffect *effect = window->module()->effect();
        // The panel files its widgets under the group's key followed by the parameter's key, both
        // asked from the effect by their shown names.
        auto *slider = qobject_cast<VxSlider *>(
            ui->widgets().value(effect->getKeyForGroup("Facetra") + effect->getKeyForParam("Facetra Size")));
        QVERIFY(slider);
        // The group is opened before its slider is given the focus and the key.
        window->module()->forceOpen(QStringLiteral("Facetra"), true);
        auto *bar = slider->findChild<QSlider *>();
        QVERIFY(bar);
        bar->setFocus();
        // End takes a QSlider to its maximum, so the change goes the way of real input instead of
        // through a setter.
        QTest::keyClick(bar, Qt::Key_End);
    } else if (change == QLatin1String("reset")) {
        window->doResetAll();
    } else if (change == QLatin1String("dice")) {
        window->doRandParams();
    } else {
        // The defaults with two deliberate changes, enough to make the loupe look different from
        // before.
        PresetItem snapshot;
        snapshot.m_params = piParamDefaults();
        snapshot.m_params.useFacetra = 0;
        snapshot.m_params.brightness = 0.5;
        window->applySnapshot(&snapshot);
    }
    // RESET returns the navigator to its first tab; the loupe, opened again, renders anew.
    if (!window->isLoupeMode())
        nav->tabWidget()->setCurrentIndex(NavView::LoupeTab);
    // Polls, since the loupe may be rendered only after the event loop has run for a while.
    QTRY_VERIFY_WITH_TIMEOUT(loupe() != before, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    // What it shows is the box as the settings now render it.
    const QImage shown = loupe();
    // Renders the box again with the current settings. If the picture stays the same, the loupe
    // had not stopped at an intermediate state.
    window->redoLoupe();
    QVERIFY(loupe() == shown);
    QVERIFY(!progress->isVisible() && !stop->isVisible());
}

void TestWindowViews::bracketKeysStepTheBrush_data()
{
    // The rows fit a step of 5 held between 10 and 1000: 14 - 5 = 9 becomes 10, 997 + 5 = 1002
    // becomes 1000, and 100 goes to 105 or 95.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("[ from 14") << 14 << int(Qt::Key_BracketLeft) << 10;
    QTest::newRow("[ at 10") << 10 << int(Qt::Key_BracketLeft) << 10;
    QTest::newRow("] from 997") << 997 << int(Qt::Key_BracketRight) << 1000;
    QTest::newRow("] from 100") << 100 << int(Qt::Key_BracketRight) << 105;
    // Shift must make no difference to the step. The word in the row's name is what switches the
    // modifier on in the test.
    QTest::newRow("[ from 100 with Shift") << 100 << int(Qt::Key_BracketLeft) << 95;
}

void TestWindowViews::bracketKeysStepTheBrush()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    auto window = showPhoto();
    QVERIFY(window);
    window->setBrushSize(start);
    // The modifier comes from the row's name, so renaming the row changes what it tests.
    const Qt::KeyboardModifiers modifiers =
        QByteArray(QTest::currentDataTag()).contains("Shift") ? Qt::ShiftModifier : Qt::NoModifier;
    sendKey(window.get(), QEvent::KeyPress, key, modifiers);
    QCOMPARE(window->brushSize(), expected);
    // The canvas holds a half width in whole pixels: a brush of 105 gives 52, one of 10 gives 4.
    QCOMPARE(window->canvas(0)->m_lineWidth, (expected - 1) / 2);
}

void TestWindowViews::resizeBurstRunsOnceAfterASecond()
{
    auto window = showPhoto();
    QVERIFY(window);
    // The spy counts finished runs, so the one from the start must be over before it is set up.
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    QSignalSpy runs(window->imageData(), &MyImageData::filterDone);
    QElapsedTimer clock;
    // The pauses of 100 ms are far shorter than the timer, so a new size must start the wait over
    // instead of adding a run.
    for (int width : {1120, 1140, 1160}) {
        window->resize(width, 800);
        QTest::qWait(100);
    }
    clock.start();
    QTRY_COMPARE_WITH_TIMEOUT(runs.count(), 1, 5000);
    // The clock starts about 100 ms after the last resize, so roughly 900 ms of the second are
    // left; 800 allows for coarse timers.
    QVERIFY2(clock.elapsed() >= 800, qPrintable(QString::number(clock.elapsed())));
    // Longer than the timer itself, so a second run still pending would show up in the count.
    QTest::qWait(1500);
    QCOMPARE(runs.count(), 1);
}

void TestWindowViews::navigatorFollowsAndPans()
{
    auto window = showPhoto();
    QVERIFY(window);
    window->zoom100();
    VxImage *canvas = window->canvas(0);
    NavView *nav = window->navigator();
    // Taken at 100%, where the picture is larger than the view and the rectangle has room to move.
    const QRect before = nav->viewRect();
    // Moving the picture left and up shows more of its right and lower part, so the rectangle in
    // the navigator goes the opposite way. At a scale of 0.1, 500 pixels would be 50 in the
    // thumbnail.
    canvas->updateOrigPositionWithOffset(QPoint(-500, -300));
    // Truncation in the thumbnail's scale: within one thumbnail pixel.
    const QPoint moved = nav->viewRect().topLeft() - before.topLeft();
    QVERIFY(qAbs(moved.x() - 500 * nav->scale()) <= 1 && qAbs(moved.y() - 300 * nav->scale()) <= 1);

    const QPoint origin = canvas->origin();
    QSignalSpy done(nav, &NavView::panningCompleted);
    // The press has to land inside the rectangle, whose place is read after the pan above.
    const QPoint at = nav->viewRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, nav->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(nav, &press);
    const QPoint to = at + QPoint(10, 0);
    QMouseEvent move(QEvent::MouseMove, to, nav->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(nav, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, nav->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(nav, &release);
    // Dragging the rectangle to the right pushes the picture to the left, by the distance divided
    // by the thumbnail's scale: at 0.1, 10 pixels would be 100. The cast drops the fraction.
    QCOMPARE(canvas->origin().x(), origin.x() - int(10 / nav->scale()));
    // One signal for the whole drag, however many moves it has.
    QCOMPARE(done.count(), 1);
}

void TestWindowViews::menusOfEachMode_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("view");
    // The empty entry is a menu in the bar that has no title. A host run has no File menu; the
    // other three titled menus are common to both modes.
    QTest::newRow("host run") << true << QStringList{"&Edit", "&View", "", "&Help"}
                              << QStringList{"Zoom In", "Zoom Out", "Fit On Screen", "Actual Pixels"};
    QTest::newRow("stand-alone") << false << QStringList{"&File", "&Edit", "&View", "", "&Help"}
                                 << QStringList{"Zoom In", "Zoom Out", "Fit On Screen", "Actual Pixels"};
}

void TestWindowViews::menusOfEachMode()
{
    QFETCH(bool, host);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, view);
    std::unique_ptr<VxMainWindow> window;
    if (host) {
        window = showPhoto();
    } else {
        window = std::make_unique<VxMainWindow>();
        // The refusal of a start without a host is another test's.
        window->EditorMode = VxMainWindow::ExternalEditorMode;
    }
    QVERIFY(window);
    QStringList titles;
    // Both stay null if the title is not found. The comparison of the titles comes first and ends
    // the test before entries() would follow a null pointer.
    QMenu *viewMenu = nullptr;
    QMenu *helpMenu = nullptr;
    for (QAction *entry : window->menuBar()->actions()) {
        titles << entry->text();
        if (entry->text() == QLatin1String("&View"))
            viewMenu = entry->menu();
        if (entry->text() == QLatin1String("&Help"))
            helpMenu = entry->menu();
    }
    QCOMPARE(titles, menus);
    QCOMPARE(entries(viewMenu), view);
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE(entries(helpMenu), (QStringList{"Preferences", "-", "Product Info", "User Guide", "Tutorials",
                                             "Product Support", "Forum", "-", "&Startup Guide", "-", "&About"}));
    // The view commands follow whether an image is loaded.
    for (QAction *action : viewMenu->actions())
        QCOMPARE(action->isEnabled(), host);
    QCOMPARE(entries(window->moreOptionsMenu()),
             (QStringList{"Preferences...", "Check for Updates...", "-", "What's This?", "Users Guide...",
                          "Tech Support...", "Product Info...", "Gallery ...", "MyOrvane ...", "Tutorials ...",
                          "About...", "Startup Guide..."}));
    if (!host) {
        QMenu *file = window->menuBar()->actions().first()->menu();
        QCOMPARE(entries(file), (QStringList{"&Open...", "&Recent Files", "-", "Save", "Save As...", "-", "E&xit"}));
        // Separators count as actions, so index 3 is Save. Without an image there is nothing to
        // save.
        QVERIFY(!file->actions().at(3)->isEnabled());
        // The signal is emitted from here to stand for a change of mode, after which no entry of
        // the File menu may stay enabled.
        emit window->editorModeChanged(VxMainWindow::ExternalEditorMode);
        for (QAction *action : file->actions())
            QVERIFY(action->isSeparator() || !action->isEnabled());
    }
}

void TestWindowViews::helpLinksReachTheOpener_data()
{
    // A link type of -1 marks the rows for the user guide, which are checked by their path instead
    // of by getURL(). The same address can be reached from both menus under different texts.
    QTest::addColumn<bool>("helpMenu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("linkType");
    QTest::newRow("Product Support") << true << "Product Support" << int(SupportURL);
    QTest::newRow("Tech Support...") << false << "Tech Support..." << int(SupportURL);
    QTest::newRow("Product Info") << true << "Product Info" << int(ProductURL);
    QTest::newRow("Gallery ...") << false << "Gallery ..." << int(GalleryURL);
    QTest::newRow("Forum") << true << "Forum" << int(MyAccountURL);
    QTest::newRow("MyOrvane ...") << false << "MyOrvane ..." << int(MyAccountURL);
    QTest::newRow("Tutorials") << true << "Tutorials" << int(TutorialsURL);
    QTest::newRow("User Guide") << true << "User Guide" << -1;
    QTest::newRow("Users Guide...") << false << "Users Guide..." << -1;
}

void TestWindowViews::helpLinksReachTheOpener()
{
    QFETCH(bool, helpMenu);
    QFETCH(QString, entry);
    QFETCH(int, linkType);
    LinkCatcher catcher;
    // Handlers are set per scheme, so both are needed to catch an address of either kind before a
    // browser opens.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    QMenu *menu = window.moreOptionsMenu();
    // Help is the last menu of the bar, as the menu test checks.
    if (helpMenu)
        menu = window.menuBar()->actions().last()->menu();
    QAction *found = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == entry)
            found = action;
    QVERIFY(found);
    found->trigger();
    // Taken back before the checks, because a failing check returns at once and would leave the
    // handlers pointing at a catcher that no longer exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(catcher.urls.size(), 1);
    if (linkType >= 0)
        QCOMPARE(catcher.urls.first().toString(),
                 VXVendor::instance()->getURL(99, QStringLiteral("OrvaneFacetra"), VXVendorURLType(linkType)));
    else
        QCOMPARE(catcher.urls.first().path(), QStringLiteral("/facetra/usersguide"));
    // Whatever the type, the address must begin with one of the vendor's two sites.
    QVERIFY(catcher.urls.first().toString().startsWith(VXVendor::instance()->webSite())
            || catcher.urls.first().toString().startsWith(VXVendor::instance()->gallerySite()));
}

void TestWindowViews::fileOpenEventLeavesTheHostImage()
{
    auto window = showPhoto();
    QVERIFY(window);
    const QImage before = *window->imageData()->fullImage();
    QFileOpenEvent event(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"));
    // The event is one macOS sends to have a running program open a file. The filter is called
    // directly, and false means it did not consume the event.
    QVERIFY(!window->eventFilter(qApp, &event));
    QCOMPARE(window->EditorMode, int(VxMainWindow::HostMode));
    // The picture's size tells whether it was replaced; the pixels are not compared.
    QCOMPARE(window->imageData()->fullImage()->size(), before.size());
}

void TestWindowViews::paneButtonsHideAndShowThePanes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("shownArrow");
    QTest::addColumn<int>("hiddenArrow");
    QTest::newRow("left: presets") << "leftPanelButton" << "presetsFrame" << int(Qt::LeftArrow)
                                   << int(Qt::RightArrow);
    QTest::newRow("right: navigator and parameters") << "rightPanelButton" << "rightPanel" << int(Qt::RightArrow)
                                                     << int(Qt::LeftArrow);
}

void TestWindowViews::paneButtonsHideAndShowThePanes()
{
    QFETCH(QString, button);
    QFETCH(QString, pane);
    QFETCH(int, shownArrow);
    QFETCH(int, hiddenArrow);
    auto window = showPhoto();
    QVERIFY(window);
    // The first run must be over, or its end would be counted among the runs the button causes.
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    auto *toggle = window->findChild<QToolButton *>(button);
    auto *side = window->findChild<QWidget *>(pane);
    QVERIFY(toggle && side && side->isVisible());
    QCOMPARE(int(toggle->arrowType()), shownArrow);
    VxImage *canvas = window->canvas(0);
    const int width = canvas->width();
    QSignalSpy runs(window->imageData(), &MyImageData::filterDone);

    // click() acts at once, so the pane, the arrow and the canvas width are checked without
    // waiting; only the run needs time.
    toggle->click();
    QVERIFY(side->isHidden());
    QCOMPARE(int(toggle->arrowType()), hiddenArrow);
    // The preview takes the pane's room at once, stays fitted, and is processed for its new size.
    QVERIFY2(canvas->width() >= width + 150, qPrintable(QStringLiteral("%1 -> %2").arg(width).arg(canvas->width())));
    QCOMPARE(canvas->zoom(), canvas->getFitZoom());
    QTRY_COMPARE_WITH_TIMEOUT(runs.count(), 1, 10000);
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));

    toggle->click();
    QVERIFY(side->isVisible());
    QCOMPARE(int(toggle->arrowType()), shownArrow);
    // The pane must take back exactly the room it gave up, or repeated toggling would let the
    // layout drift.
    QCOMPARE(canvas->width(), width);
    QCOMPARE(canvas->zoom(), canvas->getFitZoom());
    // The spy is not reset, so 2 means one run for hiding and one more for showing.
    QTRY_COMPARE_WITH_TIMEOUT(runs.count(), 2, 10000);
}

void TestWindowViews::onlyDraggingAPaneShutHidesIt()
{
    auto window = showPhoto();
    QVERIFY(window);
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("mainSplitter"));
    auto *toggle = window->findChild<QToolButton *>(QStringLiteral("leftPanelButton"));
    QVERIFY(splitter && toggle);
    // The splitter holds presets, preview and right panel in that order. Handle 1 lies between the
    // first two, handle 2 between the last two.
    QWidget *presets = splitter->widget(0);
    const int width = presets->width();

    // Widening the pane is no request to hide it.
    dragHandle(splitter->handle(1), 40);
    QVERIFY(presets->isVisible());
    QVERIFY(presets->width() > width);
    QCOMPARE(int(toggle->arrowType()), int(Qt::LeftArrow));

    // Dragged shut, it is hidden as its button would hide it, and the button brings it back.
    dragHandle(splitter->handle(1), -presets->width());
    QVERIFY(presets->isHidden());
    QCOMPARE(int(toggle->arrowType()), int(Qt::RightArrow));
    toggle->click();
    QVERIFY(presets->isVisible());
    // The exact width need not return after a drag, but the pane must come back at a usable one,
    // at least half of what it had.
    QVERIFY2(presets->width() >= width / 2, qPrintable(QString::number(presets->width())));
    QCOMPARE(int(toggle->arrowType()), int(Qt::LeftArrow));

    // The preview cannot be dragged shut.
    dragHandle(splitter->handle(2), -window->width());
    // The drag is longer than the window is wide, so only a preview that cannot collapse keeps a
    // size above 0.
    QVERIFY(splitter->sizes().at(1) > 0);
}

void TestWindowViews::histogramTabShowsTheResultAndItsCurve()
{
    auto window = showPhoto();
    QVERIFY(window);
    auto *ui = dynamic_cast<VXFilterUI *>(window->module()->panel());
    QVERIFY(ui && ui->curveWidget());
    // A negative curve, as a finished edit in the panel reports it.
    const QPolygon negative(QVector<QPoint>{QPoint(0, 255), QPoint(255, 0)});
    ui->curveWidget()->setControlPoints(negative);
    // Setting the points is followed by this call, which reports the edit as done; the wait below
    // is for the run it brings about.
    ui->curveWidget()->onUpdate(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);

    VXFilterCurveWidget *histogram = window->navigator()->histogramWidget();
    QCOMPARE(histogram->controlPoints(), negative);
    // The bins are those of the processed preview, not of the photograph.
    const double shown = meanRed(histogram->curvesPanel()->colorTransformation()->histogram());
    // Taken from the picture in the view, with the curve already applied.
    const double processed = meanRed(*window->getViewImagePtr());
    const double original = meanRed(*window->imageData()->fullImage());
    // The negative curve turns a level v into 255 - v, so a mean of 90 would become 165 by the
    // curve alone. The bins must be within 4 levels of the result, which leaves room for the
    // coarse sampling, and more than 20 away from the photograph.
    QVERIFY2(qAbs(shown - processed) < 4 && qAbs(shown - original) > 20,
             qPrintable(QStringLiteral("%1 / %2 / %3").arg(shown).arg(processed).arg(original)));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT classes are declared in a source file and not in a header.
QTEST_MAIN(TestWindowViews)
#include "tst_window_views.moc"
