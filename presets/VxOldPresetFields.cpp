/*
 * Carries old flat preset attributes into a piParam record, and such a record into named groups of
 * text values. One table drives both steps: read finds an attribute by its short code or long name
 * and parses it by the table's Reading, while convert goes by the record field's own kind. The
 * record is the only link between the two, and neither keeps state.
 */
#include "presets/VxOldPresetFields.h"

#include "app/VxRecordField.h"
#include "engine/VXValueText.h"

#include <cmath>

namespace {

// How the attribute's text is parsed. It does not decide how convert writes the value out again.
enum class Reading {
    Integer,   // decimal integer text
    Truncated, // any number, truncated toward zero
    Number     // any finite number
};

// One field under its two attribute names; param is the key that leads to the matching
// VxRecordField.
struct OldField {
    const char *code;
    const char *longName;
    const char *param; // the record field's parameter name
    Reading reading;
};

// In the order the files list them. "Constrast" is how those files spell it.
const OldField kFields[] = {
    {"OMD", "Output_Mode", "Mode", Reading::Integer},
    {"SCS", "Colorspace", "Colorspace", Reading::Truncated},
    {"FCSZ", "Facetra_Size", "Facetra Size", Reading::Number},
    {"FTBT", "Feature_Boost", "Feature Boost", Reading::Number},
    {"DTK", "Details_Strength", "Details Strength", Reading::Number},
    {"DTBT", "Details_Boost", "Details Boost", Reading::Number},
    {"DTLG", "Details_Size", "Details Size", Reading::Number},
    {"DTSM", "Remove_Small", "Remove Small", Reading::Number},
    {"DTTH", "Remove_Weak", "Remove Weak", Reading::Number},
    {"LB", "Brightness", "Brightness", Reading::Number},
    {"LK", "Constrast", "Contrast", Reading::Number},
    {"SAT", "Saturation", "Saturation", Reading::Number},
    {"STBT", "Saturation_Boost", "Saturation Boost", Reading::Number},
    {"DMD", "Edge_Type", "Edge Type", Reading::Integer},
    {"DINV", "Inverse_Edge_Color", "Inverse Color", Reading::Integer},
    {"DK", "Edge_Strength", "Edge Strength", Reading::Number},
    {"DFCT", "Facetra_Edge", "Facetra Edge", Reading::Number},
    {"DT", "Reduce_Weak", "Reduce Weak", Reading::Number},
    {"DS", "Reduce_Small", "Reduce Small", Reading::Number},
    {"EFTN", "Fatten_Edge", "Fatten Edge", Reading::Number},
};

// The stage switches the conversion turns on, one per converted group.
const char *const kSwitches[][2] = {
    {"1Facetra Mode", "Use Mode"},
    {"2Facetra", "Use Facetra"},
    {"3Adjust", "Use Adjust"},
    {"4Edges", "Use Edges"},
};

// The result of find is dereferenced at once, so a param added to the table must name an existing
// record field.
const VxRecordField &fieldOf(const OldField &old)
{
    return *VxRecordField::find(QLatin1String(old.param));
}

double finiteNumber(const QStringRef &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Old files store a choice as its index times 1000; anything else is the first choice.
QString choiceText(const VxRecordField &field, int stored)
{
    // 3000 gives index 3, while 1500 is no multiple of 1000 and gives 0. A negative or too large
    // index, such as -2 from -2000, falls back to 0 on the next line, and an empty choice list
    // yields an empty string.
    const int index = stored % 1000 == 0 ? stored / 1000 : 0;
    return field.choices.value(index >= 0 && index < field.choices.size() ? index : 0);
}

} // namespace

void VxOldPresetFields::read(const QXmlStreamAttributes &attributes, Naming naming, piParam *record)
{
    for (const OldField &old : kFields) {
        // A missing attribute yields empty text, which fails to parse and so overwrites the field
        // with 0.
        const QStringRef text = attributes.value(QLatin1String(naming == ShortCodes ? old.code : old.longName));
        const VxRecordField &field = fieldOf(old);
        switch (old.reading) {
        case Reading::Integer: {
            bool ok = false;
            // Text with a fraction fails here, so "2.5" is stored as 0, whereas a Truncated field
            // turns "2.7" into 2.
            const int value = text.toInt(&ok, 10);
            field.setInteger(record, ok ? value : 0);
            break;
        }
        case Reading::Truncated:
            field.setInteger(record, VXValueText::truncated(finiteNumber(text)));
            break;
        case Reading::Number:
            field.setNumber(record, finiteNumber(text));
            break;
        }
    }
}

QMap<QString, QMap<QString, QString>> VxOldPresetFields::convert(const piParam &record)
{
    QMap<QString, QMap<QString, QString>> groups;
    // operator[] creates the group on first use, so the four groups exist before a field is added.
    for (const auto &stage : kSwitches)
        groups[QLatin1String(stage[0])].insert(QLatin1String(stage[1]), QStringLiteral("1"));
    for (const OldField &old : kFields) {
        const VxRecordField &field = fieldOf(old);
        QString text;
        switch (field.kind) {
        case VxRecordField::Choice:
            text = choiceText(field, field.integer(record));
            break;
        case VxRecordField::Number:
            // Six significant digits: 0.1234567 becomes "0.123457", and 1234567 becomes
            // "1.23457e+06".
            text = QString::number(field.number(record), 'g', 6);
            break;
        default:
            text = QString::number(field.integer(record));
            break;
        }
        groups[field.groupKey].insert(field.name, text);
    }
    return groups;
}
