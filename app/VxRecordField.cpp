/*
 * Describes the flat parameter record as a table, so that a value can be found by name and copied
 * to or from its place in the record. makeTable builds the entries through field and choice, all()
 * keeps the single finished table, and find searches it. An entry's accessors then copy raw bytes
 * at its offset. They do not check the entry's kind, so a caller has to look at kind first and
 * pick the integer, number or text pair that fits.
 */
#include "app/VxRecordField.h"

#include <QByteArray>

#include <cstring>

namespace {

// The leading digit belongs to the key, so a lookup must use the whole string. No key here starts
// with 6. The keys are set up at program start, so another file's static initialiser must not be
// the first to call all(), or the table could be built with empty keys.
const QString kModeGroup = QStringLiteral("1Facetra Mode");
const QString kFacetraGroup = QStringLiteral("2Facetra");
const QString kAdjustGroup = QStringLiteral("3Adjust");
const QString kEdgesGroup = QStringLiteral("4Edges");
const QString kCurveGroup = QStringLiteral("5Curve Tool");
const QString kVignetteGroup = QStringLiteral("7Vignette");
// The main effect names its eighth group "Quad Tone", so that its stage
// switch "Use Quad Tone" is "Use " followed by the group's name like every other.
const QString kToneGroup = QStringLiteral("8Quad Tone");
const QString kTransparencyGroup = QStringLiteral("9Transparency");

// Leaves choices empty and pushFirstChoice false, which suits every kind except Choice.
VxRecordField field(const QString &group, const char *name, VxRecordField::Kind kind, std::size_t offset)
{
    VxRecordField f;
    f.groupKey = group;
    f.name = QString::fromLatin1(name);
    f.kind = kind;
    f.offset = offset;
    return f;
}

// The position of a text in choices is the number stored in the record, so inserting or reordering
// texts changes what existing records mean. For "Mode", the stored value 2 selects "Edges",
// because "Combined" is 0 and "Base" is 1.
VxRecordField choice(const QString &group, const char *name, std::size_t offset, const QStringList &choices,
                     bool pushFirstChoice)
{
    VxRecordField f = field(group, name, VxRecordField::Choice, offset);
    f.choices = choices;
    f.pushFirstChoice = pushFirstChoice;
    return f;
}

QVector<VxRecordField> makeTable()
{
    using F = VxRecordField;
    // The order of entries is the order in which values are pushed, so a new field has to go where
    // its push belongs. The stage switch is not always the last of its group: "Use Quad Tone"
    // comes before "Tone Strength". Each kind must match the type of the member named in offsetof,
    // since nothing later compares the two.
    return {
        choice(kModeGroup, "Mode", offsetof(piParam, mode),
               {QStringLiteral("Combined"), QStringLiteral("Base"), QStringLiteral("Edges"), QStringLiteral("Pencil"),
                QStringLiteral("Pastel"), QStringLiteral("Oil"), QStringLiteral("Watercolor")},
               false),
        choice(kFacetraGroup, "Colorspace", offsetof(piParam, colorspace),
               {QStringLiteral("RGB"), QStringLiteral("YCbCr")}, true),
        field(kFacetraGroup, "Facetra Size", F::Number, offsetof(piParam, facetraSize)),
        field(kFacetraGroup, "Feature Boost", F::Number, offsetof(piParam, featureBoost)),
        field(kFacetraGroup, "Details Strength", F::Number, offsetof(piParam, detailsStrength)),
        field(kFacetraGroup, "Details Boost", F::Number, offsetof(piParam, detailsBoost)),
        field(kFacetraGroup, "Details Size", F::Number, offsetof(piParam, detailsSize)),
        field(kFacetraGroup, "Remove Small", F::Number, offsetof(piParam, removeSmall)),
        field(kFacetraGroup, "Remove Weak", F::Number, offsetof(piParam, removeWeak)),
        field(kFacetraGroup, "Use Facetra", F::StageSwitch, offsetof(piParam, useFacetra)),
        field(kAdjustGroup, "Brightness", F::Number, offsetof(piParam, brightness)),
        field(kAdjustGroup, "Contrast", F::Number, offsetof(piParam, contrast)),
        field(kAdjustGroup, "Saturation", F::Number, offsetof(piParam, saturation)),
        field(kAdjustGroup, "Saturation Boost", F::Number, offsetof(piParam, saturationBoost)),
        field(kAdjustGroup, "Dynamics", F::Number, offsetof(piParam, dynamics)),
        field(kAdjustGroup, "Structure", F::Number, offsetof(piParam, structure)),
        field(kAdjustGroup, "Structure Boost", F::Number, offsetof(piParam, structureBoost)),
        field(kAdjustGroup, "Use Adjust", F::StageSwitch, offsetof(piParam, useAdjust)),
        choice(kEdgesGroup, "Edge Type", offsetof(piParam, edgeType),
               {QStringLiteral("Color Edge - Normal"), QStringLiteral("Color Edge - Fine"),
                QStringLiteral("Color Line - Normal"), QStringLiteral("Color Line - Fine"),
                QStringLiteral("Mono Edge - Normal"), QStringLiteral("Mono Edge - Fine"),
                QStringLiteral("Mono Line - Normal"), QStringLiteral("Mono Line - Fine")},
               true),
        field(kEdgesGroup, "Inverse Color", F::Switch, offsetof(piParam, inverseColor)),
        field(kEdgesGroup, "Edge Strength", F::Number, offsetof(piParam, edgeStrength)),
        field(kEdgesGroup, "Facetra Edge", F::Number, offsetof(piParam, facetraEdge)),
        field(kEdgesGroup, "Reduce Weak", F::Number, offsetof(piParam, reduceWeak)),
        field(kEdgesGroup, "Reduce Small", F::Number, offsetof(piParam, reduceSmall)),
        field(kEdgesGroup, "Fatten Edge", F::Number, offsetof(piParam, fattenEdge)),
        field(kEdgesGroup, "Use Edges", F::StageSwitch, offsetof(piParam, useEdges)),
        field(kCurveGroup, "Curves", F::Text, offsetof(piParam, curves)),
        field(kCurveGroup, "Control Points", F::Text, offsetof(piParam, controlPoints)),
        field(kCurveGroup, "Use Curve Tool", F::StageSwitch, offsetof(piParam, useCurveTool)),
        field(kVignetteGroup, "Center", F::Center, offsetof(piParam, center)),
        field(kVignetteGroup, "Vignette Strength", F::Number, offsetof(piParam, vignetteStrength)),
        field(kVignetteGroup, "Vignette Size", F::Number, offsetof(piParam, vignetteSize)),
        field(kVignetteGroup, "Vignette Transition", F::Number, offsetof(piParam, vignetteTransition)),
        field(kVignetteGroup, "Vignette Curvature", F::Number, offsetof(piParam, vignetteCurvature)),
        field(kVignetteGroup, "Use Vignette", F::StageSwitch, offsetof(piParam, useVignette)),
        field(kToneGroup, "Color 1", F::Color, offsetof(piParam, color1)),
        field(kToneGroup, "Color 1 Region", F::Level, offsetof(piParam, color1Region)),
        field(kToneGroup, "Color 2", F::Color, offsetof(piParam, color2)),
        field(kToneGroup, "Color 2 Region", F::Level, offsetof(piParam, color2Region)),
        field(kToneGroup, "Color 3", F::Color, offsetof(piParam, color3)),
        field(kToneGroup, "Color 3 Region", F::Level, offsetof(piParam, color3Region)),
        field(kToneGroup, "Color 4", F::Color, offsetof(piParam, color4)),
        field(kToneGroup, "Color 4 Region", F::Level, offsetof(piParam, color4Region)),
        field(kToneGroup, "Use Quad Tone", F::StageSwitch, offsetof(piParam, useQuadTone)),
        field(kToneGroup, "Tone Strength", F::Number, offsetof(piParam, toneStrength)),
        field(kTransparencyGroup, "Overall Transparency", F::Number, offsetof(piParam, overallTransparency)),
        field(kTransparencyGroup, "Use Transparency", F::StageSwitch, offsetof(piParam, useTransparency)),
    };
}

// Offsets count bytes, so the record is viewed as bytes before adding. Adding to a piParam pointer
// would step over whole records.
const unsigned char *bytesOf(const piParam &record, std::size_t offset)
{
    return reinterpret_cast<const unsigned char *>(&record) + offset;
}

unsigned char *bytesOf(piParam *record, std::size_t offset)
{
    return reinterpret_cast<unsigned char *>(record) + offset;
}

} // namespace

