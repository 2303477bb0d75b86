/*
 * Turns names into paths in two stages: filePath() refuses unsuitable names by their text, then
 * isInsideCollection() checks the result against the folders on disk. A collection's folder must
 * therefore exist before a path in it can be had.
 */
#include "presets/VxPresetPaths.h"

#include "presets/VxPresetNameCheck.h"

#include <QDir>
#include <QFileInfo>

QString VxPresetPaths::filePath(const QString &root, const QString &collection, const QString &name)
{
    if (root.isEmpty() || collection.isEmpty() || name.isEmpty()
        || !VxPresetNameCheck::problem(collection, VxPresetNameCheck::CollectionName).isEmpty()
        || !VxPresetNameCheck::problem(name, VxPresetNameCheck::PresetName).isEmpty())
        return QString();
    // Each blank becomes its own underscore: "Warm Sky" gives "Warm_Sky".
    const QString base = name.split(QLatin1Char(' ')).join(QLatin1Char('_'));
    if (base.contains(QLatin1Char('\\')))
        return QString();
    const QString path = QDir(root).filePath(collection + QLatin1Char('/') + base + QStringLiteral(".vxp"));
    return isInsideCollection(root, path) ? path : QString();
}

bool VxPresetPaths::isInsideCollection(const QString &root, const QString &path)
{
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QFileInfo file(path);
    // The folder must exist for its canonical path; the file need not.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (canonicalRoot.isEmpty() || folder.isEmpty() || file.fileName().isEmpty())
        return false;
    // A link is refused even when it leads to a regular file, because writing would change its
    // target.
    if (file.isSymLink() || (file.exists() && !file.isFile()))
        return false;
    // The folder's parent must be the root itself: for root /p, /p/A/x.vxp passes, while /p/x.vxp
    // and /p/A/B/x.vxp do not.
    return QFileInfo(folder).absolutePath() == canonicalRoot && folder != canonicalRoot;
}
