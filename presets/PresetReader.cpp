/*
 * Reads a preset file as a stream of XML and turns the elements it finds into PresetItem records,
 * the last of which stays in m_currentPreset. readFile() looks for the element whose name begins
 * with the product name, checks its version and hands over to readOrvanePresetElement(), which
 * picks the way of reading for that version and passes each record to keep(). They share m_reader,
 * so each goes on from where the one before left the stream. Faults go through refuse() to stderr
 * and into m_problem; an unknown version goes through refuseFormat() instead and leaves m_problem
 * empty.
 */
#include "presets/PresetReader.h"

#include "app/VxMessageIcon.h"
#include "presets/PresetItem.h"
#include "presets/VxPresetFormat.h"
#include "presets/VxPresetNameCheck.h"
#include "presets/VxPresetOwner.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

void errorLine(const char *prefix, const QString &path, const QString &error)
{
    std::fprintf(stderr, "%s%s: %s\n", prefix, path.toLocal8Bit().constData(), qPrintable(error));
}

} // namespace

// The two outputs differ: stderr gets the whole prefix and path, m_problem the bare file name.
// "Error: Cannot read file " with "in/a.xml" is kept as "Cannot read file a.xml: " and the error.
void PresetReader::refuse(const char *prefix, const QString &path, const QString &error)
{
    errorLine(prefix, path, error);
    // The first fault is the one to tell; the line without its "Error: ".
    if (m_problem.isEmpty())
        m_problem = QString::fromLatin1(prefix).remove(QStringLiteral("Error: ")) + QFileInfo(path).fileName()
                    + QStringLiteral(": ") + error;
}

PresetReader::PresetReader(const QString &productName, VxPresetOwner *owner)
    : m_productName(productName)
    , m_owner(owner)
{
}

QString PresetReader::incompatibleFormatText()
{
    return QCoreApplication::translate("QObject",
                                       "<p>Cannot import preset. \nThe preset format is not compatible with the plug-in.");
}

// Turns "<p>Cannot import preset. \nThe preset" into "Cannot import preset. The preset". The blank
// before the line break is matched too, so that one blank remains and not two.
QString PresetReader::incompatibleFormatLine()
{
    return incompatibleFormatText().remove(QStringLiteral("<p>")).replace(QStringLiteral(" \n"), QStringLiteral(" "));
}

int PresetReader::readFile(const QString &path)
{
    // A failed read must not leave the preset of an earlier file for the caller to apply.
    m_currentPreset = nullptr;
    // Must be emptied for each file, because refuse() keeps what is already there and would go on
    // telling the fault of an earlier file.
    m_problem.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        refuse("Error: Cannot read file ", path, file.errorString());
        return 0;
    }
    // A file of exactly MaxFileBytes still passes. The check comes before the reader sees the
    // file, so nothing of a larger one is parsed.
    if (file.size() > VxPresetFormat::MaxFileBytes) {
        refuse("Error: Cannot read file ", path,
               QStringLiteral("larger than %1 bytes, not a preset").arg(VxPresetFormat::MaxFileBytes));
        return 0;
    }
    m_reader.setDevice(&file);
    m_reader.readNext();
    int count = 0;
    while (!m_reader.atEnd()) {
        if (m_reader.isStartElement() && m_reader.name().startsWith(m_productName)) {
            const VxPresetFormat::Version version =
                VxPresetFormat::parseVersion(m_reader.attributes().value(QLatin1String("Version")).toString());
            if (!version.known()) {
                // The reader outlives this call but the file is a local object, so it is detached
                // before the return.
                m_reader.setDevice(nullptr);
                refuseFormat(path);
                return 0;
            }
            // This reads on to the end of the stream, not just to the end of the element, so the
            // loop ends after it and the version found here holds for the rest of the file.
            count += readOrvanePresetElement(path, version.major, version.minor);
        } else {
            m_reader.readNext();
        }
    }
    // Asked before the device is taken away, since setDevice() resets the reader and its error
    // with it.
    const bool parsed = !m_reader.hasError();
    if (!parsed)
        refuse("Error: Failed to parse file ", path, m_reader.errorString());
    m_reader.setDevice(nullptr);
    if (file.error() != QFileDevice::NoError)
        refuse("Error: Cannot read file ", path, file.errorString());
    // A preset refused by keep() gives a count of 0 as well, but then m_problem already holds the
    // reason and stays.
    if (parsed && count == 0 && m_problem.isEmpty())
        m_problem = QFileInfo(path).fileName() + QStringLiteral(": ")
                    + QCoreApplication::translate("QObject", "the file holds no preset");
    // What came before the fault may be cut short itself: none of it is used.
    if (!parsed || count == 0) {
        delete m_currentPreset;
        m_currentPreset = nullptr;
        return 0;
    }
    return count;
}

