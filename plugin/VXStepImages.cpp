/*
 * Picks borrowed image pointers out of a step record by position and stops at the first one
 * missing, so a step may dereference what it asked for once the answer is empty. After a failure
 * the fields found earlier stay set.
 */
#include "VXStepImages.h"

#include "plugin/interface/VXEffectPluginIO.h"

namespace {

// A position outside the list and a null entry both come back as null, so callers need one test.
VXPImage *entry(const QVector<VXPImage *> &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

} // namespace

QString VXStepImages::take(VXEffectPluginIO *io, int inputCount, int maskIndex, VXStepImages *images)
{
    if (!io || !io->input || !io->output)
        return QStringLiteral("The effect step has no step record.");
    VXEffectPluginInput &in = *io->input;
    images->progress = &in.progress;
    images->input = entry(in.inputs, 0);
    if (!images->input)
        return QStringLiteral("The effect step has no input image.");
    if (inputCount > 1) {
        images->second = entry(in.inputs, 1);
        if (!images->second)
            return QStringLiteral("The effect step has no second input image.");
    }
    if (maskIndex >= 0) {
        images->mask = entry(in.masks, maskIndex);
        if (!images->mask)
            return QStringLiteral("The effect step has no mask at position %1.").arg(maskIndex);
    }
    images->output = entry(io->output->outputs, 0);
    if (!images->output)
        return QStringLiteral("The effect step has no output image.");
    return QString();
}
