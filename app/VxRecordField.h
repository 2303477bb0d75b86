#pragma once

#include "handover/piParam.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>

// One field of the flat parameter record, known by the parameter name and the
// group key under which the main effect's parameter groups hold it. The table
// of all fields lets the product profile move values both ways without a
// second list of names.
struct VxRecordField {
    enum Kind {
        Choice,      // int32 index into choices
        StageSwitch, // int32 0/1, switches a processing stage
        Switch,      // int32 0/1, any other switch
        Level,       // int32 tone level
        Number,      // double, as the panel holds it
        Text,        // 100 bytes of Latin-1, NUL-terminated
        Center,      // text "POS(x, y)"
        Color        // text "RGB(r, g, b)"
    };

    QString groupKey;
    QString name;
    Kind kind;
    std::size_t offset;
    QStringList choices;
    // Choice pushes its first text before the record's own, so the widget is
    // reset even when the record's index names nothing.
    bool pushFirstChoice = false;

    int32_t integer(const piParam &record) const;
    void setInteger(piParam *record, int32_t value) const;
    double number(const piParam &record) const;
    void setNumber(piParam *record, double value) const;
    // Latin-1 up to the NUL, never beyond the field's 100 bytes.
    QString text(const piParam &record) const;
    // Latin-1, cut to 99 characters, always NUL-terminated.
    void setText(piParam *record, const QString &value) const;

    // Every field, in the order the record is pushed into the module.
    static const QVector<VxRecordField> &all();
    // The field of that parameter name (exact, case-sensitive); null when none.
    static const VxRecordField *find(const QString &name);
    // The key of the main effect's eighth group, the quad-tone stage.
    static QString toneGroupKey();
};
