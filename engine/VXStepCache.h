#pragma once

#include <vxifacetra40.h>

#include <QMap>

class VXEffectInterface;

// The output records of the numbered steps of a run. Each step number gets
// one record, reused whenever that number runs again; the records belong to
// the cache, their pixel buffers to the plug-in that filled them.
class VXStepCache {
public:
    VXStepCache() = default;
    ~VXStepCache();
    VXStepCache(const VXStepCache &) = delete;
    VXStepCache &operator=(const VXStepCache &) = delete;

    // The record for the step number, made zero-filled the first time.
    VXPImage *recordFor(int step);
    void keepOutput(int step, VXPImage *image) { m_outputs.insert(step, image); }
    VXPImage *output(int step) const { return m_outputs.value(step); }
    // Releases the step's buffers unless another step shares the image; the record stays.
    void freeOutput(int step, VXEffectInterface *plugin);
    // Releases every buffer through the plug-in and destroys every record.
    void freeAll(VXEffectInterface *plugin);

private:
    QMap<int, VXPImage *> m_outputs;
    QMap<int, VXPImage *> m_records;
};
