#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "engine/VXEffect.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUI.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxImage.h"
#include "window/VxMainWindow.h"
#include "window/VxWindowTools.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

// The mask and brush tools, the picks and the undo history in the real
// window: strokes drawn with the mouse on its canvas, the panel's buttons,
// and the tool row's undo, redo, RESET and dice.
class TestWindowTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void cleanup();
    void strokeChangesTheResultOnlyWherePainted_data();
    void strokeChangesTheResultOnlyWherePainted();
    void everyBrushModeReachedByClicks_data();
    void everyBrushModeReachedByClicks();
    void smartBrushPaintsAndErasesByClicks();
    void maskingToolsAndGradientByClicks();
    void panelRunAtTheEndOfARunReadsThePhotograph();
    void dodgeAndBurnKeepTheirPaintings();
    void choosingThePaintedSlotAgainKeepsItsUndo();
    void maskUndoAndRedo();
    void parameterUndoAndRedo();
    void resetCanBeUndone();
    void randomParametersChangeThePreview();
    void centrePickWritesTheRelativePosition();

private:
    // The window over planes, shown and started as the program starts it, its runs done.
    std::unique_ptr<VxMainWindow> start(HostPlanes &planes);
    // As start, with the effect selected again.
    std::unique_ptr<VxMainWindow> open(HostPlanes &planes, const QString &effect);
    // The photograph of fruit in the window, with the main effect's brush group opened.
    std::unique_ptr<VxMainWindow> openBrushTools(HostPlanes &planes);
    std::unique_ptr<ModalBoxCloser> m_boxes;
};

namespace {

const char *const kMain = "Facetra";
const char *const kTools = "Selective Adjustments";

double distanceToPath(const QPointF &p, const QVector<QPoint> &path)
{
    double best = 1e9;
    for (int i = 1; i < path.size(); ++i) {
        const QPointF a = path[i - 1], b = path[i], d = b - a;
        const double len2 = QPointF::dotProduct(d, d);
        const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / len2, 1.0) : 0.0;
        const QPointF q = a + t * d - p;
        best = qMin(best, std::hypot(q.x(), q.y()));
    }
    return best;
}

// Pixels of the mask above 0 within the distance of the path, and beyond it.
QPair<int, int> paintedNearAndFar(const QImage &mask, const QVector<QPoint> &path, double near)
{
    int nearCount = 0, farCount = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qGray(mask.pixel(x, y)) > 0)
                ++(distanceToPath(QPointF(x, y), path) <= near ? nearCount : farCount);
    return qMakePair(nearCount, farCount);
}

VXFilterUI *panelOf(VxMainWindow *window)
{
    return dynamic_cast<VXFilterUI *>(window->module()->panel());
}

QString groupKey(VxMainWindow *window, const char *group)
{
    return window->module()->effect()->getKeyForGroup(QLatin1String(group));
}

VXFilterParamDetails param(VxMainWindow *window, const char *group, const char *name)
{
    VXFilterParamGroup *g = window->module()->uiGroups().value(groupKey(window, group));
    return g ? g->params.value(window->module()->effect()->getKeyForParam(QLatin1String(name)))
             : VXFilterParamDetails();
}

void setParam(VxMainWindow *window, const char *group, const char *name, double value)
{
    window->module()->updateParamValue(groupKey(window, group),
                                       window->module()->effect()->getKeyForParam(QLatin1String(name)), value);
    // As the panel does after a finished change: the step is recorded.
    window->module()->filterWidgetsUpdated();
}

bool settle(VxMainWindow *window)
{
    return QTest::qWaitFor([window] { return !window->imageData()->isBusy(); }, 10000);
}

// A stroke of the mouse over the canvas through image points.
void drag(VxImage *canvas, const QVector<QPoint> &imagePoints)
{
    QVector<QPoint> device;
    for (const QPoint &p : imagePoints)
        device.append(canvas->transformFromImageToDeviceCoordinates(p));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, device.first());
    for (int i = 1; i < device.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, device[i], canvas->mapToGlobal(device[i]), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, device.last());
}

// A stroke, and the painting it starts, finished.
bool stroke(VxMainWindow *window, const QVector<QPoint> &path)
{
    QSignalSpy completed(window->imageData(), &MyImageData::paintCirclesCompleted);
    drag(window->canvas(0), path);
    return completed.wait(5000) || completed.count() > 0 ? settle(window) : false;
}

