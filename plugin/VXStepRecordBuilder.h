#ifndef VXSTEPRECORDBUILDER_H
#define VXSTEPRECORDBUILDER_H

#include <QMap>
#include <QPolygon>
#include <QString>

#include <vxsteps.h>

// Builds the engine record of each effect step from the effect parameter map.
// Names are read without inserting them; an absent name reads as 0.
class VXStepRecordBuilder
{
public:
    explicit VXStepRecordBuilder(const QMap<QString, float> &values);

    VXFacetraParams facetra(const VXPImage &input) const;
    VXAdjustParams adjust(const VXPImage &input) const;
    VXVignetteParams vignette() const;
    VXBorderParams border() const;
    VXQuadToneParams quadTone() const;
    VXSimGrainParams simGrain() const;
    VXDiffusionParams diffusion() const;
    VXGrayParams gray() const;
    VXLayerBlendParams layerBlend(const VXROI &roi) const;
    VXAdjustmentParams adjustment() const;
    VXDetailsParams details() const;
    VXTemperatureParams temperature() const;
    VXCleanupParams cleanup(const VXPImage &input) const;
    VXMediumParams medium(const VXPImage &input) const;
    static VXCurveParams curve(const QPolygon &points);

    float value(const char *name) const;
    // The value truncated toward zero, held inside the int32 range.
    int32_t integer(const char *name) const;

private:
    const QMap<QString, float> &m_values;
};

#endif
