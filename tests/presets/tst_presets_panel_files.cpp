/*
 * Drives a VxPresets panel through its dialogs and checks what saving, editing, deleting,
 * importing and exporting leave in the files under the presets root, in the panel's database rows
 * and in its tiles. Before each test, init() builds a new temporary root with a copy of the
 * shipped Sketch collection and an empty Mine collection. A test puts any files of its own there
 * first, then calls start(), which loads a panel over that root. The panel's actions block in
 * modal windows, so the answers are queued in a ModalSteps before the action is called. Afterwards
 * the windows seen are compared in order, and files, rows and tiles have to agree with each other.
 */
#include "PresetFixture.h"
#include "ModalSteps.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresetInfoBox.h"
#include "presets/VxPresetPaths.h"
#include "presets/VxPresets.h"
#include "presets/VxSavePresetDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The presets panel's files: saving, editing and deleting presets, import
// and export, and the info box, over a presets root of its own.
class TestPresetsPanelFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once, then init() and cleanup() around each test function, and
    // around each row where a _data slot supplies rows.
    void initTestCase();
    void init();
    void cleanup();
    void pathsStayInsideTheRoot_data();
    void pathsStayInsideTheRoot();
    void saveWritesTheFileAndItsTile();
    void refusedNamesAskAgain_data();
    void refusedNamesAskAgain();
    void overwritingAsksFirst();
    void overwritingReplacesAnOtherFileOfTheName();
    void failedWriteKeepsTheOldPreset();
    void editRewritesTheFileWhereItLies();
    void editRefusesBuiltInPresets();
    void deleteFollowsTheFile_data();
    void deleteFollowsTheFile();
    void deletingSnapshotKeepsUserFiles();
    void importAddsOneTile();
    void importRefusals_data();
    void importRefusals();
    void exportCopiesTheFile();
    void infoBoxShowsKeywordsAsCategory();
    void histogramHandsTheFirstSelectedTile();

private:
    // Loads a panel opened on the given collection. Files added to the root after this call were
    // not there when the panel read it.
    std::unique_ptr<VxPresets> start(const QString &collection);
    // A user preset file of the given name in the collection, under an id of its own.
    QString addUserPreset(const QString &collection, const QString &file, const QString &name, int id);
    QString path(const QString &relative) const { return m_root->filePath(relative); }
    int rowsOf(VxPresets *panel, const QString &collection);
    VXPresetItemWidget *tileNamed(VxPresets *panel, const QString &name);

    // Replaced in init(); dropping the old QTemporaryDir removes its folder, so no test sees files
    // of the one before.
    std::unique_ptr<QTemporaryDir> m_root;
    // Stands in for the main window and records what the panel asks of it. Panels keep a pointer
    // to it, and as a member it outlives the panels, which are locals of the test functions.
    FakeHost m_host;
};

namespace {

const QString kWorkflow = QStringLiteral("OrvaneFacetra");
const QString kShipped = QStringLiteral(FACETRA_SOURCE_DIR "/resources/Presets");

// Fills the save dialog and presses OK, from the dialog's own event loop.
ModalSteps::Action fillSaveDialog(const QString &name, const QString &collection = QString(),
                                  const QString &description = QString())
{
    // Captures by copy, because the action runs later, when the arguments of fillSaveDialog() are
    // gone.
    return [=](QDialog *dialog) {
        auto *save = qobject_cast<VxSavePresetDialog *>(dialog);
        // Another kind of dialog is rejected, so that its event loop ends and the test can go on
        // to its checks.
        if (!save) {
            dialog->reject();
            return;
        }
        save->nameEdit()->setText(name);
        // A null description leaves the dialog's text alone, while an empty one that is not null
        // would clear it.
        if (!description.isNull())
            save->descriptionEdit()->setPlainText(description);
        // An empty collection keeps the one the dialog came up with. A name that matches no row
        // also changes nothing, so a misspelt collection saves into the preselected one.
        if (!collection.isEmpty()) {
            const QList<QListWidgetItem *> rows = save->collectionList()->findItems(collection, Qt::MatchExactly);
            if (!rows.isEmpty())
                save->collectionItemClicked(rows.first());
        }
        // Pressing the real button takes the dialog's own way of accepting, as a user's click
        // would.
        save->buttonBox()->button(QDialogButtonBox::Ok)->click();
    };
}

// Builds the entry that ModalSteps records for a message box. The lists are compared exactly, so
// the text has to include the box's markup.
QString box(const QString &text)
{
    return QStringLiteral("QMessageBox: ") + text;
}

} // namespace

