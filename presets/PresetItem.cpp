/*
 * Carries a preset between its XML file, the save dialog, the palette colours and the thumbnail
 * cache. Current files are read as attributes plus one map of value texts per group. Older ones
 * first fill the flat record, which is then converted into the same kind of map. Writing takes
 * another path: it uses the parameter groups handed in by the caller, not the texts that were
 * read. Device colours and new renderings need the owner window, and without one those steps are
 * left out.
 */
#include "presets/PresetItem.h"

#include "engine/VXFilterParamGroup.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxOldPresetFields.h"
#include "presets/VxPresetFormat.h"
#include "presets/VxPresetOwner.h"
#include "presets/VxSavePresetDialog.h"

#include <QHash>
#include <QLocale>
#include <QPixmap>
#include <QStringList>
#include <QTime>
#include <QXmlStreamWriter>

#include <cstring>
#include <memory>

namespace {

const QString kWorkflow = QStringLiteral("OrvaneFacetra");

// A decimal integer attribute; missing or anything else reads `otherwise`.
int integerAttribute(const QXmlStreamAttributes &attributes, const QString &name, int otherwise = 0)
{
    bool ok = false;
    const int value = attributes.value(name).toInt(&ok, 10);
    return ok ? value : otherwise;
}

QString textAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    return attributes.value(name).toString();
}

// Blanks around the number are allowed; an empty or unreadable text gives 0.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

PresetItem::PresetItem()
    : m_workflow(kWorkflow)
    , m_locale(QLocale::system().name())
{
    std::memset(&m_params, 0, sizeof m_params);
}

void PresetItem::setParams(const piParam *params)
{
    if (params)
        std::memcpy(&m_params, params, sizeof m_params);
}

// Bytes after a full record are ignored.
void PresetItem::setParams(const QByteArray &params)
{
    if (params.size() >= int(sizeof m_params))
        std::memcpy(&m_params, params.constData(), sizeof m_params);
}

// Only the pointers are kept, so the groups must still exist when writeParameters() runs.
void PresetItem::setParamsMap(const QMap<QString, VXFilterParamGroup *> &groups)
{
    m_paramGroups = groups;
}

int PresetItem::getPUID()
{
    if (m_presetID != NoId)
        return m_presetID;
    // The time of day is part of the text, so hashing the same preset later would give another id;
    // the first result has to be kept. The seeds are fixed numbers, and the cast to int means that
    // an id can be negative.
    const QString text = m_name + m_author + m_description + m_creationDate
                         + QTime::currentTime().toString(Qt::TextDate) + kWorkflow + m_collection
                         + QLocale::system().name();
    m_presetID = int(qHash(text, 0));
    // The one value that means "none yet" would be made again on every call.
    if (m_presetID == NoId)
        m_presetID = int(qHash(text, 1));
    return m_presetID;
}

QString PresetItem::userPresetsUrl()
{
    return QStringLiteral("https://www.orvaneworks.com/presets/users/");
}

void PresetItem::setDataFromDlg(const VxSavePresetDialog *dialog)
{
    m_author = dialog->m_author.simplified();
    m_authorID = dialog->m_authorID;
    // Without an author id the earlier page address stays. With the id "abc" the address ends in
    // "abc/".
    if (!m_authorID.isEmpty())
        m_webURL = userPresetsUrl() + m_authorID + QLatin1Char('/');
    m_description = dialog->m_description;
    m_goodFor = dialog->m_keywords;
    m_alsoGoodFor = dialog->m_alsoGoodFor;
}

void PresetItem::setColors(const QString &palette)
{
    // The text is stored even when the colours below are not rebuilt, so m_colorPalette can be
    // newer than m_colors.
    m_colorPalette = palette.trimmed();
    const QStringList parts = m_colorPalette.split(QStringLiteral("  "));
    if (parts.size() != 5 || !m_mainWindow)
        return;
    m_colors.clear();
    for (const QString &part : parts) {
        const QStringList pieces = part.trimmed().split(QLatin1Char(','));
        unsigned char rgb[3] = {0, 0, 0};
        // A part with fewer than three pieces reads 0 for the missing ones.
        for (int i = 0; i < 3 && i < pieces.size(); ++i)
            rgb[i] = static_cast<unsigned char>(decimalOrZero(pieces.at(i)) & 0xff);
        // The conversion works on blue, green, red, alpha, so the order is turned round here and
        // back again below. "12,200,7" goes in as 7, 200, 12, 255.
        const unsigned char source[4] = {rgb[2], rgb[1], rgb[0], 255};
        unsigned char destination[4] = {0, 0, 0, 0};
        m_mainWindow->prophotoToDeviceOrSRGB(source, destination);
        m_colors.append(QColor(destination[2], destination[1], destination[0], 255));
    }
}

