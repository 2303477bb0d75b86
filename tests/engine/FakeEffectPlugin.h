/*
 * Declares the recording plug-in that the step tests inspect through its public fields. A run
 * fills the lists and counters from inside the plug-in; the test reads them afterwards and calls
 * reset() before a phase that must start from nothing.
 */
#pragma once

#include "plugin/interface/VXEffectPluginIO.h"
#include "plugin/interface/VXEffectInterface.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

// An effect plug-in that records every call; its steps "compute" by giving the
// output record a small buffer, which deAlloc gives back.
class FakeEffectPlugin : public QObject, public VXEffectInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VXEffectInterface_iid)
    Q_INTERFACES(VXEffectInterface)

public:
    // The image lists hold pointers to the caller's records, so a later deAlloc() shows through
    // them, while params is a copy of the values at the moment of the call.
    struct Step {
        QString effect;
        QVector<VXPImage *> inputs;
        QVector<VXPImage *> masks;
        QVector<VXPImage *> outputs;
        VXProgressPart progress;
        VXROI roi;
        int specialCase;
        QMap<QString, float> params;
    };

    // Inline: the tests call it through their own copy of this header.
    void reset()
    {
        result = 1;
        steps.clear();
        events.clear();
        maskFiles.clear();
        paths.clear();
        allocated = 0;
        released = 0;
        params.clear();
    }

    QStringList effectNames() override;
    QMap<QString, float> *libParamsMap(QString effectId) override;
    void updateParamValue(QString name, double value) override;
    int applyEffect(QString effectId, VXEffectPluginIO *io) override;
    QString errorString() override;
    void deAlloc(VXPImage *image) override;
    int uiFeedbackImage(VXQtImage *target, VXUIFeedbackImageType type) override;
    bool hasAdjustableMaskOutput(QString effectId) override;
    void setMaskFilename(QString fileName) override;
    void updateEvent(VXQPluginUpdateEventType type) override;
    void setCurve(QPolygon points, VXCurveMode mode) override;
    void setPath(QString path, VXQPluginPathType type) override;
    int requirements() override;

    int result = 1;
    QList<Step> steps;
    QList<int> events;
    QStringList maskFiles;
    QStringList paths;
    int allocated = 0;
    int released = 0;
    // libParamsMap() hands out the address of this map, so a value written through that pointer
    // appears in the steps that follow.
    QMap<QString, float> params;
};