void TestPresetsPanelFiles::initTestCase()
{
    // QSettings() finds its store by these two names. An application name used for this test alone
    // keeps the clear() in init() away from other settings of the organization.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4 panel files test"));
}

void TestPresetsPanelFiles::init()
{
    // Without this the LAST_USED_COLLECTION written by one test would still be there for the next.
    QSettings().clear();
    m_host = FakeHost();
    VXFilterParamGroup group;
    group.name = QStringLiteral("Adjust");
    // The parameter is inserted under "1Strength" but carries the name "Strength", and it is the
    // plain name that the save and edit tests look up in the preset read back.
    group.params.insert(QStringLiteral("1Strength"), param(QStringLiteral("Strength"), QStringLiteral("slider"), 0,
                                                           100, 42));
    m_host.groups.insert(QStringLiteral("1Adjust"), group);
    m_host.effectName = QStringLiteral("Sketch Effect");
    m_root = std::make_unique<QTemporaryDir>();
    // The shipped presets are copied, so that tests can try to overwrite, edit and delete them
    // without touching the source tree.
    const QDir from(kShipped + QStringLiteral("/Sketch"));
    // QFile::copy() does not create folders, so the collection folder has to exist before the
    // loop.
    QDir(m_root->path()).mkpath(QStringLiteral("Sketch"));
    for (const QString &file : from.entryList(QDir::Files))
        QFile::copy(from.filePath(file), path(QStringLiteral("Sketch/") + file));
    QDir(m_root->path()).mkpath(QStringLiteral("Mine"));
}

void TestPresetsPanelFiles::cleanup()
{
    // The preview cache is a single instance shared by the whole run. It is emptied here so that
    // no previews carry over; the test function's panel is already destroyed by then.
    VXPreviewCache::instance()->clearCache();
}

std::unique_ptr<VxPresets> TestPresetsPanelFiles::start(const QString &collection)
{
    // Written before the panel loads, since this setting decides which collection's tiles it opens
    // with.
    QSettings().setValue(QStringLiteral("LAST_USED_COLLECTION"), collection);
    auto panel = std::make_unique<VxPresets>();
    panel->setMainWindow(&m_host);
    panel->loadPresets(m_root->path(), kWorkflow);
    return panel;
}

QString TestPresetsPanelFiles::addUserPreset(const QString &collection, const QString &file, const QString &name,
                                              int id)
{
    // Takes the shipped Color Sketch as a template and rewrites its attributes, so the result
    // keeps the structure of a real preset. Each replace() changes every match in the text, and
    // the patterns are case sensitive.
    QString text = QString::fromUtf8(readAll(kShipped + QStringLiteral("/Sketch/Color_Sketch.vxp")));
    text.replace(QRegularExpression(QStringLiteral("PUID=\"[^\"]*\"")), QStringLiteral("PUID=\"%1\"").arg(id));
    // The name is escaped because it goes into an XML attribute: Soft <b>bold is written as Soft
    // &lt;b&gt;bold, and the reader gives the plain name back.
    text.replace(QRegularExpression(QStringLiteral("NAME=\"[^\"]*\"")), QStringLiteral("NAME=\"%1\"").arg(name.toHtmlEscaped()));
    text.replace(QRegularExpression(QStringLiteral("AUTHOR=\"[^\"]*\"")), QStringLiteral("AUTHOR=\"Me\""));
    // With the attributes set here the edit and delete tests see the file accepted as a user's
    // preset, while the Color Sketch it was made from is refused as predefined.
    text.replace(QRegularExpression(QStringLiteral("Mod=\"[^\"]*\"")), QStringLiteral("Mod=\"1\""));
    text.replace(QRegularExpression(QStringLiteral("GoodFor=\"[^\"]*\"")), QStringLiteral("GoodFor=\"soft warm\""));
    // File name and preset name are independent, which lets a test put the preset "My Look" into
    // from_a_friend.vxp. The collection folder must already exist.
    const QString to = path(collection + QLatin1Char('/') + file);
    writeFile(to, text.toUtf8());
    return to;
}

