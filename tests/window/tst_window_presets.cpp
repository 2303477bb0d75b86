/*
 * Drives a real VxMainWindow and its presets panel through hovering, applying, saving, exporting
 * and importing presets, then checks the widgets, the settings record and the files on disk. The
 * tests open their own windows through open() but share the presets folder in m_root, the
 * QSettings store and the singleton caches, so what one test leaves there is met by the next. Qt
 * Test runs the slots in the order of their declaration, so the check of the first start is the
 * one that meets the emptied folder. Modal dialogs block their caller, so their answers are queued
 * in ModalSteps before the call that opens them. Previews are waited for with a timeout, while the
 * effect of selecting a tile is checked straight away.
 */
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetPreviewWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"
#include "presets/VxPresets.h"
#include "presets/VxSavePresetDialog.h"
#include "ModalSteps.h"
#include "window/NavView.h"
#include "window/VxMainWindow.h"
#include "window/VxWindowTools.h"
#include "image/MyImageData.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QListWidget>
#include <QSettings>
#include <QToolButton>
#include <QSignalSpy>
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
    void hoverLeavesNoStopControl();
    void hoverRendersAwayFromTheWindowsRun();
    void applyRenewsPreviewsAndTheNavigator();
    void clickAppliesTheFileAsItIsNow();
    void gridButtonOpensTheQuickLookOnTheCollection();
    void saveIntoNewCollectionWritesFileAndTile();
    void overwritingAsks();
    void exportWritesAndImportAddsTile();
    void userPresetNamedSnapshotAppliesItsValues();
    void applyingMarksUnsavedChanges();
    void spaceIsOffWhileQuickLookOrDialogIsOpen();

private:
    // Gives back a shown window with the photo loaded, or null when the photo does not open;
    // callers check it before use.
    std::unique_ptr<VxMainWindow> open();
    // Counts the preset files directly in the collection's folder, without subfolders. A folder
    // that does not exist counts as 0.
    int filesIn(const QString &collection) const;
    // Selects the collection's row; false when there is none.
    bool show(VxPresets *panel, const QString &collection) const;
    // The presets folder on disk, set once in initTestCase and kept for the whole run. Collections
    // that a test adds stay, so the tests use collection names of their own (Tests, Again, Gifts,
    // Mine).
    QString m_root;
};

namespace {

const QString kPhoto = QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg");

// Names the preset in the save dialog and saves it, from the dialog's own loop.
ModalSteps::Action saveAs(const QString &name, bool newCollection)
{
    // The action runs later, when the dialog is up, so name and newCollection are captured by
    // value; a reference would point at an argument that is gone by then.
    return [name, newCollection](QDialog *dialog) {
        auto *save = qobject_cast<VxSavePresetDialog *>(dialog);
        // An unexpected dialog is closed rather than left open, since its loop would otherwise
        // hold up the test.
        if (!save) {
            dialog->reject();
            return;
        }
        // The zero timer puts the work off until the dialog's event loop turns. With save as the
        // context object, Qt drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, save, [save, name, newCollection] {
            save->nameEdit()->setText(name);
            // This click brings up a prompt for the collection's name, so a caller that passes
            // true must queue a further step to answer it, as the save test does with typeText.
            if (newCollection)
                save->newCollectionButton()->click();
            save->buttonBox()->button(QDialogButtonBox::Ok)->click();
        });
    };
}

// Answers a QInputDialog with the text and accepts it; another kind of dialog is rejected, so that
// the blocked caller gets control back.
ModalSteps::Action typeText(const QString &text)
{
    return [text](QDialog *dialog) {
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            input->setTextValue(text);
            input->accept();
        } else {
            dialog->reject();
        }
    };
}

// Gives the preset's XML another id, so that a copy does not share the id of the preset it was
// made from. The text is taken by value, which leaves the caller's string as it was.
QString withId(QString text, int id)
{
    // The pattern runs up to the next quote, whatever the old id is: with id 424242, PUID="17"
    // becomes PUID="424242". Text without such an attribute comes back unchanged.
    return text.replace(QRegularExpression(QStringLiteral("PUID=\"[^\"]*\"")), QStringLiteral("PUID=\"%1\"").arg(id));
}

} // namespace

