/*
 * Logs the calls of the parameter history in one list, so a test can check their order across
 * methods, and builds the snapshots that carry a state number through the history.
 */
#include "RecordingModule.h"

void RecordingModule::rerunCurrentEffect()
{
    ++reruns;
    calls << QStringLiteral("rerun");
}

void RecordingModule::updateUIGroups(QMap<QString, VXFilterParamGroup *> groups)
{
    calls << QStringLiteral("updateUIGroups");
    // An empty map leaves -1; two groups holding 3 and 4 give -2.
    int state = -1;
    for (VXFilterParamGroup *group : groups) {
        const int value = int(group->params.value(QStringLiteral("0state")).value);
        // Every group of one snapshot carries the same state.
        state = state < 0 || state == value ? value : -2;
    }
    restoredStates << state;
}

void RecordingModule::setEnableGroup(bool on)
{
    calls << (on ? QStringLiteral("groups on") : QStringLiteral("groups off"));
}

// The map holds plain pointers to groups made with new, so deleting them is left to whoever ends
// up with the snapshot.
QMap<QString, VXFilterParamGroup *> makeSnapshot(int state, const QString &marker)
{
    QMap<QString, VXFilterParamGroup *> snapshot;
    for (const char *name : {"0Tone", "1Edges"}) {
        auto *group = new VXFilterParamGroup;
        // Drops the leading digit that orders the map keys: key "0Tone", name "Tone".
        group->name = QString::fromLatin1(name + 1);
        group->tooltip = marker;
        VXFilterParamDetails details;
        details.name = QStringLiteral("state");
        details.kind = QStringLiteral("slider");
        details.value = float(state);
        group->params.insert(QStringLiteral("0state"), details);
        snapshot.insert(QString::fromLatin1(name), group);
    }
    return snapshot;
}