int TestPresetsPanelFiles::rowsOf(VxPresets *panel, const QString &collection)
{
    // The query returns objects that the caller has to delete. qDeleteAll() frees them but leaves
    // the vector's length alone, so size() is still right afterwards.
    const QVector<VXDBModuleEffect *> rows = panel->database()->getCachedEffects(GetByCollection, collection);
    qDeleteAll(rows);
    return rows.size();
}

VXPresetItemWidget *TestPresetsPanelFiles::tileNamed(VxPresets *panel, const QString &name)
{
    // Searches only the tiles on show, by exact name, and gives the first match or null. A preset
    // in a collection that is not open is not found.
    for (VXPresetItemWidget *tile : panel->tiles()) {
        if (tile->presetItem()->m_name == name)
            return tile;
    }
    return nullptr;
}

void TestPresetsPanelFiles::pathsStayInsideTheRoot_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("name");
    // An empty expectation means that the path is refused.
    QTest::addColumn<QString>("expected");
    // The space turns into an underscore and the extension is added: "My Look" in Mine gives
    // Mine/My_Look.vxp.
    QTest::newRow("plain") << "Mine" << "My Look" << "Mine/My_Look.vxp";
    QTest::newRow("name climbs") << "Mine" << "../../Escape" << "";
    QTest::newRow("name is a folder") << "Mine" << ".." << "";
    QTest::newRow("collection climbs") << ".." << "Look" << "";
    // A single dot names the root folder itself, which exists but is not a collection.
    QTest::newRow("collection is the root") << "." << "Look" << "";
    QTest::newRow("nested collection") << "Mine/deeper" << "Look" << "";
    QTest::newRow("missing collection") << "Nowhere" << "Look" << "";
}

void TestPresetsPanelFiles::pathsStayInsideTheRoot()
{
    QFETCH(QString, collection);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The nested folder really exists, so the "nested collection" row is refused for its nesting
    // and not because the folder is missing.
    QDir(m_root->path()).mkpath(QStringLiteral("Mine/deeper"));
    // An empty expectation must not go through path(), which would turn it into the root folder
    // instead of an empty string.
    QCOMPARE(VxPresetPaths::filePath(m_root->path(), collection, name),
             expected.isEmpty() ? QString() : path(expected));
}

void TestPresetsPanelFiles::saveWritesTheFileAndItsTile()
{
    auto panel = start(QStringLiteral("Mine"));
    QVERIFY(panel->tiles().isEmpty());
    ModalSteps steps;
    // The stray spaces are part of the check: the name is trimmed and inner runs shrink to one
    // space, so it is stored as "My Look" and the file becomes My_Look.vxp.
    steps.then(fillSaveDialog(QStringLiteral("  My   Look "), QString(), QStringLiteral("Soft lines")));
    panel->doSavePreset();
    QVERIFY(steps.allTaken());
    // One window only: a new name is saved without any question.
    QCOMPARE(steps.seen, QStringList{QStringLiteral("VxSavePresetDialog")});

    const QString file = path(QStringLiteral("Mine/My_Look.vxp"));
    PresetReader reader(kWorkflow);
    QCOMPARE(reader.readFile(file), 1);
    // The reader hands the item to its caller, so the unique_ptr has to free it.
    const std::unique_ptr<PresetItem> saved(reader.currentPreset());
    QCOMPARE(saved->m_name, QStringLiteral("My Look"));
    QCOMPARE(saved->m_description, QStringLiteral("Soft lines"));
    QVERIFY(saved->m_userPreset);
    QCOMPARE(saved->m_myRating, 1);
    QCOMPARE(saved->m_collection, QStringLiteral("Mine"));
    // The values are the window's groups as they were at the save.
    QVERIFY(saved->m_groupMap.value(QStringLiteral("1Adjust")).contains(QStringLiteral("Strength")));

    QCOMPARE(panel->tiles().size(), 1);
    // The tile must carry the id that was written to the file, or later actions on the tile and a
    // reload from disk would disagree about the preset.
    QCOMPARE(panel->tiles().first()->presetItem()->m_presetID, saved->m_presetID);
    QCOMPARE(panel->tiles().first()->presetItem()->m_tileIndex, 0);
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);
    // The switches have to come as a pair, false and then true; a save that ended on false would
    // leave the window switched off.
    QCOMPARE(m_host.spaceSwitches, (QVector<bool>{false, true}));
    // Both numbers are equal in the last report, so the progress has run to its end.
    QCOMPARE(m_host.progress.last(), qMakePair(4L, 4L));
    QVERIFY(!panel->isBusy());
}

