#ifndef VXFACETRAPLUGIN_H
#define VXFACETRAPLUGIN_H

#include "plugin/interface/VXEffectInterface.h"
#include "VXStepRecordBuilder.h"

#include <QObject>

struct VXStepImages;
class VXEngineLibrary;

// The effect plug-in of this product: names its effects, keeps their parameter
// map and carries out each effect step by one call of the processing engine.
class vxfacetraplugin : public QObject, public VXEffectInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "works.orvane.VXEffectInterface")
    Q_INTERFACES(VXEffectInterface)

public:
    // Invokable, so that each module can have an instance of its own.
    Q_INVOKABLE vxfacetraplugin();
    ~vxfacetraplugin() override;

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

private:
    // One word per engine call site, where the engine may keep state between calls.
    enum EngineSlot {
        SlotAdjust, SlotCurve, SlotVignette, SlotBorder, SlotMerge, SlotDiffusion,
        SlotRGB2Gray, SlotGray2RGB, SlotSimGrain, SlotTemperature, SlotQuadTone,
        SlotToneBlend, SlotBrushOut, SlotSelDodge, SlotSelBurn, SlotSelDetail,
        SlotSelDodgeAdjust, SlotSelBurnAdjust, SlotSelDetailAdjust, SlotSelSmoothAdjust,
        SlotSelSmooth, SlotFacetra, SlotFinish, SlotSelColor, SlotCleanup, SlotMedium, SlotCount
    };

    int doAdjust(VXEffectPluginIO *io);
    int dovxbCurve(VXEffectPluginIO *io);
    int doVignette(VXEffectPluginIO *io);
    int doFinish(VXEffectPluginIO *io);
    int doBorder(VXEffectPluginIO *io);
    int doMerge(VXEffectPluginIO *io);
    int doTone(VXEffectPluginIO *io);
    int doDiffusion(VXEffectPluginIO *io);
    int doRGB2Gray(VXEffectPluginIO *io);
    int doGray2RGB(VXEffectPluginIO *io);
    int doSelectiveDodge(VXEffectPluginIO *io);
    int doSelectiveBurn(VXEffectPluginIO *io);
    int doSelectiveDodgeAdjust(VXEffectPluginIO *io);
    int doSelectiveBurnAdjust(VXEffectPluginIO *io);
    int doSelectiveDetailsAdjust(VXEffectPluginIO *io);
    int doSelectiveDetail(VXEffectPluginIO *io);
    int doSelectiveSmoothAdjust(VXEffectPluginIO *io);
    int doSelectiveSmooth(VXEffectPluginIO *io);
    int doSelectiveColor(VXEffectPluginIO *io);
    int doBrushOut(VXEffectPluginIO *io);
    int doSimGrain(VXEffectPluginIO *io);
    int doTemperature(VXEffectPluginIO *io);
    int doCleanup(VXEffectPluginIO *io);
    int doMedium(VXEffectPluginIO *io);
    int doRGBFacetra(VXEffectPluginIO *io);

    int layerBlend(VXEffectPluginIO *io, int maskIndex, EngineSlot slot);
    int colourAdjustment(VXEffectPluginIO *io, EngineSlot slot);
    int detailLevels(VXEffectPluginIO *io, const char *function, EngineSlot slot);

    // Binds the engine, resolves the function and takes the step's images, then
    // hands them to call, whose answer is the status.
    template <typename Fn, typename Call>
    int boundStep(VXEffectPluginIO *io, const char *function, int inputCount, int maskIndex, Call call);
    // A step of one engine call; call answers the engine's result.
    template <typename Fn, typename Call>
    int engineStep(VXEffectPluginIO *io, const char *function, int inputCount, int maskIndex, Call call);

    void **slot(EngineSlot number);
    VXStepRecordBuilder records() const;

    VXPImage m_feedbackImage;
    QPolygon m_curvePoints;
    void *m_engineSlots[SlotCount];
    QMap<QString, float> m_params;
    QString m_resourcePath;
    // The mask file the merge step blends through; none when empty.
    QString m_maskFile;
    // Why the last step did not reach the engine; empty when it did.
    QString m_stepError;
};

#endif
