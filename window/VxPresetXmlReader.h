#pragma once

#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>

class QXmlStreamReader;

// Reads the preset document a host exchanges for a run without a window into
// group name -> parameter name -> value text. Only the first plug-in element
// counts, and only with a major version of 2 to 4; malformed text ends the
// reading where the stream stops, keeping the groups read so far. It shares
// the preset files' version rule and value texts.
class VxPresetXmlReader {
public:
    using PresetMap = QMap<QString, QMap<QString, QString>>;

    void readPreset(const QString &text);
    const PresetMap &presetMap() const { return m_map; }

private:
    int readPresetElement(QXmlStreamReader &reader, int majorVersion, int);
    void readPresetElements(QXmlStreamReader &reader);
    void readParameters(const QXmlStreamAttributes &attributes);

    PresetMap m_map;
};