// For the Choice, StageSwitch, Switch and Level kinds, which are stored as int32. The value comes
// back as it is, with no check that a choice index lies within choices.
int32_t VxRecordField::integer(const piParam &record) const
{
    int32_t value;
    // Copying the bytes avoids reading through a cast pointer, which would depend on the alignment
    // and aliasing of the member.
    std::memcpy(&value, bytesOf(record, offset), sizeof value);
    return value;
}

// Overwrites exactly four bytes. Used on a Number field, it would replace half of the double and
// leave a meaningless value.
void VxRecordField::setInteger(piParam *record, int32_t value) const
{
    std::memcpy(bytesOf(record, offset), &value, sizeof value);
}

// Only for the Number kind. It reads eight bytes, so on an int32 field it would take in the
// neighbouring member too.
double VxRecordField::number(const piParam &record) const
{
    double value;
    std::memcpy(&value, bytesOf(record, offset), sizeof value);
    return value;
}

// Writes the double unchanged. Any limit on the range has to be applied by the caller.
void VxRecordField::setNumber(piParam *record, double value) const
{
    std::memcpy(bytesOf(record, offset), &value, sizeof value);
}

// Serves Text, Center and Color alike. The coordinates or colour parts stay inside the returned
// string, and parsing them is left to the caller.
QString VxRecordField::text(const piParam &record) const
{
    const char *bytes = reinterpret_cast<const char *>(bytesOf(record, offset));
    // The search stops at TextSize, so a field without a NUL yields all its bytes and the read
    // never runs into the next member. A field holding "RGB(1, 2, 3)" and then a NUL gives a
    // length of 12.
    const void *end = std::memchr(bytes, 0, piParam::TextSize);
    const int length = end ? int(static_cast<const char *>(end) - bytes) : int(piParam::TextSize);
    return QString::fromLatin1(bytes, length);
}

void VxRecordField::setText(piParam *record, const QString &value) const
{
    // The cast restores the array type, so that *field is an array of TextSize characters and not
    // a bare pointer that has lost its size.
    auto *field = reinterpret_cast<char(*)[piParam::TextSize]>(bytesOf(record, offset));
    // Characters outside Latin-1 cannot be kept by this conversion. The temporary byte array lives
    // until the call has finished, so its pointer is valid throughout.
    piParamSetText(*field, value.toLatin1().constData());
}

const QVector<VxRecordField> &VxRecordField::all()
{
    // Built on the first call and then kept until the program ends, so references and entry
    // pointers taken from it stay valid.
    static const QVector<VxRecordField> table = makeTable();
    return table;
}

const VxRecordField *VxRecordField::find(const QString &name)
{
    // A linear search in table order, so the first match would win if two entries shared a name.
    // The result points into the table and must not be deleted by the caller.
    for (const VxRecordField &f : all()) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

QString VxRecordField::toneGroupKey()
{
    return kToneGroup;
}
