#ifndef VXSTEPIMAGES_H
#define VXSTEPIMAGES_H

#include <QString>

#include <vxrecords.h>

struct VXEffectPluginIO;

// The images and the progress part a step takes from its step record by position.
struct VXStepImages {
    VXProgressPart *progress = nullptr;
    VXPImage *input = nullptr;
    VXPImage *second = nullptr;
    VXPImage *mask = nullptr;
    VXPImage *output = nullptr;

    // Takes the first inputCount inputs (1 or 2), the mask at maskIndex (none
    // when negative) and the first output. Answers why the record falls short,
    // or an empty text when it carries everything.
    static QString take(VXEffectPluginIO *io, int inputCount, int maskIndex, VXStepImages *images);
};

#endif
