// Making, removing and renaming collections: folders under the presets root.
#include "presets/VxPresets.h"

#include "app/VxMessageIcon.h"
#include "app/VxWindowDelegate.h"
#include "presetdb/VXDBModule.h"
#include "presets/VxPresetNameCheck.h"
#include "presets/VxPresetsHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>

namespace {

// Characters no collection name may hold, beside those of VxPresetNameCheck.
const QString kRefusedCharacters = QStringLiteral("/?<>\\:*|\"^");

} // namespace

// Blocks until the box is closed and returns the button pressed, which is how doRemoveCollection
// tells Yes from any other answer.
int VxPresets::message(const QString &text, QMessageBox::StandardButtons buttons, const QString &informative)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, buttons);
    box.setIconPixmap(VxMessageIcon::pixmap());
    box.setInformativeText(informative);
    return box.exec();
}

// The checks run in order and the first problem found is returned: with "Lo/Fi" the slash ends it
// before the shared name rules or the existing names are looked at. Nothing here tests for an
// empty name itself, so callers do that separately.
QString VxPresets::collectionNameProblem(const QString &name) const
{
    for (const QChar c : kRefusedCharacters) {
        if (name.contains(c))
            return tr("<p>The collection name contains illegal character for collection name. \n"
                      "Please enter another name without using the following characters: / ? \\ : * | \u201d ^");
    }
    const QString problem = VxPresetNameCheck::problem(name, VxPresetNameCheck::CollectionName);
    if (!problem.isEmpty())
        return problem;
    // An exact, case-sensitive match. During a rename the old name is still listed, so confirming
    // it unchanged is refused here too.
    if (m_collectionNames.contains(name))
        return tr("<p>The Collection name you entered already exists. Please use another name.");
    return QString();
}

QString VxPresets::collectionFolder(const QString &name) const
{
    return QDir(m_presetsRoot).filePath(name);
}

bool VxPresets::addCollection(const QString &name)
{
    // The mkdir comes last because it is the only test that changes the disk: a refused name never
    // reaches it. It also fails when the folder already exists, which catches one that is on disk
    // but not in the list.
    if (name.isEmpty() || !collectionNameProblem(name).isEmpty() || !QDir(m_presetsRoot).mkdir(name))
        return false;
    m_collectionNames.append(name);
    m_collectionList->addItem(name);
    return true;
}

QString VxPresets::askCollectionName(const QString &title, const QString &label, const QString &preset)
{
    for (;;) {
        bool ok = false;
        if (m_host)
            m_host->setSpaceEnabled(false);
        const QString name = QInputDialog::getText(this, title, label, QLineEdit::Normal, preset, &ok);
        // Restored straight after the dialog, ahead of every return and of the problem message, so
        // no path leaves it switched off.
        if (m_host)
            m_host->setSpaceEnabled(true);
        if (!ok || name.isEmpty())
            return QString();
        const QString problem = collectionNameProblem(name);
        if (problem.isEmpty())
            return name;
        message(problem);
    }
}

void VxPresets::doAddNewCollection()
{
    const QString name = askCollectionName(tr("Create a New Collection"), tr("Collection Name:"), tr("Untitled"));
    if (name.isEmpty())
        return;
    if (!addCollection(name)) {
        message(tr("<p>The collection \"%1\" could not be made.").arg(name));
        return;
    }
    m_collectionList->setCurrentRow(m_collectionList->count() - 1);
}

void VxPresets::doRemoveCollection()
{
    QListWidgetItem *row = m_collectionList->currentItem();
    if (!row)
        return;
    const QString name = row->text();
    // A name that could reach outside its own folder is never removed.
    if (!VxPresetNameCheck::problem(name, VxPresetNameCheck::CollectionName).isEmpty() || name.isEmpty())
        return;
    if (VxWindowDelegate::Inst()->isBuiltInCollection(name)) {
        message(tr("<p>This is a built-in collection, it cannot be deleted."));
        return;
    }
    // Only a real folder right under the presets root: a link could lead
    // the removal anywhere.
    const QFileInfo info(collectionFolder(name));
    // Both sides are resolved before comparing, so a presets root that is itself reached through a
    // link still matches. With a root of /data/presets, the collection "Film" must resolve to a
    // folder whose parent is exactly /data/presets.
    if (info.isSymLink() || !info.isDir()
        || QFileInfo(info.canonicalFilePath()).path() != QFileInfo(m_presetsRoot).canonicalFilePath())
        return;
    QDir folder(info.filePath());
    // Listed once and used for both the question and the deletion, so only files present before
    // the user answered are removed. An empty list skips the question.
    const QStringList presets = folder.entryList({QStringLiteral("*.vxp")}, QDir::Files);
    if (!presets.isEmpty()
        && message(tr("Remove Collection"), QMessageBox::Yes | QMessageBox::No,
                   tr("This collection contains presets, and they will also be deleted.\nDo you want to continue?"))
               != QMessageBox::Yes)
        return;
    database()->removeAllRecordsFor(name);
    doClear();
    // Only the collection's own presets go; anything else keeps the folder.
    for (const QString &file : presets)
        folder.remove(file);
    QDir(m_presetsRoot).rmdir(name);
    m_collectionNames.removeOne(name);
    // takeItem gives up the list's ownership, so the row must be deleted here; the pointer is dead
    // afterwards.
    delete m_collectionList->takeItem(m_collectionList->row(row));
}

void VxPresets::doRenameCollection()
{
    QListWidgetItem *row = m_collectionList->currentItem();
    if (!row)
        return;
    const QString oldName = row->text();
    if (VxWindowDelegate::Inst()->isBuiltInCollection(oldName)) {
        message(tr("<p>This is a built-in collection, it cannot be renamed."));
        return;
    }
    const QString newName = askCollectionName(tr("Rename Collection"), tr("New Collection Name:"), oldName);
    if (newName.isEmpty())
        return;
    // The folder is renamed first, so a failure leaves the names, the database and the list as
    // they were.
    if (!QDir(m_presetsRoot).rename(oldName, newName)) {
        message(tr("<p>The collection \"%1\" could not be renamed.").arg(oldName));
        return;
    }
    m_collectionNames[m_collectionNames.indexOf(oldName)] = newName;
    // The rows of the old name go: the folder is recorded afresh, paths and
    // all, the next time it is shown.
    database()->removeAllRecordsFor(oldName);
    row->setText(newName);
    doClear();
    // Changing a row's text does not change the selection, so the new name is made current and
    // loaded explicitly. This follows the removal of the old rows and the clearing of the old
    // tiles.
    m_currentCollection = newName;
    loadPresetsOfCollection(newName, m_workflow);
}
