/*
 * Translates one set of adjustments between three forms: the flat piParam record, the module's
 * parameter groups and the text maps of a preset. The table in VxRecordField drives every
 * direction, and a field's kind decides how its value is read, converted and written. A new kind
 * therefore needs a case in the method that pushes the record and in both methods that fill it.
 * The remaining code answers fixed product facts and copies older preset collections one folder at
 * a time, with a manifest in the destination root shared by them all.
 */
#include "app/VxWindowDelegate.h"

#include "app/VxManifestCopy.h"
#include "app/VxRecordField.h"
#include "engine/VXEffect.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString kGlobalCategory = QStringLiteral("1   G L O B A L   A D J U S T M E N T S");
const QString kMainGroup = QStringLiteral("Facetra");
const QString kOldPresetsKey = QStringLiteral("OLD_VERSION_PRESETS_FOLDER");
const QString kOldPresetsFolder = QStringLiteral("/Library/Application Support/Orvane Works/Facetra 4/Presets");

// Finds the stages by their kind in the field table, so a field of kind Switch is left alone even
// though it is also an on/off value.
void setStages(VXFiltersAndEffectsModule *module, double value)
{
    for (const VxRecordField &field : VxRecordField::all()) {
        if (field.kind == VxRecordField::StageSwitch)
            module->updateParamValue(field.groupKey, field.name, value);
    }
}

int choiceIndex(const VxRecordField &field, const QString &text)
{
    // indexOf gives -1 for a text that is not in the list; qMax turns that into 0, so an unknown
    // text selects the first choice.
    return qMax(0, field.choices.indexOf(text));
}

// A preset's number in thousandths; anything that is not a finite number reads 0.
double presetNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value / 1000.0 : 0.0;
}

// A curve text reaches the curve widget and the plug-in, but the module keeps
// no copy of it; the curve parameter holds it as its text, as after an edit in
// the panel, so that the record built for the hand-back carries it again.
void keepCurveText(VXFiltersAndEffectsModule *module, const VxRecordField &field, const QString &text)
{
    // value() yields a null pointer for a key the module does not have, and the text is then
    // dropped.
    VXFilterParamGroup *group = module->uiGroups().value(field.groupKey);
    if (!group)
        return;
    const auto param = group->params.find(module->effect()->getKeyForParam(field.name));
    // The kind is checked because choice also holds the selected entry of a choice parameter,
    // which a curve text must not overwrite.
    if (param != group->params.end() && param->kind == VXParamKind::CurveTool)
        param->choice = text;
}

} // namespace

VxWindowDelegate *VxWindowDelegate::m_inst = nullptr;

VxWindowDelegate *VxWindowDelegate::Inst()
{
    // Created on first use. If the instance is deleted, its destructor clears the pointer, so the
    // next call builds a new one instead of handing out a dead object.
    if (!m_inst)
        m_inst = new VxWindowDelegate;
    return m_inst;
}

VxWindowDelegate::~VxWindowDelegate()
{
    if (m_inst == this)
        m_inst = nullptr;
}

piParam VxWindowDelegate::getDefaultParams()
{
    return piParamDefaults();
}

void VxWindowDelegate::updateFEWithParams(VXFiltersAndEffectsModule *module, const piParam &params)
{
    // Both resets have to come before the loop: it writes the record's own stage switches and
    // values, which a later reset would wipe out again.
    module->globalUndo(false);
    forceUndoCustom(module);
    for (const VxRecordField &field : VxRecordField::all()) {
        switch (field.kind) {
        case VxRecordField::Choice: {
            // With five choices, 0 to 4 are known; -1 or 5 is not and falls back to the first
            // choice. Each Choice field needs at least one entry, because that fallback reads
            // entry 0 unchecked.
            const int index = field.integer(params);
            const bool known = index >= 0 && index < field.choices.size();
            // These fields get the first choice pushed before the wanted one: index 2 causes two
            // updates, entry 0 and then entry 2, while index 0 or an unknown index causes one.
            if (field.pushFirstChoice) {
                module->updateParamValue(field.groupKey, field.name, field.choices.first());
                if (known && index > 0)
                    module->updateParamValue(field.groupKey, field.name, field.choices.at(index));
            } else {
                module->updateParamValue(field.groupKey, field.name, field.choices.at(known ? index : 0));
            }
            break;
        }
        case VxRecordField::StageSwitch:
        case VxRecordField::Switch:
        case VxRecordField::Level:
            // The record keeps these kinds as whole numbers but the module takes a double;
            // setParamsFromParamsMap truncates on the way back.
            module->updateParamValue(field.groupKey, field.name, static_cast<double>(field.integer(params)));
            break;
        case VxRecordField::Number:
            module->updateParamValue(field.groupKey, field.name, field.number(params));
            break;
        case VxRecordField::Text:
            module->updateParamValue(field.groupKey, field.name, field.text(params));
            keepCurveText(module, field, field.text(params));
            break;
        case VxRecordField::Center:
        case VxRecordField::Color:
            module->updateParamValue(field.groupKey, field.name, field.text(params));
            break;
        }
    }
}

