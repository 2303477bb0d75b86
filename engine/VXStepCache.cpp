#include "engine/VXStepCache.h"

#include "plugin/VXEffectInterface.h"

#include <QSet>

VXStepCache::~VXStepCache()
{
    // Without a plug-in the buffers cannot be given back; the records at least go.
    freeAll(nullptr);
}

VXPImage *VXStepCache::recordFor(int step)
{
    VXPImage *&record = m_records[step];
    if (!record)
        record = new VXPImage{};
    return record;
}

void VXStepCache::freeOutput(int step, VXEffectInterface *plugin)
{
    VXPImage *image = m_outputs.take(step);
    if (!image || !plugin)
        return;
    for (VXPImage *other : qAsConst(m_outputs)) {
        if (other == image)
            return;
    }
    plugin->deAlloc(image);
}

void VXStepCache::freeAll(VXEffectInterface *plugin)
{
    QSet<VXPImage *> released;
    for (VXPImage *image : qAsConst(m_outputs)) {
        if (!image || released.contains(image))
            continue;
        released.insert(image);
        if (plugin)
            plugin->deAlloc(image);
    }
    m_outputs.clear();
    for (VXPImage *record : qAsConst(m_records)) {
        // A failed step can leave buffers in a record that never became an output.
        if (plugin && !released.contains(record) && record->planes[0])
            plugin->deAlloc(record);
        delete record;
    }
    m_records.clear();
}