void TestPresetsPanelFiles::refusedNamesAskAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("refusal");
    // Three spaces shrink to nothing, so this counts as an empty name.
    QTest::newRow("blank") << "   " << "Mine" << "<p>The preset name is empty. Please enter a preset name.";
    QTest::newRow("built-in") << "Color Sketch" << "Sketch"
                              << "<p>The preset name you entered is a predefined preset. Please use another name.";
    QTest::newRow("climbs out") << "../Escape" << "Mine"
                                << "<p>The preset cannot be saved under this name. Please use another name.";
}

void TestPresetsPanelFiles::refusedNamesAskAgain()
{
    QFETCH(QString, name);
    QFETCH(QString, collection);
    QFETCH(QString, refusal);
    auto panel = start(collection);
    const QByteArray builtIn = readAll(path(QStringLiteral("Sketch/Color_Sketch.vxp")));
    // From Mine, "../Escape" would land directly in the root, so the root's own entries are
    // compared before and after as well.
    const QStringList before = QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ModalSteps steps;
    // The refusal, then a fresh dialog, which is cancelled.
    steps.then(fillSaveDialog(name, collection)).click(QMessageBox::Ok);
    panel->doSavePreset();
    // Two queued steps meet three windows. The save asks again after each refusal, and the loop
    // ends only because the second dialog is cancelled.
    QCOMPARE(steps.seen, (QStringList{QStringLiteral("VxSavePresetDialog"), box(refusal),
                                      QStringLiteral("VxSavePresetDialog")}));
    QCOMPARE(readAll(path(QStringLiteral("Sketch/Color_Sketch.vxp"))), builtIn);
    QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(path(QStringLiteral("Mine"))).isEmpty());
    QVERIFY(!panel->isBusy());
}

void TestPresetsPanelFiles::overwritingAsksFirst()
{
    auto panel = start(QStringLiteral("Mine"));
    {
        // Each save gets a ModalSteps of its own, and the braces end it before the next one
        // begins, so that two never answer the same window.
        ModalSteps steps;
        steps.then(fillSaveDialog(QStringLiteral("My Look"), QString(), QStringLiteral("first")));
        panel->doSavePreset();
    }
    const QString file = path(QStringLiteral("Mine/My_Look.vxp"));
    const QByteArray first = readAll(file);
    // Read now, because the overwrite further down replaces the tile and its preset.
    const int firstId = panel->tiles().first()->presetItem()->m_presetID;
    {
        ModalSteps steps;
        steps.then(fillSaveDialog(QStringLiteral("My Look"), QString(), QStringLiteral("second")))
            .click(QMessageBox::No);
        panel->doSavePreset();
        QCOMPARE(steps.seen.last(), box(QStringLiteral("<p>The preset name already exists. Do you want to overwrite it?")));
    }
    // After No, the file must be the same byte for byte, not merely hold the old description.
    QCOMPARE(readAll(file), first);
    QCOMPARE(panel->tiles().size(), 1);
    {
        ModalSteps steps;
        steps.then(fillSaveDialog(QStringLiteral("My Look"), QString(), QStringLiteral("second")))
            .click(QMessageBox::Yes);
        panel->doSavePreset();
        QVERIFY(steps.allTaken());
    }
    QVERIFY(readAll(file).contains("second"));
    QCOMPARE(panel->tiles().size(), 1);
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);
    // An overwrite is a new preset under a new id, unlike an edit, which keeps the id.
    QVERIFY(panel->tiles().first()->presetItem()->m_presetID != firstId);
}

void TestPresetsPanelFiles::overwritingReplacesAnOtherFileOfTheName()
{
    // The existing preset is matched by its name, not by its file. The save writes My_Look.vxp and
    // must then remove from_a_friend.vxp, or two files would hold "My Look" and a reload would
    // show both.
    const QString imported = addUserPreset(QStringLiteral("Mine"), QStringLiteral("from_a_friend.vxp"),
                                           QStringLiteral("My Look"), 7101);
    auto panel = start(QStringLiteral("Mine"));
    QCOMPARE(panel->tiles().size(), 1);
    ModalSteps steps;
    steps.then(fillSaveDialog(QStringLiteral("My Look"))).click(QMessageBox::Yes);
    panel->doSavePreset();
    QVERIFY(steps.allTaken());
    QVERIFY(QFile::exists(path(QStringLiteral("Mine/My_Look.vxp"))));
    QVERIFY(!QFile::exists(imported));
    QCOMPARE(panel->tiles().size(), 1);
    QVERIFY(panel->tiles().first()->presetItem()->m_presetID != 7101);
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);
}

