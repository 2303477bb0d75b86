/*
 * Walks an XML text to the first element whose name starts with the product name, checks its
 * version and collects the parameter groups found after it into the map. An unknown version is
 * reported and ends the reading before any group of this text is stored.
 */
#include "window/VxPresetXmlReader.h"

#include "presets/PresetReader.h"
#include "presets/VxPresetFormat.h"

#include <QXmlStreamReader>

#include <cstdio>

void VxPresetXmlReader::readPreset(const QString &text)
{
    QXmlStreamReader reader(text);
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name().startsWith(VxPresetFormat::productName())) {
            const VxPresetFormat::Version version =
                VxPresetFormat::parseVersion(reader.attributes().value(QLatin1String("Version")).toString());
            if (!version.known()) {
                // This run has no window: the refusal goes to the standard error stream.
                std::fprintf(stderr, "Error: Cannot import the exchanged preset: %s\n",
                             qPrintable(PresetReader::incompatibleFormatLine()));
                return;
            }
            // This call reads on to the end of the stream, so the loop ends after it and a second
            // plug-in element is never matched here.
            readPresetElement(reader, version.major, version.minor);
        } else {
            reader.readNext();
        }
    }
}

int VxPresetXmlReader::readPresetElement(QXmlStreamReader &reader, int majorVersion, int)
{
    int count = 0;
    for (;;) {
        reader.readNext();
        // The stream also counts as ended after a parse error, so malformed text cannot keep this
        // loop running.
        if (reader.atEnd())
            break;
        if (!reader.isStartElement())
            continue;
        if (majorVersion >= 2)
            readPresetElements(reader);
        ++count;
    }
    return count;
}

void VxPresetXmlReader::readPresetElements(QXmlStreamReader &reader)
{
    VxPresetFormat::readParameterElements(reader, false,
                                          [this](const QXmlStreamAttributes &a) { readParameters(a); });
}

void VxPresetXmlReader::readParameters(const QXmlStreamAttributes &attributes)
{
    QString groupKey;
    const QMap<QString, QString> parameters = VxPresetFormat::readGroup(attributes, &groupKey);
    // A group key that occurs again replaces the earlier group as a whole; their parameters are
    // not merged.
    m_map.insert(groupKey, parameters);
}
