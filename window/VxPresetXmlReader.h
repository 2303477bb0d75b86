#pragma once

#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>

class QXmlStreamReader;

// Reads the preset document a host exchanges for a run without a window into
// group name -> parameter name -> value text. Only the first plug-in element
// with a major version of 2 or more counts; malformed text ends the reading
// where the stream stops, keeping the groups read so far.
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
