#ifndef VXEFFECTPLUGINIO_H
#define VXEFFECTPLUGINIO_H

#include <QVector>

#include <vxrecords.h>

// One effect step as the effect object hands it to a plug-in. The records are
// built for one applyEffect() call; the plug-in keeps no pointer into them.
struct VXEffectPluginInput {
    static constexpr int32_t ProgressTotal = 100000;

    QVector<VXPImage *> inputs;
    QVector<VXPImage *> masks;
    // Handed to the engine by address, so it keeps the engine's own layout.
    VXProgressPart progress{0, ProgressTotal, nullptr, nullptr, 0};
    VXROI roi{1, 0, 0, 0, 0};
    int32_t specialCase = 0;
};

struct VXEffectPluginOutput {
    QVector<VXPImage *> outputs;  // the engine writes the result into the first
};

struct VXEffectPluginIO {
    VXEffectPluginInput *input = nullptr;
    VXEffectPluginOutput *output = nullptr;
};

#endif