void clickRadio(VxMainWindow *window, const char *tool)
{
    auto *button = qobject_cast<VXFilterPushButton *>(
        panelOf(window)->widgets().value(groupKey(window, kTools) + QLatin1String(tool)));
    QVERIFY2(button, tool);
    QSignalSpy chosen(window->module(), &VXFiltersAndEffectsModule::filterUISignaled);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!chosen.isEmpty());
    // The panel makes the choice once more a moment later (later still on a
    // busy machine); a stroke comes after that.
    const QList<QVariant> choice = chosen.first();
    QVERIFY(QTest::qWaitFor([&] { return std::count(chosen.begin(), chosen.end(), choice) >= 2; }, 60000));
    QVERIFY(settle(window));
}

QToolButton *toolRowButton(VxMainWindow *window, const std::function<bool(QToolButton *)> &which)
{
    const auto buttons = window->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        if (which(button))
            return button;
    return nullptr;
}

QToolButton *buttonWithKeys(VxMainWindow *window, const char *keys)
{
    return toolRowButton(window, [keys](QToolButton *b) { return b->shortcut() == QKeySequence(QLatin1String(keys)); });
}

QPushButton *panelButton(VxMainWindow *window, const QString &text)
{
    for (QWidget *widget : panelOf(window)->widgets())
        if (auto *button = qobject_cast<QPushButton *>(widget))
            if (button->text() == text)
                return button;
    return nullptr;
}

// The panel's visible header buttons whose captions read text, blanks
// aside, in the order they were made (a category's before its groups').
QList<QAbstractButton *> visibleHeaders(VxMainWindow *window, const QString &text)
{
    QList<QAbstractButton *> headers;
    const QString wanted = QString(text).remove(QLatin1Char(' ')).toLower();
    for (VxFilterGroupButton *button : window->findChildren<VxFilterGroupButton *>())
        if (button->isVisible() && button->text().remove(QLatin1Char(' ')).toLower() == wanted)
            headers.append(button);
    return headers;
}

// The visible button of the panel that reads text.
QAbstractButton *visibleButton(VxMainWindow *window, const QString &text)
{
    for (VXFilterPushButton *button : window->findChildren<VXFilterPushButton *>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

// The visible slider of the panel whose label reads name.
QSlider *visibleSlider(VxMainWindow *window, const QString &name)
{
    for (VxSlider *slider : window->findChildren<VxSlider *>()) {
        auto *label = slider->findChild<QLabel *>(QStringLiteral("name"));
        if (slider->isVisible() && label && label->text() == name)
            return slider->findChild<QSlider *>(QStringLiteral("slider"));
    }
    return nullptr;
}

// As a user: the selective category and its group opened by clicks on their
// headers, which chooses the brush over the canvas.
bool openSelectiveByClicks(VxMainWindow *window)
{
    const QString category = QStringLiteral("Selective Tools");
    const QString group = QLatin1String(kTools);
    if (!QTest::qWaitFor([&] { return visibleHeaders(window, category).size() == 1; }, 5000))
        return false;
    QTest::mouseClick(visibleHeaders(window, category).first(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return visibleHeaders(window, group).size() == 1; }, 5000))
        return false;
    QTest::mouseClick(visibleHeaders(window, group).first(), Qt::LeftButton);
    VxImage *canvas = window->canvas(0);
    return settle(window)
           && QTest::qWaitFor([canvas] { return canvas->m_mouseMode == int(VxImage::MM_SMART_BRUSH); }, 5000);
}

} // namespace

void TestWindowTools::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_window_tools"));
    qRegisterMetaType<QRect>("QRect&");
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
}

void TestWindowTools::cleanupTestCase()
{
    VxMainWindow::setFolders(QString(), QString());
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
}

