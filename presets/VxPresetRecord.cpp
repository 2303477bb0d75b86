/*
 * Converts a preset to a database row and back, and its values to raw bytes. The two directions do
 * not mirror each other: fromPreset() joins two keyword members into one column, while
 * fillPreset() puts that text into one member, sets a fixed category and derives from the author
 * whether the preset is the user's.
 */
#include "presets/VxPresetRecord.h"

#include "app/VxWindowDelegate.h"
#include "presets/PresetItem.h"

#include <QColor>
#include <QMap>

namespace {

const QString kBuiltInAuthor = QStringLiteral("Orvane Works");

} // namespace

VXDBModuleEffect VxPresetRecord::fromPreset(PresetItem *item, const QString &workflow)
{
    VXDBModuleEffect row;
    row.effectID = item->getPUID();
    row.creatorName = item->m_author;
    row.name = item->m_name;
    row.description = item->m_description;
    row.xml = item->m_xml;
    row.avgrating = float(item->m_myRating);
    row.keywords = item->m_goodFor + QLatin1Char(' ') + item->m_alsoGoodFor;
    row.category = item->m_category;
    row.genre = item->m_collection;
    row.forAppName = workflow;
    row.locale = item->m_locale;
    row.fileName = item->m_filePath;
    row.lumVariance = item->m_lumVariance;
    row.colorVariance = item->m_colorVariance;
    row.colorModel = item->m_colorModel;
    // Without colours the row leaves here, and its colour fields stay as VXDBModuleEffect sets
    // them up.
    if (item->m_colors.isEmpty())
        return row;
    // The heaviest two colours; one missing stays black.
    const QMap<float, QColor> weighted = item->weightedColors();
    QColor first(0, 0, 0);
    QColor second(0, 0, 0);
    // A QMap is sorted by key, so stepping back from the end meets the largest weight first:
    // weights 0.2, 0.5 and 0.3 give the colour of 0.5, then that of 0.3. Each step first checks
    // that an entry is left.
    auto entry = weighted.constEnd();
    if (entry != weighted.constBegin())
        first = (--entry).value();
    if (entry != weighted.constBegin())
        second = (--entry).value();
    row.dominantColorR1 = first.red();
    row.dominantColorG1 = first.green();
    row.dominantColorB1 = first.blue();
    row.dominantColorR2 = second.red();
    row.dominantColorG2 = second.green();
    row.dominantColorB2 = second.blue();
    row.colorPalette = item->m_colorPalette;
    row.colorWeights = item->m_colorWeights;
    return row;
}

void VxPresetRecord::fillPreset(PresetItem *item, const VXDBModuleEffect &row, VxPresetOwner *owner, int tileIndex)
{
    item->m_mainWindow = owner;
    item->m_tileIndex = tileIndex;
    item->m_collection = row.genre;
    item->m_name = row.name;
    item->m_listName = row.name;
    // The comparison is exact, so an empty author also counts as the user's.
    item->m_userPreset = row.creatorName != kBuiltInAuthor;
    // The fraction is dropped: 3.7 becomes 3.
    item->m_myRating = int(row.avgrating);
    item->m_sharedRating = int(row.avgrating);
    item->m_xml = row.xml;
    item->setColors(row.colorPalette);
    item->m_colorWeights = row.colorWeights;
    item->m_category = QStringLiteral("MyOrvane");
    item->m_presetID = row.effectID;
    item->m_colorModel = row.colorModel;
    item->m_workflow = row.forAppName;
    item->m_locale = row.locale;
    item->m_filePath = row.fileName;
    item->m_description = row.description;
    item->m_goodFor = row.keywords;
    item->m_author = row.creatorName;
}

QByteArray VxPresetRecord::values(const PresetItem *item)
{
    // Starting from the defaults gives a value to parameters the group map does not mention.
    piParam record = VxWindowDelegate::Inst()->getDefaultParams();
    VxWindowDelegate::Inst()->setParamsFromPreset(item->m_groupMap, &record);
    // The bytes are copied, so they outlive the local record. They have its memory layout, so a
    // reader must use the same piParam.
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}