void VxWindowDelegate::forceUndoCustom(VXFiltersAndEffectsModule *module)
{
    setStages(module, 0.0);
}

void VxWindowDelegate::onRandomParamsSet(VXFiltersAndEffectsModule *module)
{
    setStages(module, 1.0);
}

void VxWindowDelegate::forceOpenDefaults(VXFiltersAndEffectsModule *module)
{
    module->forceOpen(kGlobalCategory, true);
    module->forceOpen(kMainGroup, true);
}

// Visits the groups in key order. A null group, or one not marked savePreset, is skipped and
// leaves the record as it was. Fields are found by parameter name alone, so if two groups hold the
// same name, the later group's value stays.
void VxWindowDelegate::setParamsFromParamsMap(const QMap<QString, VXFilterParamGroup *> &groups, piParam *out)
{
    for (const VXFilterParamGroup *group : groups) {
        if (!group || !group->savePreset)
            continue;
        for (const VXFilterParamDetails &param : group->params) {
            const VxRecordField *field = VxRecordField::find(param.name);
            if (!field)
                continue;
            switch (field->kind) {
            case VxRecordField::Choice:
                // A choice travels as its position in the field's list and not as text, so
                // reordering a list changes what existing records mean.
                field->setInteger(out, choiceIndex(*field, param.choice));
                break;
            case VxRecordField::StageSwitch:
            case VxRecordField::Switch:
            case VxRecordField::Level:
                field->setInteger(out, VXValueText::truncated(param.value));
                break;
            case VxRecordField::Number:
                field->setNumber(out, static_cast<double>(param.value));
                break;
            case VxRecordField::Text:
                field->setText(out, param.choice);
                break;
            case VxRecordField::Center:
                // A centre has no single value: its parts sit in the parameter's min and max. A
                // colour uses min, max and value in the same way, and the record takes either as
                // one text.
                field->setText(out, VXValueText::centerText(param.min, param.max));
                break;
            case VxRecordField::Color:
                field->setText(out, VXValueText::colorText(param.min, param.max, param.value));
                break;
            }
        }
    }
}

// The preset's group names are ignored and only parameter names select fields, so an entry in a
// later group overwrites one of the same name. Numbers arrive as text in thousandths, unlike in
// the module's groups, where they are taken unscaled.
void VxWindowDelegate::setParamsFromPreset(const QMap<QString, QMap<QString, QString>> &preset, piParam *out)
{
    for (const QMap<QString, QString> &params : preset) {
        for (auto param = params.constBegin(); param != params.constEnd(); ++param) {
            const VxRecordField *field = VxRecordField::find(param.key());
            if (!field)
                continue;
            const QString &text = param.value();
            switch (field->kind) {
            case VxRecordField::Choice:
                field->setInteger(out, choiceIndex(*field, text));
                break;
            case VxRecordField::StageSwitch:
            case VxRecordField::Switch:
                // Presets store a switch as "0"/"1", older ones scaled ("1000"):
                // any number but 0 means on.
                field->setInteger(out, presetNumber(text) != 0.0 ? 1 : 0);
                break;
            case VxRecordField::Level: {
                bool ok = false;
                // Levels are parsed as whole thousandths and divided as integers: "5000" gives 5
                // and "1999" gives 1. A text such as "2.5" is no integer, so ok is false and the
                // level becomes 0.
                const int level = text.toInt(&ok, 10);
                field->setInteger(out, ok ? level / 1000 : 0);
                break;
            }
            case VxRecordField::Number:
                field->setNumber(out, presetNumber(text));
                break;
            case VxRecordField::Text:
            case VxRecordField::Center:
            case VxRecordField::Color:
                // These three kinds are already text in the record, so they are passed on unscaled
                // and unchecked.
                field->setText(out, text);
                break;
            }
        }
    }
}