void TestWindowTools::init()
{
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowTools::cleanup()
{
    if (m_boxes)
        QVERIFY2(m_boxes->texts.isEmpty(), qPrintable(m_boxes->texts.join('\n')));
    m_boxes.reset();
    QSettings().clear();
}

std::unique_ptr<VxMainWindow> TestWindowTools::start(HostPlanes &planes)
{
    // A box would stop the test until closed: it is closed and reported.
    m_boxes = std::make_unique<ModalBoxCloser>();
    const piParam params = piParamDefaults();
    auto window = std::make_unique<VxMainWindow>(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes,
                                                 planes.width, planes.height, planes.sampleMode, &params, false);
    // Room for the photograph one to one.
    window->resize(1700, 1000);
    if (!startAsTheProgram(window.get()) || !settle(window.get()))
        return nullptr;
    return window;
}

std::unique_ptr<VxMainWindow> TestWindowTools::open(HostPlanes &planes, const QString &effect)
{
    auto window = start(planes);
    if (!window)
        return nullptr;
    window->tools()->selectEffectForHistory(effect);
    if (window->currentEffectName() != effect || !settle(window.get()))
        return nullptr;
    return window;
}

std::unique_ptr<VxMainWindow> TestWindowTools::openBrushTools(HostPlanes &planes)
{
    if (!planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false))
        return nullptr;
    auto window = open(planes, QLatin1String(kMain));
    if (!window)
        return nullptr;
    window->module()->forceOpen(QLatin1String(kTools), true);
    return settle(window.get()) ? std::move(window) : nullptr;
}

void TestWindowTools::strokeChangesTheResultOnlyWherePainted_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("slot");
    QTest::newRow("Dodge, as the group opens") << QString() << 1;
    QTest::newRow("Burn, from its radio row") << QStringLiteral("Burn") << 2;
}

// Opening the brush group selects slot 1 with a circle cursor; a stroke
// with the mouse paints the slot's mask, shows in the mask preview and
// changes the result only near the stroke.
void TestWindowTools::strokeChangesTheResultOnlyWherePainted()
{
    QFETCH(QString, tool);
    QFETCH(int, slot);
    HostPlanes planes;
    auto window = openBrushTools(planes);
    QVERIFY(window);
    VxImage *canvas = window->canvas(0);
    QCOMPARE(canvas->zoom(), 1.0);
    VxToolController &tools = window->tools()->controller();
    QCOMPARE(tools.selectedMask(), 1);
    QCOMPARE(canvas->m_mouseMode, int(VxImage::MM_SMART_BRUSH));
    QCOMPARE(canvas->cursor().shape(), Qt::BitmapCursor);
    if (!tool.isEmpty()) {
        clickRadio(window.get(), qPrintable(tool));
        QVERIFY(settle(window.get()));
    }
    QCOMPARE(tools.selectedMask(), slot);
    const QString toolGroup = groupKey(window.get(), kTools);
    window->module()->filterWidgetsSignaled(8, 31, toolGroup, QStringLiteral("Mask Tools"));
    window->module()->filterWidgetsSignaled(15, 1.0, toolGroup, QStringLiteral("Mask Tools"));
    QCOMPARE(canvas->m_lineWidth, 15);
    const QImage unpainted = window->imageData()->processedImage()->copy();

    const QVector<QPoint> path = {{80, 90}, {160, 120}, {260, 150}, {380, 260}};
    QVERIFY(stroke(window.get(), path));
    QCOMPARE(tools.maskHistoryStatus() & 1, 1);
    const QImage *preview = tools.maskPreview();
    QVERIFY(preview);
    QCOMPARE(preview->size(), QSize(180, 168));
    int litPreview = 0;
    for (int y = 0; y < preview->height(); ++y)
        for (int x = 0; x < preview->width(); ++x)
            litPreview += qGray(preview->pixel(x, y)) > 0;
    QVERIFY(litPreview > 50);

    const QImage painted = *window->imageData()->processedImage();
    QCOMPARE(painted.size(), unpainted.size());
    int changedNear = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const double d = distanceToPath(QPointF(x, y), path);
            // The canvas places its dots on whole pixels along its own steps, and the
            // brush's soft edge reaches a little further: a few pixels of slack.
            if (d > 15 + 6)
                QVERIFY2(painted.pixel(x, y) == unpainted.pixel(x, y),
                         qPrintable(QStringLiteral("changed at %1, %2").arg(x).arg(y)));
            else if (d < 7 && painted.pixel(x, y) != unpainted.pixel(x, y))
                ++changedNear;
        }
    QVERIFY2(changedNear > 200, qPrintable(QString::number(changedNear)));
}

void TestWindowTools::everyBrushModeReachedByClicks_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("strength");
    QTest::newRow("Dodge") << QStringLiteral("Dodge") << 1 << true;
    QTest::newRow("Burn") << QStringLiteral("Burn") << 2 << true;
    QTest::newRow("Color") << QStringLiteral("Color") << 3 << false;
    QTest::newRow("Detail") << QStringLiteral("Detail") << 4 << true;
    QTest::newRow("Smooth") << QStringLiteral("Smooth") << 5 << true;
    QTest::newRow("Brush Out") << QStringLiteral("Brush Out") << 6 << false;
}

