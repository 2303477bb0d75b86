/*
 * Applies its tests in order and returns the first objection; only collection names are also
 * compared with the view names.
 */
#include "presets/VxPresetNameCheck.h"

QString VxPresetNameCheck::problem(const QString &name, Kind kind)
{
    if (name.isEmpty())
        return QString();
    // The empty test above has to come first, since both at() calls need a character.
    if (name.at(0).isSpace() || name.at(name.size() - 1).isSpace())
        return tr("A name cannot begin or end with a blank.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return tr("\".\" and \"..\" cannot be used as a name.");
    // With a "/" the name would lead into another folder; a NUL would end the path early in system
    // calls.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return tr("A name cannot contain \"/\".");
    if (kind == CollectionName) {
        // Case is ignored, so "favorites" is refused too.
        for (const QString &view : reservedViewNames()) {
            if (name.compare(view, Qt::CaseInsensitive) == 0)
                return tr("\"%1\" is the name of a view of the presets panel.").arg(view);
        }
    }
    return QString();
}

const QStringList &VxPresetNameCheck::reservedViewNames()
{
    static const QStringList names = {QStringLiteral("Collection"), QStringLiteral("Favorites"),
                                      QStringLiteral("Snapshots"), QStringLiteral("Applied")};
    return names;
}
