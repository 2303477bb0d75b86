#pragma once

#include <QString>
#include <QXmlStreamReader>

class PresetItem;
class VxPresetOwner;

// Reads preset files of every format version into new records. One reader
// may read several files in turn; after each, currentPreset() names the last
// preset the file held, which the caller then owns.
class PresetReader {
public:
    // The product name is the beginning of the plug-in element's name. The
    // owner decides whether a refusal may show a box; without one, or
    // while the owner shows no window, it goes to the standard error stream.
    explicit PresetReader(const QString &productName, VxPresetOwner *owner = nullptr);

    // The number of presets read: 0 when the file is refused. A file that is
    // missing, too large, not well formed, of a version this program does not
    // know, or that names a preset or collection outside the presets folder,
    // is refused whole, with a line on the standard error stream.
    int readFile(const QString &path);

    // The last preset of the last file read; null when that file gave none.
    PresetItem *currentPreset() const { return m_currentPreset; }
    // Why the last file gave no preset, for the user; empty when it gave
    // one, or when the refusal was told already (an unknown format version).
    QString problem() const { return m_problem; }

    // The refusal of an unknown format version, for a box and as one plain line.
    static QString incompatibleFormatText();
    static QString incompatibleFormatLine();

private:
    int readOrvanePresetElement(const QString &path, int major, int minor);
    void readOrvanePresetParamElements(PresetItem *item);
    void readAndConvertPresetParamElement(PresetItem *item);
    void refuseFormat(const QString &path);
    // Writes the error line and keeps the first fault as the problem.
    void refuse(const char *prefix, const QString &path, const QString &error);
    // Replaces the kept preset; false (and nothing kept) when its names are refused.
    bool keep(PresetItem *item, const QString &path);

    QXmlStreamReader m_reader;
    QString m_productName;
    VxPresetOwner *m_owner;
    PresetItem *m_currentPreset = nullptr;
    QString m_problem;
};
