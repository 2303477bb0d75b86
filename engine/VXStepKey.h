#pragma once

#include <vxifacetra40.h>

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

// What one step's output was made from: the effect, the values the script
// wrote for it over the effect's defaults, the steps it read and the module's input record as it stood. A
// later run whose step has an equal key, and whose input steps were not
// computed anew, would make the same picture. The region of the run is not
// part of it: of the plug-in's steps only the blends through a painted mask
// keep to the region, and those always run again.
struct VXStepKey {
    QString effect;
    QMap<QString, float> values;
    QList<int> inputSteps; // 0: the module's inputs
    int maskStep = 0;
    const VXPImage *input = nullptr;
    const uint8_t *inputPlane = nullptr;
    int inputWidth = 0;
    int inputHeight = 0;
    int inputDecimation = 0;
    int inputX = 0;
    int inputY = 0;

    bool operator==(const VXStepKey &o) const
    {
        return effect == o.effect && values == o.values && inputSteps == o.inputSteps && maskStep == o.maskStep
               && input == o.input && inputPlane == o.inputPlane && inputWidth == o.inputWidth
               && inputHeight == o.inputHeight && inputDecimation == o.inputDecimation && inputX == o.inputX
               && inputY == o.inputY;
    }
};
