#include "app/VxWindowDelegate.h"
#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetPreviewWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"
#include "presets/VxPresets.h"
#include "tests/window/WindowFixture.h"
#include "window/VxMainWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

// The presets panel in the main window over the shipped presets: the first
// start fills the database, a collection shows its tiles, keys move the
// selection and a hovered tile shows its preview beside the panel.
class TestWindowPresets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartRecordsInstalledPresets();
    void collectionShowsItsTiles();
    void keysMoveTheSelection();
    void hoverShowsPreviewBesideThePanel();
    void clickAppliesTheFileAsItIsNow();
    void gridButtonOpensTheQuickLookOnTheCollection();

private:
    std::unique_ptr<VxMainWindow> open();
    int filesIn(const QString &collection) const;
    QString m_root;
};

namespace {

const QString kPhoto = QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg");

} // namespace

void TestWindowPresets::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4"));
    QSettings().clear();
    m_root = VxWindowDelegate::Inst()->newPresetsRoot();
    QDir(m_root).removeRecursively();
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
}

void TestWindowPresets::cleanupTestCase()
{
    VxMainWindow::setFolders(QString(), QString());
}

std::unique_ptr<VxMainWindow> TestWindowPresets::open()
{
    auto window = std::make_unique<VxMainWindow>();
    window->EditorMode = VxMainWindow::ExternalEditorMode;
    emit window->editorModeChanged(VxMainWindow::ExternalEditorMode);
    if (!window->openImage(kPhoto))
        return nullptr;
    window->show();
    window->activateWindow();
    return window;
}

int TestWindowPresets::filesIn(const QString &collection) const
{
    return QDir(m_root + QLatin1Char('/') + collection).entryList({QStringLiteral("*.vxp")}, QDir::Files).size();
}

void TestWindowPresets::firstStartRecordsInstalledPresets()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    const QStringList installed = QDir(m_root).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(installed.size() >= 5);
    QCOMPARE(panel->collectionNames(), installed);
    QCOMPARE(QSettings().value(QStringLiteral("DB_SYNC_REQUIRED")).toBool(), false);
    for (const QString &collection : installed) {
        const QVector<VXDBModuleEffect *> rows = panel->database()->getCachedEffects(GetByCollection, collection);
        qDeleteAll(rows);
        QCOMPARE(rows.size(), filesIn(collection));
    }
    // The default collection is on show.
    QCOMPARE(panel->currentCollection(), QStringLiteral("Line and Ink"));
    QCOMPARE(panel->tiles().size(), filesIn(QStringLiteral("Line and Ink")));
}

void TestWindowPresets::collectionShowsItsTiles()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    const int row = panel->collectionNames().indexOf(QStringLiteral("Sketch"));
    QVERIFY(row >= 0);
    panel->collectionList()->setCurrentRow(row);
    QCOMPARE(panel->tiles().size(), filesIn(QStringLiteral("Sketch")));
    QStringList names;
    for (VXPresetItemWidget *tile : panel->tiles())
        names << tile->presetItem()->m_name;
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    // Tiles of shipped presets carry their colour bars.
    QVERIFY(!panel->tiles().first()->presetItem()->m_colors.isEmpty());
}

void TestWindowPresets::keysMoveTheSelection()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    QVERIFY(panel->tiles().size() > 2);
    QTest::keyRelease(panel, Qt::Key_Down);
    QCOMPARE(panel->currentTileIndex(), 1);
    QVERIFY(panel->tiles().at(1)->isSelected());
    QTest::keyRelease(panel, Qt::Key_Up);
    QTest::keyRelease(panel, Qt::Key_Up);
    QCOMPARE(panel->currentTileIndex(), panel->tiles().size() - 1);
    QVERIFY(!panel->tiles().at(1)->isSelected());
}

void TestWindowPresets::hoverShowsPreviewBesideThePanel()
{
    auto window = open();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    VxPresets *panel = window->presetsPanel();
    QVERIFY(!panel->tiles().isEmpty());
    const piParam before = window->currentParams();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    VXPresetPreviewWidget *popup = window->presetPreview();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->name(), panel->tiles().at(2)->presetItem()->m_name);
    const QPixmap shown = popup->pictureLabel()->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    QCOMPARE(qMax(shown.width(), shown.height()), VxMainWindow::kPreviewSize);
    QCOMPARE(popup->x(), panel->mapTo(window.get(), QPoint(panel->width(), 0)).x());
    QCOMPARE(std::memcmp(&before, &window->currentParams(), sizeof before), 0);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel, &leave);
    QVERIFY(!popup->isVisible());

    // The next hover over the same preset shows the picture the first one cached.
    const QPixmap *cached = VXPreviewCache::instance()->getPreview(panel->tiles().at(2)->presetItem()->m_presetID);
    QVERIFY(cached);
    const qint64 firstRender = cached->cacheKey();
    QApplication::sendEvent(panel->tiles().at(2), &leave);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->pictureLabel()->pixmap(Qt::ReturnByValue).cacheKey(), firstRender);
}

void TestWindowPresets::clickAppliesTheFileAsItIsNow()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    const QString adjustOn = QStringLiteral("Use_Adjust=\"1\"");
    // A preset with its Adjust stage on, other than the first tile.
    int k = 1;
    QString text;
    for (; k < panel->tiles().size(); ++k) {
        QFile file(panel->tiles().at(k)->presetItem()->m_filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(file.readAll());
        if (text.contains(adjustOn))
            break;
    }
    QVERIFY(k < panel->tiles().size());
    const QImage before = window->getViewImagePtr()->copy();
    panel->tiles().at(k)->setSelected();
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    QVERIFY(*window->getViewImagePtr() != before);
    QCOMPARE(window->currentParams().useAdjust, 1);

    // An edit on disk: the next click applies it.
    QFile file(panel->tiles().at(k)->presetItem()->m_filePath);
    text.replace(adjustOn, QStringLiteral("Use_Adjust=\"0\""));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    panel->tiles().at(0)->setSelected();
    panel->tiles().at(k)->setSelected();
    QCOMPARE(window->currentParams().useAdjust, 0);
}

QTEST_MAIN(TestWindowPresets)
void TestWindowPresets::gridButtonOpensTheQuickLookOnTheCollection()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    const int row = panel->collectionNames().indexOf(QStringLiteral("Sketch"));
    QVERIFY(row >= 0);
    panel->collectionList()->setCurrentRow(row);
    QVERIFY(panel->gridViewButton()->isEnabled());
    panel->gridViewButton()->click();
    VXQuickLookWidget *look = window->quickLook();
    QVERIFY(look && look->isVisible());
    QVERIFY(look->tiles().size() >= 2);

    // Choosing a tile applies that preset through the panel and closes the quick look.
    // A preset not applied before, so that its entry in the applied history is new.
    VXPresetsCache *cache = VXPresetsCache::instance();
    VXQuickLookTile *chosen = nullptr;
    int chosenId = -1;
    for (VXQuickLookTile *tile : look->tiles()) {
        for (VXPresetItemWidget *panelTile : panel->tiles()) {
            const PresetItem *item = panelTile->presetItem();
            if (item->m_name == tile->name() && !cache->getAppliedPUIDs().contains(item->m_presetID)) {
                chosen = tile;
                chosenId = item->m_presetID;
                break;
            }
        }
        if (chosen)
            break;
    }
    QVERIFY(chosen);
    chosen->thumbnailButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window->quickLook() || !window->quickLook()->isVisible(), 5000);
    QVERIFY(cache->getAppliedPUIDs().contains(chosenId));
}

#include "tst_window_presets.moc"