void TestPresetsPanelFiles::failedWriteKeepsTheOldPreset()
{
    // A name longer than the file system takes: the new file cannot be
    // written, and the preset of that name it would replace must stay.
    const QString name = QStringLiteral("A") + QString(299, QLatin1Char('a'));
    // The name has 300 characters, 304 with the extension, while common file systems allow 255.
    // The old preset can exist only because its file has the short name long.vxp.
    const QString old = addUserPreset(QStringLiteral("Mine"), QStringLiteral("long.vxp"), name, 7102);
    const QByteArray bytes = readAll(old);
    auto panel = start(QStringLiteral("Mine"));
    ModalSteps steps;
    steps
        .then([name](QDialog *dialog) {
            // QLineEdit cuts text to its maximum length, so the limit is raised to 300 first. A
            // shortened name would match no existing preset, and the overwrite question would not
            // come.
            qobject_cast<VxSavePresetDialog *>(dialog)->nameEdit()->setMaxLength(name.size());
            fillSaveDialog(name)(dialog);
        })
        .click(QMessageBox::Yes)
        .click(QMessageBox::Ok);
    panel->doSavePreset();
    QVERIFY(steps.allTaken());
    // The failure shows only after the user has agreed to overwrite, so the old file must not be
    // removed before the new one is written.
    QCOMPARE(steps.seen.last(), box(QStringLiteral("<h3>Save Preset Failed</h3><p>Failed to save the preset.")));
    QCOMPARE(readAll(old), bytes);
    // Also proves that the failed write leaves no partial or temporary file behind.
    QCOMPARE(QDir(path(QStringLiteral("Mine"))).entryList(QDir::Files), QStringList{QStringLiteral("long.vxp")});
    QCOMPARE(panel->tiles().size(), 1);
    QCOMPARE(panel->tiles().first()->presetItem()->m_presetID, 7102);
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);
}

