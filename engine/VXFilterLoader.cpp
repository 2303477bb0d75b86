/*
 * Walks the filters folder and its subfolders, has the module evaluate each script, and registers
 * those that succeed and declare a name. It also holds the text scrambling routine, which uses
 * none of that state.
 */
#include "engine/VXFilterLoader.h"

#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"

#include <QDirIterator>

namespace {
// Below 0x80 so ASCII stays ASCII; printable text stays printable and never turns into NUL.
const char kScrambleKey = 0x1f;
const QChar kReplacement(0xFFFD);
} // namespace

VXFilterLoader::VXFilterLoader(VXFiltersAndEffectsModule *module) : QObject(nullptr), m_module(module) {}

void VXFilterLoader::loadValidFilters()
{
    QDirIterator entries(m_module->filtersDir(), QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo file = entries.fileInfo();
        if (!file.isFile() || file.fileName().isEmpty() || file.suffix() != QLatin1String("js"))
            continue;
        if (m_module->evaluateFilter(file) != VXStatusSuccess)
            continue;
        // Name and priority are read back from the module, so evaluateFilter() has to come first.
        // A later script with the same name replaces the earlier one in both maps, which keeps
        // their keys identical.
        const QString name = m_module->filterName();
        if (name.isEmpty())
            continue;
        m_filters.insert(name, file);
        m_priorities.insert(name, m_module->priority());
    }
}

QString VXFilterLoader::encryptDecrypt(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar unit : text) {
        // A unit above 0xFF becomes one replacement character: the length is kept, the original
        // character is lost.
        if (unit.unicode() > 0xFF) {
            result.append(kReplacement);
            continue;
        }
        const int byte = static_cast<signed char>(unit.unicode() & 0xFF);
        const int key = static_cast<signed char>(kScrambleKey);
        // For example 'A', 0x41, becomes 0x5e, and 0x5e gives 0x41 again.
        result.append(QChar(static_cast<ushort>((byte ^ key) & 0xFFFF)));
    }
    return result;
}