// As a user on a fresh start: the one shipped effect is chosen, the
// selective category and group open by clicks on their headers, the tool by
// its button, its strength by keys where it shows one; then a stroke of the
// mouse changes the preview near the stroke and nowhere else.
void TestWindowTools::everyBrushModeReachedByClicks()
{
    QFETCH(QString, tool);
    QFETCH(int, slot);
    QFETCH(bool, strength);
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = start(planes);
    QVERIFY(window);
    // Every shipped effect: the start selects it, as the only row of the hidden list.
    auto *effects = window->findChild<QListWidget *>();
    QVERIFY(effects);
    QCOMPARE(effects->count(), 1);
    QCOMPARE(window->currentEffectName(), QStringLiteral("Facetra"));

    QVERIFY(openSelectiveByClicks(window.get()));
    VxImage *canvas = window->canvas(0);
    QAbstractButton *choice = visibleButton(window.get(), tool);
    QVERIFY2(choice, qPrintable(tool));
    QTest::mouseClick(choice, Qt::LeftButton);
    VxToolController &tools = window->tools()->controller();
    QTRY_COMPARE_WITH_TIMEOUT(tools.selectedMask(), slot, 5000);
    QVERIFY(settle(window.get()));
    QSlider *shared = visibleSlider(window.get(), QStringLiteral("Overall Strength"));
    QCOMPARE(shared != nullptr, strength);
    if (shared) {
        QTest::mouseClick(shared, Qt::LeftButton, Qt::NoModifier, QPoint(2, shared->height() / 2));
        QTest::keyClick(shared, Qt::Key_End);
        QTRY_VERIFY_WITH_TIMEOUT(!panelOf(window.get())->throttle()->isActive(), 3000);
        QVERIFY(settle(window.get()));
    }
    // The brush panel's opacity up to full, with the keys.
    QSlider *opacity = visibleSlider(window.get(), QStringLiteral("Opacity"));
    QVERIFY(opacity);
    QTest::mouseClick(opacity, Qt::LeftButton, Qt::NoModifier, QPoint(2, opacity->height() / 2));
    QTest::keyClick(opacity, Qt::Key_End);
    QTRY_COMPARE_WITH_TIMEOUT(tools.brushOpacity(), 1.0f, 3000);
    QVERIFY(settle(window.get()));
    const QImage unpainted = window->imageData()->processedImage()->copy();

    const QVector<QPoint> path = {{80, 90}, {160, 120}, {260, 150}, {380, 260}};
    QVERIFY(stroke(window.get(), path));
    QCOMPARE(tools.selectedMask(), slot);
    const QImage painted = *window->imageData()->processedImage();
    QCOMPARE(painted.size(), unpainted.size());
    // The soft edge of the brush reaches a little beyond its line width.
    const double reach = canvas->m_lineWidth + 6;
    int changedNear = 0, near = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const double d = distanceToPath(QPointF(x, y), path);
            if (d > reach)
                QVERIFY2(painted.pixel(x, y) == unpainted.pixel(x, y),
                         qPrintable(QStringLiteral("changed at %1, %2").arg(x).arg(y)));
            else if (d < canvas->m_lineWidth / 2) {
                ++near;
                changedNear += painted.pixel(x, y) != unpainted.pixel(x, y);
            }
        }
    QVERIFY2(changedNear > near / 4, qPrintable(QStringLiteral("%1 of %2").arg(changedNear).arg(near)));
}

namespace {

// Pixels of after that differ from before beyond reach of the path, and
// the share of those within near of it that differ.
QPair<int, double> changedFarAndNear(const QImage &before, const QImage &after, const QVector<QPoint> &path,
                                     double reach, double near)
{
    int far = 0, within = 0, changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const double d = distanceToPath(QPointF(x, y), path);
            const bool differs = after.pixel(x, y) != before.pixel(x, y);
            if (d > reach)
                far += differs;
            else if (d < near) {
                ++within;
                changed += differs;
            }
        }
    return qMakePair(far, within > 0 ? double(changed) / within : 0.0);
}

template <class Panel> Panel *visiblePanel(VxMainWindow *window)
{
    for (Panel *panel : window->findChildren<Panel *>())
        if (panel->isVisible())
            return panel;
    return nullptr;
}

} // namespace

