#pragma once

#include "engine/VXStepKey.h"

#include <vxifacetra40.h>

#include <QMap>

class VXEffectInterface;

// The output records of the numbered steps of a run. Each step number gets
// one record, reused whenever that number runs again; the records belong to
// the cache, their pixel buffers to the plug-in that filled them, which is
// kept with each record so that every buffer goes back to its maker.
class VXStepCache {
public:
    VXStepCache() = default;
    ~VXStepCache();
    VXStepCache(const VXStepCache &) = delete;
    VXStepCache &operator=(const VXStepCache &) = delete;

    // The record for the step number, made zero-filled the first time, that
    // the maker is about to fill.
    VXPImage *recordFor(int step, VXEffectInterface *maker);
    // made: what the output was made from; an output kept without it is never reused.
    void keepOutput(int step, VXPImage *image, VXEffectInterface *maker, const VXStepKey &made = VXStepKey());
    // Whether the step's output is still held and was made from what made describes.
    bool holds(int step, const VXStepKey &made) const;
    // The step's record is being filled anew: its output no longer matches what it was made from.
    void forget(int step) { m_made.remove(step); }
    VXPImage *output(int step) const { return m_outputs.value(step); }
    // Releases the step's buffers unless another step shares the image; the record stays.
    void freeOutput(int step);
    // Releases every buffer through its maker and destroys every record.
    void freeAll();

private:
    void release(VXPImage *image);

    QMap<int, VXPImage *> m_outputs;
    QMap<int, VXPImage *> m_records;
    QMap<VXPImage *, VXEffectInterface *> m_makers;
    QMap<int, VXStepKey> m_made;
};
