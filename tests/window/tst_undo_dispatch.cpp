/*
 * Walks the undo dispatcher back and forth through four recorded parameter states that belong to
 * two effects. The effects are small generated scripts, and a switcher standing in for the effect
 * list sets the wanted one up in the module and counts how often it does so. An Add request stores
 * the present state in the history. Undo and redo then select the effect of the stored state where
 * needed, and the document puts the parameter value back.
 */
#include "DocumentFixture.h"
#include "engine/VXEffect.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxUndoDispatch.h"

#include <QtTest>

// Undo and redo of the application: parameter steps across effect
// switches, with the document's parameter history doing the restoring.
class TestUndoDispatch : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoAcrossEffects();
};

namespace {

struct Effect {
    // Has to match the filter name written into the script, because the switcher looks the
    // script's path up in the module's filter map by this name.
    const char *name;
    const char *file;
    const char *group;
    const char *param;
    // Has to lie within the slider's range of -1 to 1 that scriptOf() writes for both effects.
    double defaultValue;
};
const Effect kEffects[] = {{"Black and White", "grey.js", "Black and White", "Gain", 0.0},
                           {"Border", "frame.js", "Border", "Border Size", 0.03}};

// A one-slider script of the effect.
QString scriptOf(const Effect &e, int priority)
{
    // Both names end up between single quotes in the script, so an apostrophe in them would break
    // it. The text is joined with + because the number format in it begins with %5, which
    // QString::arg() would take for a place marker.
    const QString group = QLatin1String(e.group), param = QLatin1String(e.param);
    return QStringLiteral("VX.filtername = '") + QLatin1String(e.name) + QStringLiteral("';\n")
        + QStringLiteral("VX.priority = ") + QString::number(priority) + QStringLiteral(";\n")
        + QStringLiteral("VX.effectsused = ['f4adjust'];\n"
                         "function setupFilter() {\n"
                         "  VX.addUICategory('Test', 'Test');\n")
        + QStringLiteral("  VX.addUIGroup('Test', '") + group + QStringLiteral("', 'x', true, true);\n")
        + QStringLiteral("  VX.addParameter('") + group + QStringLiteral("', '") + param
        + QStringLiteral("', 'slider', 'x');\n")
        + QStringLiteral("  VX.setParameter('") + group + QStringLiteral("', '") + param + QStringLiteral("', -1, 1, ")
        + QString::number(e.defaultValue) + QStringLiteral(", '%5.2f');\n}\n")
        + QStringLiteral("function doFilter() {\n  VX.prepareEffect('f4adjust');\n")
        + QStringLiteral("  VX.setValue('brightness', VX.value('") + group + QStringLiteral("', '") + param
        + QStringLiteral("'));\n  VX.applyFinalEffect();\n}\n");
}

// The effect list: selecting an effect sets its script up in the module.
class Switcher : public VxEffectSwitcher {
public:
    Switcher(VXFiltersAndEffectsModule *module, RecordingOwner *owner) : m_module(module), m_owner(owner) {}
    QString currentEffectName() const override { return current; }
    // Sets the matching script up and makes it current; a name that fits neither effect changes
    // nothing, and the count stays too. The test calls this directly as well, so the count mixes
    // its own selections with those of the dispatcher.
    void selectEffectForHistory(const QString &name) override
    {
        for (const Effect &e : kEffects)
            if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
                // The owner is given the new script before the module sets it up, so both refer to
                // the same effect afterwards.
                m_owner->effect = QFileInfo(m_module->getFilterMap().value(QLatin1String(e.name)));
                m_module->setupFilter(m_owner->effect);
                current = QLatin1String(e.name);
                ++selections;
            }
    }
    QString current;
    int selections = 0;

private:
    // Both pointers are borrowed; the test keeps the module's rig and the owner alive longer than
    // the switcher.
    VXFiltersAndEffectsModule *m_module;
    RecordingOwner *m_owner;
};

} // namespace