// As a user: the smart brush of the selective group, chosen by a click on its
// button, applies the chosen tool at full strength near the stroke and
// nowhere else; its eraser, chosen the same way, takes it away again.
void TestWindowTools::smartBrushPaintsAndErasesByClicks()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = start(planes);
    QVERIFY(window);
    QVERIFY(openSelectiveByClicks(window.get()));
    auto *smart = visiblePanel<VxSmartBrushWidget>(window.get());
    QVERIFY(smart);
    VxToolController &tools = window->tools()->controller();
    QCOMPARE(tools.selectedMask(), 1);
    // It shows the size it paints with, the brush's.
    QCOMPARE(smart->slider(8)->findChild<QLabel *>(QStringLiteral("value"))->text(),
             QString::number(tools.brushSize()));
    const QImage unpainted = window->imageData()->processedImage()->copy();
    const QVector<QPoint> path = {{80, 90}, {160, 120}, {260, 150}, {380, 260}};
    VxImage *canvas = window->canvas(0);

    QTest::mouseClick(smart->toolButton(0), Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(canvas->m_mouseMode, int(VxImage::MM_SMART_BRUSH));
    QVERIFY(stroke(window.get(), path));
    const QImage painted = window->imageData()->processedImage()->copy();
    QCOMPARE(painted.size(), unpainted.size());
    // The soft edge of the brush reaches a little beyond its line width.
    const auto changes = changedFarAndNear(unpainted, painted, path, canvas->m_lineWidth + 6, canvas->m_lineWidth / 2);
    QCOMPARE(changes.first, 0);
    QVERIFY2(changes.second > 0.25, qPrintable(QString::number(changes.second)));
    // Full strength: where it painted, the mask is full.
    const QImage &mask = *tools.masks().image(1);
    QCOMPARE(qGray(mask.pixel(path[1])), 255);

    // The eraser is as soft and follows the edges as the brush does: traces stay at the soft rims and where
    // colours change, most of the tool is gone.
    QTest::mouseClick(smart->toolButton(1), Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QVERIFY(stroke(window.get(), path));
    QVERIFY2(qGray(mask.pixel(path[1])) < 8, qPrintable(QString::number(qGray(mask.pixel(path[1])))));
    const QImage erased = *window->imageData()->processedImage();
    double paintedOff = 0, erasedOff = 0;
    for (int y = 0; y < erased.height(); ++y)
        for (int x = 0; x < erased.width(); ++x)
            if (distanceToPath(QPointF(x, y), path) < canvas->m_lineWidth / 2) {
                paintedOff += std::abs(qGray(painted.pixel(x, y)) - qGray(unpainted.pixel(x, y)));
                erasedOff += std::abs(qGray(erased.pixel(x, y)) - qGray(unpainted.pixel(x, y)));
            }
    QVERIFY2(erasedOff < paintedOff / 4, qPrintable(QStringLiteral("%1 of %2").arg(erasedOff).arg(paintedOff)));
}


// As a user: the masking tools of the selective group, each chosen by a click
// on its button, paint the chosen tool's mask: keep in full, compute at half,
// cut takes it away, the gradient fades it along a line and the fill fills
// the unpainted area; each changes the preview where it paints and nowhere else.
void TestWindowTools::maskingToolsAndGradientByClicks()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = start(planes);
    QVERIFY(window);
    QVERIFY(openSelectiveByClicks(window.get()));
    auto *masking = visiblePanel<VxMaskingToolWidget>(window.get());
    QVERIFY(masking);
    VxToolController &tools = window->tools()->controller();
    QCOMPARE(tools.selectedMask(), 1);
    const QImage &mask = *tools.masks().image(1);
    VxImage *canvas = window->canvas(0);
    const QImage unpainted = window->imageData()->processedImage()->copy();
    const auto choose = [&](int id, int mode) {
        QTest::mouseClick(masking->toolButton(id), Qt::LeftButton);
        return settle(window.get()) && canvas->m_mouseMode == mode;
    };

    const QVector<QPoint> keepPath = {{80, 90}, {160, 120}, {260, 150}};
    QVERIFY(choose(VxMaskingToolWidget::KeepBrush, VxImage::MM_BRUSH));
    QVERIFY(stroke(window.get(), keepPath));
    QCOMPARE(qGray(mask.pixel(keepPath[1])), 255);
    const QImage kept = window->imageData()->processedImage()->copy();
    auto changes = changedFarAndNear(unpainted, kept, keepPath, canvas->m_lineWidth + 2, canvas->m_lineWidth / 2);
    QCOMPARE(changes.first, 0);
    QVERIFY2(changes.second > 0.25, qPrintable(QString::number(changes.second)));

    const QVector<QPoint> computePath = {{100, 380}, {300, 400}};
    QVERIFY(choose(VxMaskingToolWidget::ComputeBrush, VxImage::MM_BRUSH));
    QVERIFY(stroke(window.get(), computePath));
    QCOMPARE(qGray(mask.pixel(computePath[0])), int(MyImageData::kComputeValue));
    const QImage computed = window->imageData()->processedImage()->copy();
    changes = changedFarAndNear(kept, computed, computePath, canvas->m_lineWidth + 2, canvas->m_lineWidth / 2);
    QCOMPARE(changes.first, 0);
    QVERIFY2(changes.second > 0.25, qPrintable(QString::number(changes.second)));

    QVERIFY(choose(VxMaskingToolWidget::CutBrush, VxImage::MM_BRUSH));
    QVERIFY(stroke(window.get(), keepPath));
    QCOMPARE(qGray(mask.pixel(keepPath[1])), 0);
    const QImage cut = window->imageData()->processedImage()->copy();
    changes = changedFarAndNear(computed, cut, keepPath, canvas->m_lineWidth + 2, canvas->m_lineWidth / 2);
    QCOMPARE(changes.first, 0);
    changes = changedFarAndNear(unpainted, cut, keepPath, 1e9, canvas->m_lineWidth / 2);
    QCOMPARE(changes.second, 0.0);

    // The gradient line fades the tool from full at its start to nothing at its end.
    const QVector<QPoint> line = {{120, 250}, {420, 250}};
    QVERIFY(choose(VxMaskingToolWidget::Gradient, VxImage::MM_GRADIENT));
    QVERIFY(stroke(window.get(), line));
    const int start = qGray(mask.pixel(line[0] + QPoint(10, 0)));
    const int end = qGray(mask.pixel(line[1] - QPoint(10, 0)));
    QVERIFY2(start > 200 && end < 40, qPrintable(QStringLiteral("%1 to %2").arg(start).arg(end)));
    const QImage faded = window->imageData()->processedImage()->copy();
    changes = changedFarAndNear(cut, faded, line, canvas->m_lineWidth + 2, canvas->m_lineWidth / 2);
    QCOMPARE(changes.first, 0);
    QVERIFY2(changes.second > 0.1, qPrintable(QString::number(changes.second)));

    // The fill reaches the whole unpainted area, far from every stroke.
    QVERIFY(choose(VxMaskingToolWidget::FloodFillKeep, VxImage::MM_FILL));
    const QPoint corner(20, 20);
    QSignalSpy completed(window->imageData(), &MyImageData::paintCirclesCompleted);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->transformFromImageToDeviceCoordinates(corner));
    QVERIFY(completed.wait(5000) || completed.count() > 0);
    QVERIFY(settle(window.get()));
    QCOMPARE(qGray(mask.pixel(corner)), 255);
    QCOMPARE(qGray(mask.pixel(mask.width() - 5, mask.height() - 5)), 255);
    QVERIFY(window->imageData()->processedImage()->pixel(corner) != faded.pixel(corner));
}