// Weights and colours are paired by position, so both have to come from the same palette. The map
// then sorts by weight, which undoes the palette's own order. A weight that is not a number counts
// as 0.
QMap<float, QColor> PresetItem::weightedColors() const
{
    QMap<float, QColor> weighted;
    const QStringList parts = m_colorWeights.trimmed().split(QLatin1Char(' '));
    // Weights beyond the last colour have nothing to weigh.
    for (int i = 0; i < parts.size() && i < m_colors.size(); ++i) {
        bool ok = false;
        const float weight = parts.at(i).toFloat(&ok);
        weighted.insert(ok ? weight : 0.0f, m_colors.at(i));
    }
    return weighted;
}

QPixmap *PresetItem::getThumbPixmap(int side)
{
    VXPreviewCache *cache = VXPreviewCache::instance();
    // A cached picture is returned without the owner window, which is needed only to render a new
    // one.
    if (cache->previewExists(m_presetID, side))
        return cache->getPreview(m_presetID, side);
    if (!m_mainWindow)
        return nullptr;
    return keepThumbnail(m_mainWindow->procPresetThumbView(this), side);
}

// This makes a QPixmap, which belongs to the GUI thread. Work on another thread can stop at
// thumbnailSized() and pass its image on to here.
QPixmap *PresetItem::keepThumbnail(const QImage &image, int side)
{
    if (image.isNull() || !m_mainWindow)
        return nullptr;
    const auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(thumbnailSized(image, side)));
    return VXPreviewCache::instance()->insert(m_presetID, side, pixmap.get());
}