void TestWindowPresets::initTestCase()
{
    // The names come before the first QSettings(), because its default constructor picks the store
    // by organization and application name; set later, clear() would empty another store.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4"));
    QSettings().clear();
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
    // The folder is asked of the program itself, so the tests look where the window keeps its
    // presets.
    m_root = VxWindowDelegate::Inst()->newPresetsRoot();
    // With the folder gone, the first window has to install the presets anew. This happens once
    // per run, not before each test.
    QDir(m_root).removeRecursively();
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
}

void TestWindowPresets::cleanupTestCase()
{
    // Takes back the folders set in initTestCase, as they are static state of VxMainWindow and not
    // of one window.
    VxMainWindow::setFolders(QString(), QString());
}

std::unique_ptr<VxMainWindow> TestWindowPresets::open()
{
    auto window = std::make_unique<VxMainWindow>();
    // Assigning the member tells nobody, so the signal is emitted by hand right after it; whatever
    // is connected to it then sees the new mode before the image is opened.
    window->EditorMode = VxMainWindow::ExternalEditorMode;
    emit window->editorModeChanged(VxMainWindow::ExternalEditorMode);
    if (!window->openImage(kPhoto))
        return nullptr;
    window->show();
    // Activation is a request to the window system and may come later; tests that need the active
    // window wait with qWaitForWindowActive.
    window->activateWindow();
    return window;
}

int TestWindowPresets::filesIn(const QString &collection) const
{
    return QDir(m_root + QLatin1Char('/') + collection).entryList({QStringLiteral("*.vxp")}, QDir::Files).size();
}

bool TestWindowPresets::show(VxPresets *panel, const QString &collection) const
{
    // indexOf gives -1 for an unknown collection, which must not reach setCurrentRow, where it
    // would clear the selection.
    const int row = panel->collectionNames().indexOf(collection);
    if (row < 0)
        return false;
    panel->collectionList()->setCurrentRow(row);
    // Asks the panel and not the list, so true means that the row change has arrived in the panel
    // as well.
    return panel->currentCollection() == collection;
}

void TestWindowPresets::firstStartRecordsInstalledPresets()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    // Sorted by name, because the comparison with the panel's list below is one of order as well
    // as content.
    const QStringList installed = QDir(m_root).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(installed.size() >= 5);
    QCOMPARE(panel->collectionNames(), installed);
    QCOMPARE(QSettings().value(QStringLiteral("DB_SYNC_REQUIRED")).toBool(), false);
    for (const QString &collection : installed) {
        // The query hands over objects that the caller has to delete.
        const QVector<VXDBModuleEffect *> rows = panel->database()->getCachedEffects(GetByCollection, collection);
        // Freed before the comparison, since a failing QCOMPARE returns from the test at once. The
        // vector keeps its size after qDeleteAll, and just the size is read from here on.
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
    // The panel's order is held against a sorted copy. QString compares by character code, so
    // upper-case letters come before lower-case ones in the expected order.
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
    // Only releases are sent, so the selection has to move on the release of a key. Down goes to
    // tile 1, the first Up to tile 0, and the second Up wraps round to the last tile. With more
    // than two tiles the last one cannot be tile 1, so the final check tells them apart.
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
    // The window's own start-up (its first run, its second set-up step and
    // the run that may follow it) ends first: the hover's picture takes its
    // time on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(window->startedUp() && !window->imageData()->isBusy(), 30000);
    // The module's settings as they stand, whatever the window's record says.
    window->saveCurrentSettings();
    // A copy, not a reference: the record is compared after the hover, when the window may have
    // written it again.
    const piParam before = window->currentParams();
    // The enter and leave events are sent by hand, so the test does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    VXPresetPreviewWidget *popup = window->presetPreview();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->name(), panel->tiles().at(2)->presetItem()->m_name);
    // The picture follows once the render threads have made it.
    QTRY_VERIFY_WITH_TIMEOUT(!popup->pictureLabel()->pixmap(Qt::ReturnByValue).isNull(), 60000);
    const QPixmap shown = popup->pictureLabel()->pixmap(Qt::ReturnByValue);
    // The preview keeps the photo's proportions, so its longer side is the one that has to match
    // kPreviewSize.
    QCOMPARE(qMax(shown.width(), shown.height()), VxMainWindow::kPreviewSize);
    // The panel's right edge in window coordinates is where the popup has to begin.
    QCOMPARE(popup->x(), panel->mapTo(window.get(), QPoint(panel->width(), 0)).x());
    // Rendering the hover's picture leaves the window's own settings in the module.
    window->saveCurrentSettings();
    // Compares the whole record byte by byte, so a change in any field shows without naming the
    // fields here.
    QCOMPARE(std::memcmp(&before, &window->currentParams(), sizeof before), 0);

    QEvent leave(QEvent::Leave);
    // This leave goes to the panel and not to the tile: leaving the panel must hide the popup.
    QApplication::sendEvent(panel, &leave);
    QVERIFY(!popup->isVisible());

    // The next hover over the same preset shows the picture the first one cached.
    const QPixmap *cached = VXPreviewCache::instance()->getPreview(panel->tiles().at(2)->presetItem()->m_presetID,
                                                                   VxMainWindow::kPreviewSize);
    QVERIFY(cached);
    // A pixmap's cacheKey identifies its contents, and copies share it. An equal key later on
    // means the same picture was reused; a new render would have a key of its own, even with
    // identical pixels.
    const qint64 firstRender = cached->cacheKey();
    QApplication::sendEvent(panel->tiles().at(2), &leave);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    QVERIFY(popup->isVisible());
    // No wait here, unlike at the first hover: a cached picture has to be in the popup as soon as
    // the enter event has been handled.
    QCOMPARE(popup->pictureLabel()->pixmap(Qt::ReturnByValue).cacheKey(), firstRender);
}

