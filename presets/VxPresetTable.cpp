/*
 * Reads a JSON table of presets and resolves each into a full parameter record. load() hands the
 * file's bytes to parse(), which keeps the looks first, because applyLook() finds them by name.
 * Each preset then starts from the defaults, takes its chain of looks and last its own settings,
 * so that a later step overwrites an earlier one. When parse() fails, the entry list is empty and
 * m_error holds the reason.
 */
#include "presets/VxPresetTable.h"

#include "app/VxRecordField.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Looks build on looks; a chain longer than this is a loop.
constexpr int kMaxLookDepth = 8;

} // namespace

bool VxPresetTable::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return parse(file.readAll());
}

bool VxPresetTable::parse(const QByteArray &json)
{
    m_entries.clear();
    m_error.clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // This is false both for text that is not JSON and for a document whose top level is an array.
    if (!document.isObject()) {
        m_error = QStringLiteral("not a table: ") + parseError.errorString();
        return false;
    }
    const QJsonObject root = document.object();
    m_author = root.value(QStringLiteral("author")).toString();
    m_creationDate = root.value(QStringLiteral("created")).toString();
    m_looks = root.value(QStringLiteral("looks")).toObject();
    const QJsonArray collections = root.value(QStringLiteral("collections")).toArray();
    // Missing keys read as empty values, not as errors: a table without "collections" gives no
    // entries and still succeeds.
    for (const QJsonValue &collectionValue : collections) {
        const QJsonObject collection = collectionValue.toObject();
        const QString collectionName = collection.value(QStringLiteral("name")).toString();
        const QString category = collection.value(QStringLiteral("category")).toString(collectionName);
        for (const QJsonValue &presetValue : collection.value(QStringLiteral("presets")).toArray()) {
            const QJsonObject preset = presetValue.toObject();
            Entry entry;
            entry.collection = collectionName;
            entry.name = preset.value(QStringLiteral("name")).toString();
            // The preset's own category wins, then the collection's, then the collection's name.
            entry.category = preset.value(QStringLiteral("category")).toString(category);
            entry.keywords = preset.value(QStringLiteral("keywords")).toString();
            entry.description = preset.value(QStringLiteral("description")).toString();
            // Needed before the look, since looks and settings write only the fields they name.
            entry.params = piParamDefaults();
            const QString where = collectionName + QLatin1Char('/') + entry.name;
            if (collectionName.isEmpty() || entry.name.isEmpty()) {
                m_error = where + QStringLiteral(": a preset needs a collection and a name");
                m_entries.clear();
                return false;
            }
            const QString look = preset.value(QStringLiteral("look")).toString();
            // The order within the condition is the order of work: look first, settings second. A
            // look that fails skips the settings.
            if ((!look.isEmpty() && !applyLook(look, &entry.params, 0))
                || !applySettings(preset.value(QStringLiteral("set")).toObject(), &entry.params, where)) {
                // A message about the preset's own setting already begins with its place. One from
                // a look does not, so it is put in front, as in: Warm/Dusk: no look "Haze".
                if (!m_error.startsWith(where))
                    m_error = where + QStringLiteral(": ") + m_error;
                // All or nothing: one unusable preset also drops those read before it.
                m_entries.clear();
                return false;
            }
            m_entries.append(entry);
        }
    }
    return true;
}

QStringList VxPresetTable::collections() const
{
    QStringList names;
    for (const Entry &entry : m_entries) {
        // Names keep the order of their first appearance, each listed once.
        if (!names.contains(entry.collection))
            names.append(entry.collection);
    }
    return names;
}

QString VxPresetTable::fileName(const QString &presetName)
{
    return QString(presetName).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".vxp");
}

bool VxPresetTable::applyLook(const QString &look, piParam *params, int depth)
{
    // Depth counts from 0, so a chain of nine looks passes and a tenth call fails. That also ends
    // a look that names itself.
    if (depth > kMaxLookDepth || !m_looks.contains(look)) {
        m_error = depth > kMaxLookDepth ? QStringLiteral("looks build on each other in a loop")
                                        : QStringLiteral("no look \"") + look + QLatin1Char('"');
        return false;
    }
    QJsonObject settings = m_looks.value(look).toObject();
    // take() removes the key from this copy, so that applySettings() does not treat it as a
    // parameter; m_looks stays whole.
    const QString base = settings.take(QStringLiteral("look")).toString();
    // The base goes first, so that this look's own settings override it.
    if (!base.isEmpty() && !applyLook(base, params, depth + 1))
        return false;
    return applySettings(settings, params, QStringLiteral("look \"") + look + QLatin1Char('"'));
}

bool VxPresetTable::applySettings(const QJsonObject &settings, piParam *params, const QString &where)
{
    // Settings before an unusable one have already been written into params when this returns
    // false; parse() then discards the entry. QJsonObject yields its keys sorted, not in the order
    // of the file.
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        const VxRecordField *field = VxRecordField::find(it.key());
        const QJsonValue value = it.value();
        bool ok = field != nullptr;
        if (ok) {
            switch (field->kind) {
            case VxRecordField::Choice: {
                // The record stores the position in the field's list of choices, so the text must
                // match one exactly; indexOf() gives -1 for an unknown one.
                const int index = field->choices.indexOf(value.toString());
                ok = index >= 0;
                if (ok)
                    field->setInteger(params, index);
                break;
            }
            case VxRecordField::StageSwitch:
            case VxRecordField::Switch:
                ok = value.isBool();
                if (ok)
                    field->setInteger(params, value.toBool() ? 1 : 0);
                break;
            case VxRecordField::Level:
                // The range is tested before the write: 255 is accepted, 256 and -1 are refused.
                ok = value.isDouble() && value.toDouble() >= 0 && value.toDouble() <= 255;
                if (ok)
                    field->setInteger(params, value.toInt());
                break;
            case VxRecordField::Number:
                ok = value.isDouble();
                if (ok)
                    field->setNumber(params, value.toDouble());
                break;
            case VxRecordField::Text:
            case VxRecordField::Center:
            case VxRecordField::Color:
                ok = value.isString();
                if (ok)
                    field->setText(params, value.toString());
                break;
            }
        }
        // An unknown key arrives here too, as `ok` began false and the switch was skipped.
        if (!ok) {
            m_error = where + QStringLiteral(": unusable setting \"") + it.key() + QLatin1Char('"');
            return false;
        }
    }
    return true;
}