bool VxWindowDelegate::isBuiltInCollection(const QString &name)
{
    static const QStringList builtIn = {QStringLiteral("Mirthel"), QStringLiteral("Detail Removal and Enhancement"),
                                        QStringLiteral("Line and Ink"), QStringLiteral("Painting"),
                                        QStringLiteral("Facetra 3 Preset List"), QStringLiteral("Sketch")};
    // The match is exact, case included: "Sketch" is built in, "sketch" is not.
    return builtIn.contains(name, Qt::CaseSensitive);
}

QString VxWindowDelegate::defaultCollection()
{
    return QStringLiteral("Line and Ink");
}

float VxWindowDelegate::collectionPanelHeight()
{
    return 0.95f;
}

int VxWindowDelegate::numOfViews()
{
    return 1;
}

QString VxWindowDelegate::macPresetsDBLocation()
{
    return QStringLiteral("/Library/Application Support/Orvane Works/Facetra 4/Data/");
}

QString VxWindowDelegate::macQPluginLocation()
{
    return QStringLiteral("/Library/Application Support/Orvane Works/Facetra 4/lib");
}

QString VxWindowDelegate::userGuideUrl()
{
    return QStringLiteral("https://www.orvaneworks.com/docs/facetra4/user-guide.html");
}

QString VxWindowDelegate::oldPresetsFolder()
{
    // The default applies only while the setting does not exist. A setting stored as an empty text
    // is returned as it is, and importUserPresetsFrom then does nothing.
    return QSettings().value(kOldPresetsKey, kOldPresetsFolder).toString();
}

QString VxWindowDelegate::newPresetsRoot()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
           + QStringLiteral("/Presets");
}

void VxWindowDelegate::importUserPresetsFromOldVersion()
{
    importUserPresetsFrom(oldPresetsFolder(), newPresetsRoot());
}

void VxWindowDelegate::importUserPresetsFrom(const QString &oldFolder, const QString &newRoot)
{
    const QDir old(oldFolder);
    // The empty text needs its own test, because QDir takes an empty path as the current
    // directory, which exists; its subfolders would otherwise be imported as collections.
    if (oldFolder.isEmpty() || !old.exists())
        return;
    // Each direct subfolder counts as one collection; preset files lying loose in the old folder
    // itself are not copied.
    const QStringList collections = old.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : collections)
        copyPresetFiles(oldFolder + QLatin1Char('/') + name, newRoot + QLatin1Char('/') + name);
}

void VxWindowDelegate::copyPresetFiles(const QString &from, const QString &to)
{
    // mkdir creates a single level, so the presets root must exist beforehand. If the folder
    // cannot be made, this collection is skipped and the caller goes on to the next.
    if (!QFileInfo(to).isDir() && !QDir().mkdir(to))
        return;
    // The presets root remembers what was carried over, so that only a copy
    // the user has not changed since is ever renewed.
    const QFileInfo folder(to);
    // absolutePath() is the parent of the collection folder, so all collections share one
    // manifest: for /p/Sketch it is /p/.carried-presets.json.
    VxManifestCopy copier(folder.absolutePath() + QStringLiteral("/.carried-presets.json"));
    // Links are not followed: only preset files that really sit in the old folder are carried over.
    const QStringList names = QDir(from).entryList({QStringLiteral("*.vxp")}, QDir::Files | QDir::NoSymLinks,
                                                    QDir::Name | QDir::IgnoreCase);
    // The first argument names the preset as collection and file, such as Sketch/Soft.vxp, which
    // keeps files of the same name in two collections apart. This relies on the destination path
    // not ending in a slash, since fileName() would then be empty.
    for (const QString &name : names)
        copier.copy(folder.fileName() + QLatin1Char('/') + name, from + QLatin1Char('/') + name,
                    to + QLatin1Char('/') + name);
    // The next collection creates its own copier for the same manifest path, so this one is saved
    // before it goes out of scope.
    copier.save();
}