// Works on QImage alone and touches no member. An image of 1200 by 800 with side 150 comes back as
// 150 by 100.
QImage PresetItem::thumbnailSized(const QImage &image, int side)
{
    // Renders are opaque: in an opaque format the window shows them without
    // looking for transparent pixels first.
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Each field listed here is overwritten, also when its attribute is missing: texts become empty,
// including the workflow and locale set by the constructor, and numbers become 0 except for the
// id.
void PresetItem::readAttributes(const QXmlStreamAttributes &attributes)
{
    m_name = textAttribute(attributes, QStringLiteral("NAME"));
    m_author = textAttribute(attributes, QStringLiteral("AUTHOR"));
    m_authorID = textAttribute(attributes, QStringLiteral("AuthorID"));
    m_webURL = textAttribute(attributes, QStringLiteral("WEBURL"));
    m_description = textAttribute(attributes, QStringLiteral("DESCRIPTION"));
    m_seqNum = integerAttribute(attributes, QStringLiteral("SEQNUM"));
    // Any number other than 0 marks a user preset; a missing or unreadable one does not.
    m_userPreset = integerAttribute(attributes, QStringLiteral("Mod")) != 0;
    m_thumbURL = textAttribute(attributes, QStringLiteral("THUMBURL"));
    m_creationDate = textAttribute(attributes, QStringLiteral("CreationDate"));
    m_goodFor = textAttribute(attributes, QStringLiteral("GoodFor"));
    m_myRating = integerAttribute(attributes, QStringLiteral("MyRating"));
    m_sharedRating = integerAttribute(attributes, QStringLiteral("SharedRating"));
    m_category = textAttribute(attributes, QStringLiteral("CATEGORY"));
    m_workflow = textAttribute(attributes, QStringLiteral("WORKFLOW"));
    m_collection = textAttribute(attributes, QStringLiteral("COLLECTION"));
    m_locale = textAttribute(attributes, QStringLiteral("LOCALE"));
    // A file without an id gets one when it is first asked for, not the
    // shared 0 that would make every such preset the same cache entry.
    m_presetID = integerAttribute(attributes, QStringLiteral("PUID"), NoId);
}

void PresetItem::readParametersNew(const QXmlStreamAttributes &attributes)
{
    QString groupKey;
    const QMap<QString, QString> group = VxPresetFormat::readGroup(attributes, &groupKey);
    // A second element with the same group key replaces the first as a whole; their values are not
    // merged.
    m_groupMap.insert(groupKey, group);
}

// The writer accepts attributes only straight after a start element, so the caller opens the
// element first and writes the parameter groups afterwards. The method is not const because asking
// for the id may create it.
void PresetItem::writeAttributesNew(QXmlStreamWriter *writer)
{
    writer->writeAttribute(QStringLiteral("NAME"), m_name);
    writer->writeAttribute(QStringLiteral("AUTHOR"), m_author);
    writer->writeAttribute(QStringLiteral("AuthorID"), m_authorID);
    writer->writeAttribute(QStringLiteral("WEBURL"), m_webURL);
    writer->writeAttribute(QStringLiteral("DESCRIPTION"), m_description);
    writer->writeAttribute(QStringLiteral("SEQNUM"), QString::number(m_seqNum));
    // This and some other values are fixed rather than taken from the item: a written preset reads
    // back as a user preset with no thumbnail address, and with this program's workflow and the
    // current system locale.
    writer->writeAttribute(QStringLiteral("Mod"), QStringLiteral("1"));
    writer->writeAttribute(QStringLiteral("THUMBURL"), QString());
    writer->writeAttribute(QStringLiteral("CreationDate"), m_creationDate);
    writer->writeAttribute(QStringLiteral("GoodFor"), m_goodFor);
    writer->writeAttribute(QStringLiteral("AlsoGoodFor"), m_alsoGoodFor);
    writer->writeAttribute(QStringLiteral("MyRating"), QString::number(m_myRating));
    writer->writeAttribute(QStringLiteral("SharedRating"), QString::number(m_sharedRating));
    writer->writeAttribute(QStringLiteral("CATEGORY"), m_category);
    writer->writeAttribute(QStringLiteral("WORKFLOW"), kWorkflow);
    writer->writeAttribute(QStringLiteral("COLLECTION"), m_collection);
    writer->writeAttribute(QStringLiteral("LOCALE"), QLocale::system().name());
    writer->writeAttribute(QStringLiteral("PUID"), QString::number(getPUID()));
}

// Groups come out sorted by key, as the map holds them. A null group, or one whose savePreset is
// off, is left out of the file.
void PresetItem::writeParameters(QXmlStreamWriter *writer) const
{
    for (auto group = m_paramGroups.constBegin(); group != m_paramGroups.constEnd(); ++group) {
        if (group.value() && group.value()->savePreset)
            writeParameterGroup(writer, group.key(), group.value());
    }
}

void PresetItem::writeParameterGroup(QXmlStreamWriter *writer, const QString &groupKey,
                                     const VXFilterParamGroup *group) const
{
    writer->writeStartElement(VxPresetFormat::parametersElement());
    writer->writeAttribute(VxPresetFormat::groupAttribute(), groupKey);
    // An XML attribute name cannot contain a blank, so "Film Grain" is written as Film_Grain. The
    // replacement is made on a copy, and the parameter keeps its name.
    for (const VXFilterParamDetails &param : group->params)
        writer->writeAttribute(QString(param.name).replace(QLatin1Char(' '), QLatin1Char('_')),
                               VxPresetFormat::valueText(param));
    writer->writeEndElement();
}

// Reads just these three fields and the short-code values. The name, id and other fields stay as
// they were, so the caller has to fill them if they are needed.
void PresetItem::readAttributesOld(const QXmlStreamAttributes &attributes)
{
    m_author = textAttribute(attributes, QStringLiteral("AUTHOR"));
    m_description = textAttribute(attributes, QStringLiteral("DESCRIPTION"));
    m_userPreset = integerAttribute(attributes, QStringLiteral("Mod")) != 0;
    VxOldPresetFields::read(attributes, VxOldPresetFields::ShortCodes, &m_params);
}

// Fills the same record as readAttributesOld(), but looks the values up by their long names.
void PresetItem::readParameters(const QXmlStreamAttributes &attributes)
{
    VxOldPresetFields::read(attributes, VxOldPresetFields::LongNames, &m_params);
}

// Has to run after the old-format reads, because it converts the record as it stands at that
// moment. Run earlier on a new item, it would convert the zeros set by the constructor, and values
// read afterwards would not reach the groups.
void PresetItem::readAndConvertParameters()
{
    const GroupMap groups = VxOldPresetFields::convert(m_params);
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group)
        m_groupMap.insert(group.key(), group.value());
}