void TestPresetsPanelFiles::editRewritesTheFileWhereItLies()
{
    const QString file = addUserPreset(QStringLiteral("Mine"), QStringLiteral("from_a_friend.vxp"),
                                       QStringLiteral("Soft"), 7103);
    auto panel = start(QStringLiteral("Mine"));
    // The panel's edit, delete and export work on the selected tile, so a test selects one before
    // calling them.
    panel->tiles().first()->setSelected();
    ModalSteps steps;
    steps.then([](QDialog *dialog) {
        auto *edit = qobject_cast<VxSavePresetDialog *>(dialog);
        QVERIFY(edit);
        QCOMPARE(edit->windowTitle(), QStringLiteral("Edit Preset"));
        // An edit cannot rename: the name field is locked, and the file can stay where it is.
        QVERIFY(!edit->nameEdit()->isEnabled());
        edit->descriptionEdit()->setPlainText(QStringLiteral("edited words"));
        edit->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    panel->doEditPreset();
    QVERIFY(steps.allTaken());
    // A save of "Soft" would have gone to Soft.vxp; an edit must write back to the file the preset
    // was read from.
    QCOMPARE(QDir(path(QStringLiteral("Mine"))).entryList(QDir::Files), QStringList{QStringLiteral("from_a_friend.vxp")});
    PresetReader reader(kWorkflow);
    QCOMPARE(reader.readFile(file), 1);
    const std::unique_ptr<PresetItem> edited(reader.currentPreset());
    QCOMPARE(edited->m_description, QStringLiteral("edited words"));
    QCOMPARE(edited->m_presetID, 7103);
    QVERIFY(edited->m_groupMap.value(QStringLiteral("1Adjust")).contains(QStringLiteral("Strength")));
    QCOMPARE(panel->tiles().size(), 1);
    QCOMPARE(panel->tiles().first()->presetItem()->m_description, QStringLiteral("edited words"));
    QCOMPARE(m_host.spaceSwitches, (QVector<bool>{false, true}));
}

void TestPresetsPanelFiles::editRefusesBuiltInPresets()
{
    auto panel = start(QStringLiteral("Sketch"));
    VXPresetItemWidget *tile = tileNamed(panel.get(), QStringLiteral("Color Sketch"));
    QVERIFY(tile);
    tile->setSelected();
    const QByteArray bytes = readAll(path(QStringLiteral("Sketch/Color_Sketch.vxp")));
    // No step is queued, since the refusal is the only window expected; the edit dialog must not
    // open at all.
    ModalSteps steps;
    panel->doEditPreset();
    QCOMPARE(steps.seen,
             QStringList{box(QStringLiteral("<h3>Edit Preset Failed</h3><p>You cannot change a predefined preset."))});
    QCOMPARE(readAll(path(QStringLiteral("Sketch/Color_Sketch.vxp"))), bytes);
}

void TestPresetsPanelFiles::deleteFollowsTheFile_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("gone");
    // The %1 is filled for each row; arg() returns a new string and leaves this pattern as it is.
    const QString ask = QStringLiteral("<p>Do you want to delete the preset \"%1\"?");
    QTest::newRow("user preset, yes") << "Mine" << "Soft" << int(QMessageBox::Yes) << QStringList{box(ask.arg("Soft"))}
                                      << true;
    QTest::newRow("user preset, no") << "Mine" << "Soft" << int(QMessageBox::No) << QStringList{box(ask.arg("Soft"))}
                                     << false;
    // A user's preset whose name holds "snapshot" is a preset like any other.
    QTest::newRow("named like a snapshot") << "Mine" << "My Snapshot" << int(QMessageBox::Yes)
                                           << QStringList{box(ask.arg("My Snapshot"))} << true;
    // Here the first window is already the refusal, so the answer is Ok rather than Yes or No.
    QTest::newRow("built-in") << "Sketch" << "Color Sketch" << int(QMessageBox::Ok)
                              << QStringList{box(QStringLiteral(
                                     "<h3>Delete Preset Failed</h3><p>You cannot delete a predefined preset."))}
                              << false;
}

void TestPresetsPanelFiles::deleteFollowsTheFile()
{
    QFETCH(QString, collection);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, gone);
    // The file is added for each row. In the built-in row it is a second "Color Sketch" in Mine,
    // and the tile found is still the shipped one, because the panel opens on Sketch.
    addUserPreset(QStringLiteral("Mine"), QString(name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".vxp", name,
                  7104);
    auto panel = start(collection);
    VXPresetItemWidget *tile = tileNamed(panel.get(), name);
    QVERIFY(tile);
    // Path and row count are taken before the delete, because the tile and its preset may be gone
    // after it.
    const QString file = tile->presetItem()->m_filePath;
    const int rows = rowsOf(panel.get(), collection);
    tile->setSelected();
    ModalSteps steps;
    steps.click(QMessageBox::StandardButton(answer));
    panel->doDeletePreset();
    QCOMPARE(steps.seen, boxes);
    QCOMPARE(QFile::exists(file), !gone);
    // Only one row may go, even where the collection holds more presets.
    QCOMPARE(rowsOf(panel.get(), collection), gone ? rows - 1 : rows);
    QCOMPARE(panel->tiles().size(), rowsOf(panel.get(), collection));
}

void TestPresetsPanelFiles::deletingSnapshotKeepsUserFiles()
{
    const QString file = addUserPreset(QStringLiteral("Mine"), QStringLiteral("Soft.vxp"), QStringLiteral("Soft"), 7105);
    auto panel = start(QStringLiteral("Mine"));
    panel->tiles().first()->setSelected();
    // Switches the panel to the Snapshots view, so the single tile counted below is the snapshot
    // and no longer "Soft".
    panel->addSnapshot();
    QCOMPARE(panel->shownViewName(), QStringLiteral("Snapshots"));
    QCOMPARE(panel->tiles().size(), 1);
    const int id = panel->tiles().first()->presetItem()->m_presetID;
    ModalSteps steps;
    // Nothing is selected again here, so the delete has to act on the snapshot. It asks no
    // question, and the preset file and its row in Mine must survive.
    panel->doDeletePreset();
    QVERIFY(steps.seen.isEmpty());
    QVERIFY(!VXPresetsCache::instance()->snapshotExists(id));
    QVERIFY(panel->tiles().isEmpty());
    QVERIFY(QFile::exists(file));
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);
}