// Starts on the product element and steps inside it. From version 4 on parameters are read as they
// are, versions 2 and 3 are converted while reading, and older ones carry the name in the element
// itself: "Oil_Painting" becomes "Oil Painting".
int PresetReader::readOrvanePresetElement(const QString &path, int major, int minor)
{
    m_reader.readNext();
    int count = 0;
    while (!m_reader.atEnd()) {
        if (m_reader.isStartElement()) {
            auto item = std::make_unique<PresetItem>();
            if (major >= 4) {
                item->readAttributes(m_reader.attributes());
                item->m_listName = item->m_name;
                readOrvanePresetParamElements(item.get());
            } else if (major >= 2) {
                item->readAttributes(m_reader.attributes());
                item->m_listName = item->m_name;
                readAndConvertPresetParamElement(item.get());
            } else {
                item->m_name = m_reader.name().toString().replace(QLatin1Char('_'), QLatin1Char(' '));
                item->m_listName = item->m_name;
                item->readAttributesOld(m_reader.attributes());
                item->readAndConvertParameters();
            }
            item->m_majorVersion = major;
            item->m_minorVersion = minor;
            item->m_filePath = path;
            // release() hands the record to keep(), which either stores or deletes it, so it must
            // not be touched here afterwards.
            if (!keep(item.release(), path)) {
                // The rest of the file is not read once one of its presets is refused.
                while (!m_reader.atEnd())
                    m_reader.readNext();
                return 0;
            }
            ++count;
        }
        m_reader.readNext();
    }
    return count;
}

void PresetReader::readOrvanePresetParamElements(PresetItem *item)
{
    VxPresetFormat::readParameterElements(m_reader, false,
                                          [item](const QXmlStreamAttributes &a) { item->readParametersNew(a); });
}

void PresetReader::readAndConvertPresetParamElement(PresetItem *item)
{
    // The conversion runs inside the callback, right after the attributes it works on have been
    // read into the item.
    VxPresetFormat::readParameterElements(m_reader, true, [item](const QXmlStreamAttributes &a) {
        item->readParameters(a);
        item->readAndConvertParameters();
    });
}

// Takes ownership of the item in both outcomes. The earlier preset is dropped before the names are
// checked, so a refusal leaves nothing for the caller.
bool PresetReader::keep(PresetItem *item, const QString &path)
{
    // Only the last preset of a file reaches the caller; earlier ones go here.
    delete m_currentPreset;
    // Without this a refusal would leave a dangling pointer, which readFile() would delete a
    // second time.
    m_currentPreset = nullptr;
    QString problem = VxPresetNameCheck::problem(item->m_name, VxPresetNameCheck::PresetName);
    if (problem.isEmpty())
        problem = VxPresetNameCheck::problem(item->m_collection, VxPresetNameCheck::CollectionName);
    if (!problem.isEmpty()) {
        refuse("Error: Refused preset in file ", path, problem);
        delete item;
        return false;
    }
    m_currentPreset = item;
    return true;
}

void PresetReader::refuseFormat(const QString &path)
{
    // The cast fails when there is no application object or just a QCoreApplication, which cannot
    // show widgets.
    if (!m_owner || !m_owner->showsWindow() || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Nobody could close a box: the refusal goes where a run without a window reports.
        errorLine("Error: Cannot import preset ", path, incompatibleFormatLine());
        return;
    }
    QMessageBox box;
    box.setIconPixmap(VxMessageIcon::pixmap());
    box.setText(incompatibleFormatText());
    box.exec();
}
