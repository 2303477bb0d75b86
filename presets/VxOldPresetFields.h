#pragma once

#include "handover/piParam.h"

#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>

// The twenty record fields that preset files of versions 1 to 3 store flat,
// under short codes (version 1) or long names (versions 2 and 3), and their
// conversion into the groups of the current format.
class VxOldPresetFields {
public:
    enum Naming { ShortCodes, LongNames };

    // Writes every one of the twenty fields: a missing attribute, or one that
    // is not a number of the field's kind, writes 0.
    static void read(const QXmlStreamAttributes &attributes, Naming naming, piParam *record);
    // The four groups of the first stages, with their stage switches on.
    static QMap<QString, QMap<QString, QString>> convert(const piParam &record);
};