// Each selective tool paints its own mask; switching tools brings each
// painting back where it was left.
// The panel repeats a tool choice from a timer, and a timer may fire while a
// finished run's picture is being shown: that run must read the photograph,
// not the picture just made, or the preview shows the effect twice over.
void TestWindowTools::panelRunAtTheEndOfARunReadsThePhotograph()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = start(planes);
    QVERIFY(window);
    QVERIFY(window->callDoFilter() == VXStatusSuccess && settle(window.get()));
    const QImage once = window->imageData()->processedImage()->copy();

    bool ran = false;
    QMetaObject::Connection armed;
    armed = connect(window->module(), &VXFiltersAndEffectsModule::runFinished, this, [&] {
        disconnect(armed);
        QTimer::singleShot(0, panelOf(window.get()), [&] {
            panelOf(window.get())->doFilter(false);
            ran = true;
        });
    });
    QCOMPARE(window->callDoFilter(), int(VXStatusSuccess));
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
    QVERIFY(settle(window.get()));
    QCOMPARE(*window->imageData()->processedImage(), once);
}

void TestWindowTools::dodgeAndBurnKeepTheirPaintings()
{
    HostPlanes planes;
    auto window = openBrushTools(planes);
    QVERIFY(window);
    VxToolController &tools = window->tools()->controller();
    const QVector<QPoint> dodgePath = {{60, 60}, {200, 80}};
    const QVector<QPoint> burnPath = {{100, 350}, {300, 400}};
    clickRadio(window.get(), "Dodge");
    QVERIFY(stroke(window.get(), dodgePath));
    clickRadio(window.get(), "Burn");
    QCOMPARE(tools.selectedMask(), 2);
    QVERIFY(stroke(window.get(), burnPath));
    clickRadio(window.get(), "Dodge");
    QVERIFY(settle(window.get()));
    QCOMPARE(tools.selectedMask(), 1);
    QCOMPARE(window->imageData()->maskImage(), tools.masks().image(1));

    const double reach = window->canvas(0)->m_lineWidth + 4;
    const auto dodge = paintedNearAndFar(*tools.masks().image(1), dodgePath, reach);
    const auto burn = paintedNearAndFar(*tools.masks().image(2), burnPath, reach);
    QVERIFY(dodge.first > 100);
    QCOMPARE(dodge.second, 0);
    QVERIFY(burn.first > 100);
    QCOMPARE(burn.second, 0);

    // Back on a painted mask, the first stroke can be undone.
    const QImage dodged = tools.masks().image(1)->copy();
    QVERIFY(stroke(window.get(), burnPath));
    QCOMPARE(tools.maskHistoryStatus() & 1, 1);
    window->module()->filterWidgetsSignaled(6, 0, groupKey(window.get(), kTools), QStringLiteral("Mask Tools"));
    QVERIFY(settle(window.get()));
    QCOMPARE(*tools.masks().image(1), dodged);
}

