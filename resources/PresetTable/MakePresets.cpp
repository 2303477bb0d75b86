// facetra-make-presets TABLE BUILD_DIR PRESETS_FOLDER
// Writes one preset file per row of the built-in presets' table, through the
// main effect's parameter groups and the program's own preset writer, into
// PRESETS_FOLDER/<collection>/. Preset files of those folders that the table
// no longer holds are removed. Run by hand after the table changes; the
// written files are kept in the repository beside the table.
#include "app/VxWindowDelegate.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "presets/PresetItem.h"
#include "presets/PresetWriter.h"
#include "presets/VxPresetTable.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The same preset always gets the same id, so rewriting an unchanged table
// gives files that the database and the caches know already.
int stableId(const VxPresetTable::Entry &entry)
{
    const int id = int(qHash(entry.collection + QLatin1Char('/') + entry.name, 0x46616365u) & 0x7fffffff);
    return id == PresetItem::NoId ? 1 : id;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TABLE BUILD_DIR PRESETS_FOLDER\n", argv[0]);
        return 2;
    }
    VxPresetTable table;
    if (!table.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(table.error()));
        return 1;
    }
    const QString build = QString::fromLocal8Bit(argv[2]);
    const QString root = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir scratch;
    VXFiltersAndEffectsModule module(nullptr, build + QStringLiteral("/Resources/Filters"),
                                     build + QStringLiteral("/bin"), scratch.filePath(QStringLiteral("Masks")),
                                     scratch.filePath(QStringLiteral("Grain")), nullptr);
    const QString filter = QStringLiteral("Facetra");
    if (module.setupFilter(module.getFilterMap().value(filter)) != 1) {
        std::fprintf(stderr, "cannot set up the effect %s from %s\n", qPrintable(filter), qPrintable(build));
        return 1;
    }

    QSet<QString> written;
    int failures = 0;
    for (const VxPresetTable::Entry &entry : table.entries()) {
        const QString folder = root + QLatin1Char('/') + entry.collection;
        QDir().mkpath(folder);
        VxWindowDelegate::Inst()->updateFEWithParams(&module, entry.params);
        const QMap<QString, VXFilterParamGroup *> groups = module.uiGroupsSnapshot();
        PresetItem item;
        item.m_name = entry.name;
        item.m_listName = entry.name;
        item.m_author = table.author();
        item.m_description = entry.description;
        item.m_goodFor = entry.keywords;
        item.m_category = entry.category;
        item.m_collection = entry.collection;
        item.m_creationDate = table.creationDate();
        item.m_filterName = filter;
        item.m_myRating = 1;
        item.m_sharedRating = 1;
        item.m_presetID = stableId(entry);
        item.setParams(&entry.params);
        item.setParamsMap(groups);
        const QString path = folder + QLatin1Char('/') + VxPresetTable::fileName(entry.name);
        if (PresetWriter().writeXmlFile(path, &item))
            written.insert(path);
        else
            ++failures;
        qDeleteAll(groups);
    }
    for (const QString &collection : table.collections()) {
        const QDir folder(root + QLatin1Char('/') + collection);
        for (const QString &name : folder.entryList({QStringLiteral("*.vxp")}, QDir::Files)) {
            if (!written.contains(folder.filePath(name)))
                QFile::remove(folder.filePath(name));
        }
    }
    std::printf("%d preset files written under %s\n", int(written.size()), qPrintable(root));
    return failures == 0 ? 0 : 1;
}
