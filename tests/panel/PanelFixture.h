#pragma once

#include "ModuleFixture.h"

#include "engine/VXEffect.h"

#include <QFrame>
#include <QVBoxLayout>

// A script set up over the module's test fixture and its panel built into a
// frame of our own; widgets and parameters are found by their declared names.
struct PanelFixture {
    explicit PanelFixture(const QString &script)
    {
        fixture.setup(QStringLiteral("VX.allowtuning = true;\n") + script);
        layout = new QVBoxLayout(&frame);
        fixture.module().getFilterUI(&frame, layout, 240);
    }
    QString groupKey(const QString &group) { return fixture.effect().getKeyForGroup(group); }
    QString paramKey(const QString &param) { return fixture.effect().getKeyForParam(param); }
    template <class W> W *widget(const QString &group, const QString &param)
    {
        return qobject_cast<W *>(fixture.panel().widgets().value(groupKey(group) + paramKey(param)));
    }
    // A radio choice that is no declared parameter is registered under its group key.
    template <class W> W *choice(const QString &group, const QString &text)
    {
        return qobject_cast<W *>(fixture.panel().widgets().value(groupKey(group) + text));
    }
    VXFilterParamDetails param(const QString &group, const QString &name)
    {
        return fixture.module().uiGroups().value(groupKey(group))->params.value(paramKey(name));
    }
    VXFilterParamDetails &live(const QString &group, const QString &name)
    {
        return fixture.module().uiGroups().value(groupKey(group))->params[paramKey(name)];
    }
    float special(const QString &name) { return fixture.effect().specialValue(name); }

    ModuleFixture fixture;
    QFrame frame;
    QVBoxLayout *layout;
};