void TestPresetsPanelFiles::importAddsOneTile()
{
    QTemporaryDir outside;
    const QString picked = outside.filePath(QStringLiteral("gift.vxp"));
    // The preset is built in Mine, copied out and then removed, so that the panel starts with an
    // empty collection and the import has to bring the file in.
    QFile::copy(addUserPreset(QStringLiteral("Mine"), QStringLiteral("gift.vxp"), QStringLiteral("Gift"), 7106), picked);
    QFile::remove(path(QStringLiteral("Mine/gift.vxp")));
    auto panel = start(QStringLiteral("Mine"));
    QVERIFY(panel->tiles().isEmpty());
    ModalSteps steps;
    steps.chooseFile(picked);
    panel->doImportPreset();
    QVERIFY(steps.allTaken());
    QCOMPARE(panel->tiles().size(), 1);
    QCOMPARE(panel->tiles().first()->presetItem()->m_name, QStringLiteral("Gift"));
    QCOMPARE(readAll(path(QStringLiteral("Mine/gift.vxp"))), readAll(picked));
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);
}

void TestPresetsPanelFiles::importRefusals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("refusal");
    const QString cannot = QStringLiteral("<p>Cannot import preset.<p>");
    // The panel has Sketch open, which already holds a file of this name.
    QTest::newRow("name taken") << "Sketch/Color_Sketch.vxp" << "<p>The preset file already exists.";
    QTest::newRow("not a preset") << "notes.vxp" << cannot + "Failed to parse file notes.vxp: Start tag expected.";
    QTest::newRow("cut short") << "cut.vxp" << cannot + "Failed to parse file cut.vxp: Premature end of document.";
    QTest::newRow("no preset in it") << "empty.vxp" << cannot + "empty.vxp: the file holds no preset";
    // The quotes come as &quot; because the reason is escaped before it goes into the box's
    // markup.
    QTest::newRow("name refused") << "Mine/slash.vxp"
                                  << cannot + "Refused preset in file slash.vxp: A name cannot contain &quot;/&quot;.";
    QTest::newRow("too large") << "big.vxp"
                               << cannot + "Cannot read file big.vxp: larger than 1048576 bytes, not a preset";
    // A byte copy under a file name that is still free, so the refusal has to come from the preset
    // inside and not from the name.
    QTest::newRow("preset already known") << "known.vxp" << "<p>This preset is already among your presets.";
}

void TestPresetsPanelFiles::importRefusals()
{
    QFETCH(QString, source);
    QFETCH(QString, refusal);
    writeFile(path(QStringLiteral("notes.vxp")), "not a preset at all");
    writeFile(path(QStringLiteral("empty.vxp")), "<?xml version=\"1.0\"?>\n<root><OrvaneWorks/></root>\n");
    // The first 400 bytes end in the middle of the document, so the parser runs out of text.
    writeFile(path(QStringLiteral("cut.vxp")), readAll(path(QStringLiteral("Sketch/Color_Sketch.vxp"))).left(400));
    // One byte over the limit: 1024 * 1024 + 1 is 1048577, against the 1048576 named in the
    // refusal.
    writeFile(path(QStringLiteral("big.vxp")), QByteArray(1024 * 1024 + 1, ' '));
    addUserPreset(QStringLiteral("Mine"), QStringLiteral("slash.vxp"), QStringLiteral("a/b"), 7120);
    QFile::copy(path(QStringLiteral("Sketch/Color_Sketch.vxp")), path(QStringLiteral("known.vxp")));
    auto panel = start(QStringLiteral("Sketch"));
    const int tiles = panel->tiles().size();
    const QStringList files = QDir(path(QStringLiteral("Sketch"))).entryList(QDir::Files);
    ModalSteps steps;
    steps.chooseFile(path(source));
    panel->doImportPreset();
    // The first window seen is the file chooser, which is skipped; exactly one refusal has to
    // follow.
    QCOMPARE(steps.seen.mid(1), QStringList{box(refusal)});
    QCOMPARE(QDir(path(QStringLiteral("Sketch"))).entryList(QDir::Files), files);
    QCOMPARE(panel->tiles().size(), tiles);
}

