#pragma once

#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>

class QXmlStreamReader;
struct VXFilterParamDetails;

// What the preset file reader, the writer and the window's reader of an
// exchanged preset have in common: names of the format, its version, the
// value texts of parameters and the walk over "Parameters" elements.
class VxPresetFormat {
public:
    // The plug-in element's name begins with this (case-sensitive).
    static const QString &productName();
    static const QString &parametersElement();
    static const QString &groupAttribute();

    // The version this program writes.
    enum { MajorVersion = 4, MinorVersion = 1, PatchVersion = 0 };
    static QString currentVersionText();

    struct Version {
        bool wellFormed = false;
        int major = 0;
        int minor = 0;
        // Versions 1 to 3 are read through conversion, 4 as it stands.
        bool known() const { return wellFormed && major >= 1 && major <= MajorVersion; }
    };
    // "N", "N.N" or "N.N.N", each part a whole decimal number.
    static Version parseVersion(const QString &text);

    // One "Parameters" element: its group key into `groupKey`, every other
    // attribute under its name with "_" read as a blank.
    static QMap<QString, QString> readGroup(const QXmlStreamAttributes &attributes, QString *groupKey);

    // The text a parameter is stored as; empty for a kind presets do not keep.
    static QString valueText(const VXFilterParamDetails &param);

    // Walks the children of the element the reader stands on, handing every
    // "Parameters" start tag's attributes to `read`. With `firstOnly` the walk
    // ends at the first element's end tag, else at the first end tag after a
    // child (normally the enclosing element's).
    static void readParameterElements(QXmlStreamReader &reader, bool firstOnly,
                                      const std::function<void(const QXmlStreamAttributes &)> &read);

    // Whether the text can stand as an XML element name.
    static bool isElementName(const QString &name);

    // Preset files are a few kilobytes; anything larger is not read.
    static const qint64 MaxFileBytes = 1024 * 1024;
};