void TestWindowPresets::hoverLeavesNoStopControl()
{
    auto window = open();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    VxPresets *panel = window->presetsPanel();
    QVERIFY(panel->tiles().size() > 3);
    auto *stop = window->findChild<QWidget *>(QStringLiteral("stopRunButton"));
    QVERIFY(stop);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    for (int k : {1, 2, 3}) {
        // Without a cached picture the hover has to ask for a render, which is the case where a
        // stop control could appear.
        VXPreviewCache::instance()->remove(panel->tiles().at(k)->presetItem()->m_presetID);
        QApplication::sendEvent(panel->tiles().at(k), &enter);
        QVERIFY(window->presetPreview()->isVisible());
        QApplication::sendEvent(panel->tiles().at(k), &leave);
    }
    // Nothing runs once the previews are shown, so there is nothing to stop.
    QVERIFY(!window->imageData()->isBusy());
    QVERIFY(!stop->isVisible());
}

void TestWindowPresets::hoverRendersAwayFromTheWindowsRun()
{
    auto window = open();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    VxPresets *panel = window->presetsPanel();
    QVERIFY(panel->tiles().size() > 2);
    // Only runs after the window's own start-up count.
    QTRY_VERIFY_WITH_TIMEOUT(window->startedUp() && !window->imageData()->isBusy(), 30000);
    // The spy starts after the wait above, so its count can be held to exactly 0 at the end.
    QSignalSpy runs(window->module(), &VXFiltersAndEffectsModule::runFinished);
    for (int k : {1, 2})
        VXPreviewCache::instance()->remove(panel->tiles().at(k)->presetItem()->m_presetID);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // The pointer passes over one tile to rest on the next: the newer hover is shown.
    QApplication::sendEvent(panel->tiles().at(1), &enter);
    // Tile 1 is left straight after it was entered, so its render may still be under way when tile
    // 2 asks for its own.
    QApplication::sendEvent(panel->tiles().at(1), &leave);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    VXPresetPreviewWidget *popup = window->presetPreview();
    QTRY_VERIFY_WITH_TIMEOUT(!popup->pictureLabel()->pixmap(Qt::ReturnByValue).isNull(), 60000);
    const PresetItem *rested = panel->tiles().at(2)->presetItem();
    QCOMPARE(popup->name(), rested->m_name);
    const QPixmap *cached = VXPreviewCache::instance()->getPreview(rested->m_presetID, VxMainWindow::kPreviewSize);
    QVERIFY(cached);
    // The name alone would not show a mix-up. Equal keys prove that the picture is the one cached
    // for the rested tile, not a late one of the tile passed over.
    QCOMPARE(popup->pictureLabel()->pixmap(Qt::ReturnByValue).cacheKey(), cached->cacheKey());
    // The window's own module ran nothing for it.
    QCOMPARE(runs.count(), 0);
}