void TestPresetsPanelFiles::exportCopiesTheFile()
{
    auto panel = start(QStringLiteral("Sketch"));
    QTemporaryDir outside;
    // The chosen name has a space and no extension, and the export must use it exactly as given.
    const QString chosen = outside.filePath(QStringLiteral("shared copy"));
    VXPresetItemWidget *tile = tileNamed(panel.get(), QStringLiteral("Color Sketch"));
    tile->setSelected();
    {
        ModalSteps steps;
        steps.chooseFile(chosen);
        panel->doExportPreset();
        QVERIFY(steps.allTaken());
    }
    QCOMPARE(readAll(chosen), readAll(path(QStringLiteral("Sketch/Color_Sketch.vxp"))));

    // Onto its own file: nothing is written.
    const QString own = path(QStringLiteral("Sketch/Color_Sketch.vxp"));
    // The time is compared, not the content, because rewriting the file with its own bytes would
    // leave the content equal.
    const QDateTime modified = QFileInfo(own).lastModified();
    {
        ModalSteps steps;
        // Yes is queued in case the panel asks about overwriting. allTaken() is not checked, so
        // the test holds with or without that question.
        steps.chooseFile(own).click(QMessageBox::Yes);
        panel->doExportPreset();
    }
    QCOMPARE(QFileInfo(own).lastModified(), modified);
}

void TestPresetsPanelFiles::infoBoxShowsKeywordsAsCategory()
{
    // The name holds markup on purpose: the info box has to show the tag as plain characters.
    addUserPreset(QStringLiteral("Mine"), QStringLiteral("Soft.vxp"), QStringLiteral("Soft <b>bold"), 7107);
    auto panel = start(QStringLiteral("Mine"));
    QCOMPARE(panel->tiles().size(), 1);
    VxPresetInfoBox *info = panel->infoBox();
    QVERIFY(!info->isVisible());
    // A widget inside the panel counts as visible only once the panel itself is shown.
    panel->show();
    panel->tiles().first()->setSelected();
    panel->infoButton()->click();
    QVERIFY(info->isVisible());
    QCOMPARE(info->infoFrame()->size(), QSize(200, 200));
    QCOMPARE(info->nameText(), QStringLiteral("Soft <b>bold"));
    QCOMPARE(info->authorText(), QStringLiteral("Me"));
    QCOMPARE(info->categoryText(), panel->tiles().first()->presetItem()->m_goodFor);
    QVERIFY(info->categoryText().contains(QStringLiteral("soft warm")));
    // Clearing empties the texts but leaves the box open, which is why the next click on the
    // button hides it.
    panel->clearInfoBox();
    QVERIFY(info->nameText().isEmpty() && info->descriptionText().isEmpty());
    panel->infoButton()->click();
    QVERIFY(!info->isVisible());
}

void TestPresetsPanelFiles::histogramHandsTheFirstSelectedTile()
{
    auto panel = start(QStringLiteral("Sketch"));
    // The tiles at index 1 and 2 are used below, so at least three are needed.
    QVERIFY(panel->tiles().size() >= 3);
    // With no tile selected the host must be handed nothing.
    panel->clearHistogram();
    QVERIFY(m_host.histograms.isEmpty());
    PresetItem *second = panel->tiles().at(1)->presetItem();
    // The strings are set directly on the items, so that the entry recorded by the host tells
    // which tile it came from.
    second->m_xml = QStringLiteral("xml-1");
    second->m_colorModel = QStringLiteral("model-1");
    panel->tiles().at(2)->presetItem()->m_xml = QStringLiteral("xml-2");
    panel->tiles().at(1)->markSelected();
    panel->tiles().at(2)->markSelected();
    panel->clearHistogram();
    // Two tiles are marked but only one entry arrives, from the lower index, with its two strings
    // joined by a bar.
    QCOMPARE(m_host.histograms, QStringList{QStringLiteral("xml-1|model-1")});

    QString xml = QStringLiteral("kept");
    QString model = QStringLiteral("kept too");
    // No preset is found for this number, and both strings must then come back as they were passed
    // in.
    panel->getHistogram(123456, xml, model);
    QCOMPARE(xml, QStringLiteral("kept"));
    QCOMPARE(model, QStringLiteral("kept too"));
}

QTEST_MAIN(TestPresetsPanelFiles)
#include "tst_presets_panel_files.moc"