// A stroke made before the tool on show is chosen again (by the user, or by
// the panel's repeat of a choice that a busy machine delays) stays undoable.
void TestWindowTools::choosingThePaintedSlotAgainKeepsItsUndo()
{
    HostPlanes planes;
    auto window = openBrushTools(planes);
    QVERIFY(window);
    VxToolController &tools = window->tools()->controller();
    const QImage unpainted = tools.masks().image(1)->copy();
    QVERIFY(stroke(window.get(), {{60, 60}, {200, 80}}));
    QVERIFY(*tools.masks().image(1) != unpainted);
    clickRadio(window.get(), "Dodge");
    QCOMPARE(tools.selectedMask(), 1);
    QCOMPARE(tools.maskHistoryStatus() & 1, 1);
    window->module()->filterWidgetsSignaled(6, 0, groupKey(window.get(), kTools), QStringLiteral("Mask Tools"));
    QVERIFY(settle(window.get()));
    QCOMPARE(*tools.masks().image(1), unpainted);
}

// The brush panel's undo and redo take the last stroke back and bring it again.
void TestWindowTools::maskUndoAndRedo()
{
    HostPlanes planes;
    auto window = openBrushTools(planes);
    QVERIFY(window);
    VxToolController &tools = window->tools()->controller();
    QVERIFY(stroke(window.get(), {{60, 60}, {200, 80}}));
    const QImage first = window->imageData()->maskImage()->copy();
    QVERIFY(stroke(window.get(), {{100, 350}, {300, 400}}));
    const QImage both = window->imageData()->maskImage()->copy();
    QCOMPARE(tools.maskHistoryStatus(), 1);

    const QString toolGroup = groupKey(window.get(), kTools);
    window->module()->filterWidgetsSignaled(6, 0, toolGroup, QStringLiteral("Mask Tools"));
    QVERIFY(settle(window.get()));
    QCOMPARE(*window->imageData()->maskImage(), first);
    QCOMPARE(tools.maskHistoryStatus(), 3);
    window->module()->filterWidgetsSignaled(7, 0, toolGroup, QStringLiteral("Mask Tools"));
    QVERIFY(settle(window.get()));
    QCOMPARE(*window->imageData()->maskImage(), both);
    QCOMPARE(tools.maskHistoryStatus(), 1);
}

