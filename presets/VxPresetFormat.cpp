/*
 * Defines how preset files spell their names, versions and values, and reads their parameter
 * elements. readParameterElements walks the XML and hands the attributes to a callback, for which
 * readGroup can turn them into a map; valueText makes the text for the opposite direction. The
 * functions keep no state beyond constant strings and a compiled pattern.
 */
#include "presets/VxPresetFormat.h"

#include "engine/VXFilterParamDetails.h"
#include "engine/VXValueText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

const QString &VxPresetFormat::productName()
{
    static const QString name = QStringLiteral("OrvaneFacetra");
    return name;
}

const QString &VxPresetFormat::parametersElement()
{
    static const QString name = QStringLiteral("Parameters");
    return name;
}

const QString &VxPresetFormat::groupAttribute()
{
    static const QString name = QStringLiteral("PARAM_GROUP");
    return name;
}

QString VxPresetFormat::currentVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(PatchVersion);
}

VxPresetFormat::Version VxPresetFormat::parseVersion(const QString &text)
{
    // Nine digits at most keep every part inside an int.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})(?:\\.(\\d{1,9})(?:\\.\\d{1,9})?)?$"));
    // Text that does not match returns this untouched default. "7.2.1" gives major 7 and minor 2,
    // and the third part is only checked; "7" alone leaves the second capture empty, which
    // converts to 0.
    Version version;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return version;
    version.wellFormed = true;
    version.major = match.captured(1).toInt();
    version.minor = match.captured(2).toInt();
    return version;
}

QMap<QString, QString> VxPresetFormat::readGroup(const QXmlStreamAttributes &attributes, QString *groupKey)
{
    QMap<QString, QString> group;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString();
        if (name == groupAttribute())
            continue;
        // XML names cannot hold spaces, so files write "Facetra_Size" for "Facetra Size". An
        // underscore that belongs to the name cannot be told apart and becomes a space too.
        group.insert(QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')), attribute.value().toString());
    }
    *groupKey = attributes.value(groupAttribute()).toString();
    return group;
}

QString VxPresetFormat::valueText(const VXFilterParamDetails &param)
{
    // Thousandths turns 0.5 into "500", and Whole drops the fraction, so 2.9 gives "2". Color and
    // Center use min and max as parts of the value, not as limits.
    switch (param.kind.valueText()) {
    case VXParamKind::ValueText::Thousandths: {
        // Multiplied in single precision as the panel keeps the value.
        const float thousandths = param.value * 1000.0f;
        return QString::number(VXValueText::truncated(thousandths));
    }
    case VXParamKind::ValueText::Whole:
        return QString::number(VXValueText::truncated(param.value));
    case VXParamKind::ValueText::Choice:
        return param.choice;
    case VXParamKind::ValueText::Color:
        return VXValueText::colorText(param.min, param.max, param.value);
    case VXParamKind::ValueText::Center:
        return VXValueText::centerText(param.min, param.max);
    case VXParamKind::ValueText::None:
        break;
    }
    return QString();
}

void VxPresetFormat::readParameterElements(QXmlStreamReader &reader, bool firstOnly,
                                           const std::function<void(const QXmlStreamAttributes &)> &read)
{
    // Steps off the current tag, so that the element the reader stands on is not itself read. An
    // end tag straight after it means there is nothing inside.
    if (firstOnly)
        reader.readNext();
    if (reader.isEndElement())
        return;
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == parametersElement()) {
            read(reader.attributes());
            // Onto the element's end tag, so that the walk goes on past it.
            if (!firstOnly)
                reader.readNext();
        }
        // With firstOnly this reaches the end tag of the element just read and the walk stops.
        // Otherwise that tag has been passed already, and the next end tag, normally the enclosing
        // element's, stops it.
        reader.readNext();
        if (reader.isEndElement())
            return;
    }
}

bool VxPresetFormat::isElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Lets the XML parser judge the name. "a b='1'" parses as element a with an attribute, so its
    // qualified name differs from the text and it is refused.
    QXmlStreamReader probe(QLatin1Char('<') + name + QLatin1String("/>"));
    while (!probe.atEnd() && !probe.isStartElement())
        probe.readNext();
    if (!probe.isStartElement() || probe.qualifiedName() != name || !probe.attributes().isEmpty())
        return false;
    // Reads to the end, as an error may show only after the start tag.
    while (!probe.atEnd())
        probe.readNext();
    return !probe.hasError();
}
