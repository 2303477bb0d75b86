#include "window/VxPresetXmlReader.h"

#include <QXmlStreamReader>

void VxPresetXmlReader::readPreset(const QString &text)
{
    QXmlStreamReader reader(text);
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name().startsWith(QLatin1String("OrvaneFacetra"))) {
            const QString version = reader.attributes().value(QLatin1String("Version")).toString();
            const int major = !version.isEmpty() && version.at(0).isDigit() ? version.at(0).digitValue() : 0;
            if (major <= 0)
                return;
            readPresetElement(reader, major, 0);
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
    if (reader.isEndElement())
        return;
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("Parameters")) {
            readParameters(reader.attributes());
            reader.readNext();
        }
        reader.readNext();
        if (reader.isEndElement())
            return;
    }
}

void VxPresetXmlReader::readParameters(const QXmlStreamAttributes &attributes)
{
    const QString groupKey = QStringLiteral("PARAM_GROUP");
    QMap<QString, QString> parameters;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString();
        if (name == groupKey)
            continue;
        parameters.insert(QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')), attribute.value().toString());
    }
    m_map.insert(attributes.value(groupKey).toString(), parameters);
}