// Undo and redo through the tool row's buttons (those of Ctrl+Z and
// Ctrl+Shift+Z) bring back each step's values; each marks the picture
// changed.
void TestWindowTools::parameterUndoAndRedo()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = open(planes, QLatin1String(kMain));
    QVERIFY(window);
    QToolButton *undo = buttonWithKeys(window.get(), "Ctrl+Z");
    QToolButton *redo = buttonWithKeys(window.get(), "Ctrl+Shift+Z");
    QVERIFY(undo && redo);
    setParam(window.get(), "Adjust", "Brightness", 0.5);
    setParam(window.get(), "Edges", "Fatten Edge", 2.0);
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QVERIFY(!window->hasUnsavedChanges());

    QTest::mouseClick(undo, Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Edges", "Fatten Edge").value, 0.0f);
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, 0.5f);
    QVERIFY(window->hasUnsavedChanges());
    QTest::mouseClick(undo, Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, 0.0f);
    QVERIFY(redo->isEnabled());

    QTest::mouseClick(redo, Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, 0.5f);
    QCOMPARE(param(window.get(), "Edges", "Fatten Edge").value, 0.0f);
    QTest::mouseClick(redo, Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Edges", "Fatten Edge").value, 2.0f);
    QVERIFY(!redo->isEnabled());
}

// RESET shows the defaults and is a step of its own: undo brings the values back.
void TestWindowTools::resetCanBeUndone()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = open(planes, QLatin1String(kMain));
    QVERIFY(window);
    const float brightness = param(window.get(), "Adjust", "Brightness").defaultValue;
    setParam(window.get(), "Adjust", "Brightness", 1.0);
    QToolButton *reset = toolRowButton(window.get(), [](QToolButton *b) { return b->text() == QLatin1String("RESET"); });
    QVERIFY(reset);
    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, brightness);
    QCOMPARE(window->viewMode(), int(VxMainWindow::OriginalView));

    QTest::mouseClick(buttonWithKeys(window.get(), "Ctrl+Z"), Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, 1.0f);
    QTest::mouseClick(buttonWithKeys(window.get(), "Ctrl+Shift+Z"), Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, brightness);
}

// The dice draws new slider values within their ranges, the preview shows
// them, and undo brings the values before back.
void TestWindowTools::randomParametersChangeThePreview()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = open(planes, QLatin1String(kMain));
    QVERIFY(window);
    const QImage before = window->imageData()->processedImage()->copy();
    const VXFilterParamDetails brightness = param(window.get(), "Adjust", "Brightness");
    QToolButton *dice = toolRowButton(window.get(), [](QToolButton *b) {
        return b->toolTip() == QLatin1String("Apply randomly generated parameters to the image.");
    });
    QVERIFY(dice);
    QTest::mouseClick(dice, Qt::LeftButton);
    QVERIFY(settle(window.get()));
    const float drawn = param(window.get(), "Adjust", "Brightness").value;
    QVERIFY(drawn >= brightness.min && drawn <= brightness.max);
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    QVERIFY(*window->imageData()->processedImage() != before);

    QTest::mouseClick(buttonWithKeys(window.get(), "Ctrl+Z"), Qt::LeftButton);
    QVERIFY(settle(window.get()));
    QCOMPARE(param(window.get(), "Adjust", "Brightness").value, brightness.value);
}

// The panel's centre button, then a click one quarter into a 4000 x 3000
// picture, writes POS(0.25, 0.25) and returns the canvas to the click mode.
void TestWindowTools::centrePickWritesTheRelativePosition()
{
    HostPlanes planes;
    planes.width = 4000;
    planes.height = 3000;
    planes.rowBytes = planes.width + 24;
    for (int k = 0; k < 3; ++k)
        planes.planes[k].assign(size_t(planes.rowBytes) * planes.height, uint8_t(60 + 50 * k));
    auto window = open(planes, QStringLiteral("Facetra"));
    QVERIFY(window);
    QPushButton *centre = panelButton(window.get(), QStringLiteral("Center"));
    QVERIFY(centre);
    window->module()->forceOpen(QStringLiteral("Vignette"), true);
    QTest::mouseClick(centre, Qt::LeftButton);
    VxImage *canvas = window->canvas(0);
    QCOMPARE(canvas->m_mouseMode, int(VxImage::MM_PICK_POSITION));
    canvas->setZoom(1.0);
    canvas->setOrigin(QPoint(100 - 1000, 100 - 750));
    QSignalSpy picked(canvas, &VxImage::positionSelected);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->transformFromImageToDeviceCoordinates(QPoint(1000, 750)));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().at(0).toPoint(), QPoint(1000, 750));
    QVERIFY(settle(window.get()));
    const VXFilterParamDetails pos = param(window.get(), "Vignette", "Center");
    QCOMPARE(VXValueText::centerText(pos.min, pos.max), QStringLiteral("POS(0.25, 0.25)"));
    QCOMPARE(canvas->m_mouseMode, int(VxImage::MM_VIEW));
}

QTEST_MAIN(TestWindowTools)
#include "tst_window_tools.moc"
