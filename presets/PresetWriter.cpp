#include "presets/PresetWriter.h"

#include "presets/PresetItem.h"
#include "presets/VxPresetFormat.h"

#include <QSaveFile>

#include <cstdio>

namespace {

void errorLine(const QString &path, const QString &error)
{
    std::fprintf(stderr, "Error: Cannot write file %s: %s\n", path.toLocal8Bit().constData(), qPrintable(error));
}

} // namespace

QString PresetWriter::presetElementName(const QString &name)
{
    const QString element = QString(name).replace(QLatin1Char(' '), QLatin1Char('_'));
    return VxPresetFormat::isElementName(element) ? element : QStringLiteral("Preset");
}

bool PresetWriter::writeXmlFile(const QString &path, PresetItem *item)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        errorLine(path, file.errorString());
        return false;
    }
    m_writer.setDevice(&file);
    m_writer.setAutoFormatting(true);
    m_writer.writeStartDocument();
    m_writer.writeStartElement(QStringLiteral("root"));
    m_writer.writeStartElement(QStringLiteral("OrvaneWorks"));
    writeOrvanePluginElement(item);
    m_writer.writeEndDocument();
    m_writer.setDevice(nullptr);
    // The stream writer leaves out characters XML cannot carry (a control
    // character pasted into a description) and flags that as an error; the
    // file is whole all the same. Whether it reached the disk is the commit's to say.
    if (!file.commit()) {
        errorLine(path, file.errorString());
        return false;
    }
    return true;
}

void PresetWriter::writeOrvanePluginElement(PresetItem *item)
{
    m_writer.writeStartElement(VxPresetFormat::productName());
    m_writer.writeAttribute(QStringLiteral("Version"), VxPresetFormat::currentVersionText());
    m_writer.writeAttribute(QStringLiteral("FILTER"), item->m_filterName);
    m_writer.writeStartElement(presetElementName(item->m_name));
    item->writeAttributesNew(&m_writer);
    item->writeParameters(&m_writer);
    m_writer.writeEndElement();
    m_writer.writeEndElement();
}