void TestWindowPresets::applyRenewsPreviewsAndTheNavigator()
{
    auto window = open();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    VxPresets *panel = window->presetsPanel();
    QVERIFY(panel->tiles().size() > 2);
    const PresetItem *item = panel->tiles().at(2)->presetItem();
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    QApplication::sendEvent(panel->tiles().at(2), &leave);
    // A preview still rendering when the pointer leaves is kept all the same.
    VXPreviewCache *cache = VXPreviewCache::instance();
    const int side = VxMainWindow::kPreviewSize;
    QTRY_VERIFY_WITH_TIMEOUT(cache->previewExists(item->m_presetID, side), 60000);
    // Kept as an image of its own, because the cached pixmap that getPreview points to may be gone
    // once the effect is applied.
    const QImage previewBefore = cache->getPreview(item->m_presetID, side)->toImage();
    const QImage thumbnailBefore = window->navigator()->thumbnail()->toImage();

    window->doApplyEffect();
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);
    // The navigator shows the applied picture, and a hover renders the preset on it.
    QVERIFY(window->navigator()->thumbnail()->toImage() != thumbnailBefore);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    QVERIFY(window->presetPreview()->isVisible());
    // This can succeed at once if an old entry is still cached, and the comparison below then
    // fails. So the test covers both the dropping of old previews and the new render.
    QTRY_VERIFY_WITH_TIMEOUT(cache->previewExists(item->m_presetID, side), 60000);
    const QPixmap *after = cache->getPreview(item->m_presetID, side);
    QVERIFY(after);
    QVERIFY(after->toImage() != previewBefore);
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
    // The loop ends with k equal to the number of tiles when no preset has the stage on; this
    // stops the test before at(k) goes out of range.
    QVERIFY(k < panel->tiles().size());
    // A copy of the picture, as the pointer leads to the view's current image, which changes when
    // the preset is applied.
    const QImage before = window->getViewImagePtr()->copy();
    const int adjustBefore = window->currentParams().useAdjust;
    panel->tiles().at(k)->setSelected();
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    QVERIFY(*window->getViewImagePtr() != before);
    QCOMPARE(window->currentParams().useAdjust, 1);

    // Applying is a step of the undo history.
    QToolButton *undo = nullptr;
    // The button is recognised by its shortcut, so changing Ctrl+Z in the window means changing it
    // here too.
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->shortcut() == QKeySequence(QStringLiteral("Ctrl+Z")))
            undo = button;
    QVERIFY(undo && undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window->currentParams().useAdjust, adjustBefore, 5000);

    // An edit on disk: the next click applies it.
    QFile file(panel->tiles().at(k)->presetItem()->m_filePath);
    // Only the Adjust flag differs from the file applied before, so useAdjust going to 0 can come
    // from nothing but a fresh read of the file.
    text.replace(adjustOn, QStringLiteral("Use_Adjust=\"0\""));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    // Another tile is selected in between, so that selecting tile k is a change of selection
    // again.
    panel->tiles().at(0)->setSelected();
    panel->tiles().at(k)->setSelected();
    QCOMPARE(window->currentParams().useAdjust, 0);
}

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
            // The quick look's tile is matched to the panel's by name, and the panel's item
            // supplies the id. An id already in the applied history is passed over, as finding it
            // there afterwards would prove nothing.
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
    // Closing may remove the quick look or just hide it, so the pointer is asked for again and
    // tested for null first.
    QTRY_VERIFY_WITH_TIMEOUT(!window->quickLook() || !window->quickLook()->isVisible(), 5000);
    QVERIFY(cache->getAppliedPUIDs().contains(chosenId));
}

