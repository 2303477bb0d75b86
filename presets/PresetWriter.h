#pragma once

#include <QString>
#include <QXmlStreamWriter>

class PresetItem;

// Writes one preset as a file of the current format. The file is replaced
// whole or not at all: a failed write leaves the earlier file as it was.
class PresetWriter {
public:
    // False, with a line on the standard error stream, when the file could not
    // be written. Gives the item its id when it has none yet.
    bool writeXmlFile(const QString &path, PresetItem *item);

    // The element a preset is written as: its name with blanks as "_", or
    // "Preset" when that is no XML name (the name itself is kept in "NAME").
    static QString presetElementName(const QString &name);

private:
    void writeOrvanePluginElement(PresetItem *item);

    QXmlStreamWriter m_writer;
};
