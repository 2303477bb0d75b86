#ifndef VXEFFECTINTERFACE_H
#define VXEFFECTINTERFACE_H

#include <QMap>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <vxrecords.h>

struct VXEffectPluginIO;

// Sent through updateEvent(); only the filter-done and final-run events are sent by the program.
enum VXQPluginUpdateEventType {
    VXQPluginFilterDone = 1,
    VXQPluginUpdateEvent2 = 2,
    VXQPluginUpdateEvent3 = 3,
    VXQPluginFinalRun = 4
};

enum VXQPluginPathType {
    VXQPluginGrainPath = 0
};

enum VXUIFeedbackImageType {
    VXUIFeedbackVisual = 0
};

enum VXCurveMode {
    VXCurveModeMaster = 0
};

// What the program asks of an effect plug-in. The operation order is part of the
// binary interface between the program and the plug-in file: append, never reorder.
class VXEffectInterface
{
public:
    virtual ~VXEffectInterface() {}

    virtual QStringList effectNames() = 0;
    virtual QMap<QString, float> *libParamsMap(QString effectId) = 0;
    virtual void updateParamValue(QString name, double value) = 0;
    // Returns a filter status: 1 success, 0 unknown id, 4 no engine, 5 no engine
    // function, 6 engine or input error, 14 no result (stopped).
    virtual int applyEffect(QString effectId, VXEffectPluginIO *io) = 0;
    virtual QString errorString() = 0;
    virtual void deAlloc(VXPImage *image) = 0;
    virtual int uiFeedbackImage(VXQtImage *target, VXUIFeedbackImageType type) = 0;
    virtual bool hasAdjustableMaskOutput(QString effectId) = 0;
    virtual void setMaskFilename(QString fileName) = 0;
    virtual void updateEvent(VXQPluginUpdateEventType type) = 0;
    virtual void setCurve(QPolygon points, VXCurveMode mode) = 0;
    virtual void setPath(QString path, VXQPluginPathType type) = 0;
    virtual int requirements() = 0;
};

#define VXEffectInterface_iid "works.orvane.common.VXEffectInterface/1.0"
Q_DECLARE_INTERFACE(VXEffectInterface, VXEffectInterface_iid)

#endif