void TestWindowPresets::saveIntoNewCollectionWritesFileAndTile()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    {
        ModalSteps steps;
        // The steps are in the order the dialogs appear: the save dialog, then the prompt for the
        // new collection's name.
        steps.then(saveAs(QStringLiteral("My Look"), true)).then(typeText(QStringLiteral("Tests")));
        panel->doSavePreset();
    }
    // The record as the save took it from the effect.
    const piParam settings = window->currentParams();
    // The space in "My Look" becomes an underscore in the file name, while the NAME attribute
    // checked below keeps the space.
    const QString file = m_root + QStringLiteral("/Tests/My_Look.vxp");
    QVERIFY(QFile::exists(file));
    QCOMPARE(filesIn(QStringLiteral("Tests")), 1);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(written.readAll());
    QVERIFY(xml.contains(QStringLiteral("NAME=\"My Look\"")));
    QVERIFY(xml.contains(QStringLiteral("COLLECTION=\"Tests\"")));
    QVERIFY(xml.contains(QStringLiteral("Mod=\"1\"")));
    QVERIFY(xml.contains(QStringLiteral("FILTER=\"") + window->currentEffectName() + QLatin1Char('"')));

    QVERIFY(show(panel, QStringLiteral("Tests")));
    QCOMPARE(panel->tiles().size(), 1);
    QCOMPARE(panel->tiles().first()->presetItem()->m_name, QStringLiteral("My Look"));
    // Applying it gives back the settings it was saved from.
    panel->tiles().first()->setSelected();
    QCOMPARE(std::memcmp(&settings, &window->currentParams(), sizeof settings), 0);
}

void TestWindowPresets::overwritingAsks()
{
    // The folder is made before the window opens, so that the panel lists it as a collection; it
    // is still empty then.
    QDir(m_root).mkpath(QStringLiteral("Again"));
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    QVERIFY(show(panel, QStringLiteral("Again")));
    {
        ModalSteps steps;
        steps.then(saveAs(QStringLiteral("Twice"), false));
        panel->doSavePreset();
        // One dialog seen means that the first save, with no file of that name yet, asks nothing.
        QCOMPARE(steps.seen, QStringList{QStringLiteral("VxSavePresetDialog")});
    }
    const QString file = m_root + QStringLiteral("/Again/Twice.vxp");
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    ModalSteps steps;
    // The save dialog is confirmed with the same name, and the question that follows is answered
    // with No. The file and the number of tiles must then be as before.
    steps.then(saveAs(QStringLiteral("Twice"), false)).click(QMessageBox::No);
    panel->doSavePreset();
    QCOMPARE(steps.seen.last(),
             QStringLiteral("QMessageBox: <p>The preset name already exists. Do you want to overwrite it?"));
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    QCOMPARE(panel->tiles().size(), 1);
}

void TestWindowPresets::exportWritesAndImportAddsTile()
{
    QDir(m_root).mkpath(QStringLiteral("Gifts"));
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    QVERIFY(show(panel, QStringLiteral("Sketch")));
    panel->tiles().at(1)->setSelected();
    QTemporaryDir outside;
    const QString exported = outside.filePath(QStringLiteral("exported.vxp"));
    {
        ModalSteps steps;
        // Queues the answer to the file dialog that doExportPreset opens.
        steps.chooseFile(exported);
        panel->doExportPreset();
    }
    QFile source(panel->tiles().at(1)->presetItem()->m_filePath);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile copy(exported);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    // Export has to be a byte-for-byte copy of the preset's file, not a new writing of its
    // settings.
    QCOMPARE(bytes, source.readAll());

    // The same preset under an id of its own, into the user's collection.
    const QString gift = outside.filePath(QStringLiteral("gift.vxp"));
    QFile giftFile(gift);
    QVERIFY(giftFile.open(QIODevice::WriteOnly));
    giftFile.write(withId(QString::fromUtf8(bytes), 424242).toUtf8());
    giftFile.close();
    QVERIFY(show(panel, QStringLiteral("Gifts")));
    // Counted before the import, so the check is for one tile more and does not depend on what the
    // collection held.
    const int tiles = panel->tiles().size();
    {
        ModalSteps steps;
        steps.chooseFile(gift);
        panel->doImportPreset();
    }
    QCOMPARE(panel->tiles().size(), tiles + 1);
    QVERIFY(QFile::exists(m_root + QStringLiteral("/Gifts/gift.vxp")));
    // The chosen file is still in its place, so the import copies and does not move.
    QVERIFY(QFile::exists(gift));
}