void TestUndoDispatch::undoAndRedoAcrossEffects()
{
    ModuleRig rig;
    // Two small effects of the test: the program ships one, the history serves any number.
    rig.useScript(scriptOf(kEffects[0], 0), QLatin1String(kEffects[0].file));
    rig.useScript(scriptOf(kEffects[1], 1), QLatin1String(kEffects[1].file));
    PhotoPlanes planes;
    // With 24 columns and 16 rows the largest components are 23 * 10 = 230 and 15 * 12 = 180, so
    // the gradient stays below 256.
    planes.fill(24, 16, [](int x, int y) { return qRgb(x * 10, y * 12, 90); });
    QImage view(24, 16, QImage::Format_ARGB32);
    RecordingOwner owner;
    owner.view = &view;
    // Declared after the rig, the planes, the view and the owner, and so destroyed before them.
    MyImageData document(&owner);
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            24, 16, &view),
             0);
    document.setModule(rig.module());
    document.setInRectDec(document.imageRect(), 1);
    Switcher effects(rig.module(), &owner);
    VxUndoDispatch dispatch(&effects, nullptr, &document);
    QSignalSpy status(&document, &MyImageData::paramHistoryStatusChange);

    // The keys are asked from the module as it is set up now, so this may be used just for the
    // effect that is currently selected.
    auto value = [&](const Effect &e) {
        const QString group = rig.groupKey(QLatin1String(e.group));
        return rig.module()->uiGroups().value(group)->params.value(
            rig.module()->effect()->getKeyForParam(QLatin1String(e.param))).value;
    };
    // The value is changed first and recorded afterwards, so an entry holds the state after the
    // change. Undo therefore goes back to the entry before the latest one.
    auto change = [&](const Effect &e, double v) {
        rig.module()->updateParamValue(rig.groupKey(QLatin1String(e.group)),
                                       rig.module()->effect()->getKeyForParam(QLatin1String(e.param)), v);
        dispatch.onUndoRedoRequest(VxHistory::Add, VxHistory::ParameterEntry);
    };
    const Effect &bw = kEffects[0];
    const Effect &border = kEffects[1];
    effects.selectEffectForHistory(QLatin1String(bw.name));
    // Records the default as the starting state; without this entry there would be nothing to
    // return to after the first change. The history ends up as Gain 0, Gain 1, Border Size 0.03,
    // Border Size 0.1.
    dispatch.onUndoRedoRequest(VxHistory::Add, VxHistory::ParameterEntry);
    change(bw, 1.0);
    effects.selectEffectForHistory(QLatin1String(border.name));
    dispatch.onUndoRedoRequest(VxHistory::Add, VxHistory::ParameterEntry);
    change(border, 0.1);
    // Two selections, both made by the test itself: recording entries must not select an effect.
    QCOMPARE(effects.selections, 2);

    // The first undo stays in Border; the second selects Black and White again.
    dispatch.onUndoRedoRequest(VxHistory::Undo, 0);
    QCOMPARE(effects.current, QStringLiteral("Border"));
    QCOMPARE(value(border), 0.03f);
    dispatch.onUndoRedoRequest(VxHistory::Undo, 0);
    QCOMPARE(effects.current, QStringLiteral("Black and White"));
    QCOMPARE(effects.selections, 3);
    // The script's default for Gain is 0, so a value of 1 shows that the recorded state was put
    // back after the effect had been switched.
    QCOMPARE(value(bw), 1.0f);
    dispatch.onUndoRedoRequest(VxHistory::Undo, 0);
    QCOMPARE(value(bw), 0.0f);
    // All three steps back are done: 2 means that redo is possible and undo is not, which the
    // refused undo on the next line confirms.
    QCOMPARE(status.last().at(0).toInt(), 2);
    QVERIFY(!dispatch.history().undo());

    dispatch.onUndoRedoRequest(VxHistory::Redo, 0);
    QCOMPARE(value(bw), 1.0f);
    // The first of these two redos crosses over to Border at its default of 0.03, and the second
    // reaches the change to 0.1.
    dispatch.onUndoRedoRequest(VxHistory::Redo, 0);
    dispatch.onUndoRedoRequest(VxHistory::Redo, 0);
    QCOMPARE(effects.current, QStringLiteral("Border"));
    QCOMPARE(value(border), 0.1f);
    // At the newest entry the status is 1: there are steps to undo and none left to redo.
    QCOMPARE(status.last().at(0).toInt(), 1);
}

QTEST_MAIN(TestUndoDispatch)
#include "tst_undo_dispatch.moc"