void TestWindowPresets::userPresetNamedSnapshotAppliesItsValues()
{
    // A shipped preset with its Adjust stage on, saved by the user as "My Snapshot".
    const QString adjustOn = QStringLiteral("Use_Adjust=\"1\"");
    QString text;
    const QDir sketch(m_root + QStringLiteral("/Sketch"));
    for (const QString &name : sketch.entryList({QStringLiteral("*.vxp")}, QDir::Files)) {
        QFile file(sketch.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(file.readAll());
        if (text.contains(adjustOn))
            break;
    }
    // If no preset had the stage on, text holds the last file read, or nothing for an empty
    // folder; either way the test stops here.
    QVERIFY(text.contains(adjustOn));
    text = withId(text, 515151);
    text.replace(QRegularExpression(QStringLiteral("NAME=\"[^\"]*\"")), QStringLiteral("NAME=\"My Snapshot\""));
    text.replace(QRegularExpression(QStringLiteral("AUTHOR=\"[^\"]*\"")), QStringLiteral("AUTHOR=\"Me\""));
    QDir(m_root).mkpath(QStringLiteral("Mine"));
    const QString path = m_root + QStringLiteral("/Mine/My_Snapshot.vxp");
    QFile file(path);
    // Written before the window opens, so the preset comes in as a file found in the folder, not
    // through the save dialog.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    QVERIFY(show(panel, QStringLiteral("Mine")));
    QCOMPARE(panel->tiles().size(), 1);
    panel->tiles().first()->setSelected();
    QCOMPARE(window->currentParams().useAdjust, 1);
    // Its own values again after a change of its file: no snapshot record stands in.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // replace() changes text in place and returns it, so the same call edits the string and
    // supplies what is written.
    file.write(text.replace(adjustOn, QStringLiteral("Use_Adjust=\"0\"")).toUtf8());
    file.close();
    // The collection has a single tile, so there is no other to move to; unselecting it first
    // makes the next call a new selection.
    panel->tiles().first()->setUnSelected();
    panel->tiles().first()->setSelected();
    QCOMPARE(window->currentParams().useAdjust, 0);
}

void TestWindowPresets::applyingMarksUnsavedChanges()
{
    auto window = open();
    QVERIFY(window);
    QVERIFY(show(window->presetsPanel(), QStringLiteral("Sketch")));
    // Opening the photo alone must not count as a change, or the check after the preset is applied
    // would show nothing.
    QVERIFY(!window->hasUnsavedChanges());
    window->presetsPanel()->tiles().at(1)->setSelected();
    QVERIFY(window->hasUnsavedChanges());
    // Exit asks before the change is lost; Cancel keeps the window.
    ModalSteps steps;
    // Queued before okToClose(), which does not return until its question has been answered.
    steps.click(QMessageBox::Cancel);
    QVERIFY(!window->okToClose());
    QCOMPARE(steps.seen.size(), 1);
    QVERIFY(steps.seen.first().contains(QStringLiteral("There are unsaved changes.")));
    QVERIFY(window->hasUnsavedChanges());
}

void TestWindowPresets::spaceIsOffWhileQuickLookOrDialogIsOpen()
{
    auto window = open();
    QVERIFY(window);
    VxPresets *panel = window->presetsPanel();
    QVERIFY(show(panel, QStringLiteral("Sketch")));
    QVERIFY(window->spaceEnabled());
    // Starts as true, so by itself it does not show that the dialog was ever seen; allTaken()
    // below makes sure that the step ran and set it.
    bool offWhileOpen = true;
    {
        ModalSteps steps;
        // The state has to be read from inside the dialog, because doSavePreset() returns after it
        // has closed. Capturing by reference works here, as the step runs while this function is
        // still waiting in that call.
        steps.then([&](QDialog *dialog) {
            offWhileOpen = !window->spaceEnabled();
            dialog->reject();
        });
        panel->doSavePreset();
        QVERIFY(steps.allTaken());
    }
    QVERIFY(offWhileOpen);
    QVERIFY(window->spaceEnabled());

    panel->gridViewButton()->click();
    QVERIFY(window->quickLook() && window->quickLook()->isVisible());
    QVERIFY(!window->spaceEnabled());
    // A refused press returns false and leaves the view mode alone, which the next check confirms.
    QVERIFY(!window->spaceKey(true));
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    QVERIFY(!window->okToHover());
    window->quickLook()->closeQuicklook();
    QVERIFY(window->spaceEnabled());
    // The same press is accepted once the quick look is closed, and switches the view to the
    // original for as long as the key is down.
    QVERIFY(window->spaceKey(true));
    QCOMPARE(window->viewMode(), int(VxMainWindow::OriginalView));
    window->spaceKey(false);
}

// Makes the QApplication and runs the slots. As the Q_OBJECT class is defined in a .cpp file, its
// moc output has to be included after it.
QTEST_MAIN(TestWindowPresets)
#include "tst_window_presets.moc"
