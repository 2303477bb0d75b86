/*
 * Keeps the output images of numbered steps and returns their pixel buffers to the plug-in that
 * made them. recordFor hands out the record to fill, keepOutput enters an image as the step's
 * output with the key it was made from, and holds compares that key later.
 */
#include "engine/VXStepCache.h"

#include "plugin/interface/VXEffectInterface.h"

#include <QSet>

VXStepCache::~VXStepCache()
{
    freeAll();
}

VXPImage *VXStepCache::recordFor(int step, VXEffectInterface *maker)
{
    // A reference into the map, so the new record is stored by the assignment below.
    VXPImage *&record = m_records[step];
    if (!record)
        record = new VXPImage{};
    m_makers.insert(record, maker);
    return record;
}

void VXStepCache::keepOutput(int step, VXPImage *image, VXEffectInterface *maker, const VXStepKey &made)
{
    m_outputs.insert(step, image);
    m_makers.insert(image, maker);
    m_made.insert(step, made);
}

bool VXStepCache::holds(int step, const VXStepKey &made) const
{
    const auto kept = m_made.constFind(step);
    // A default key has an empty effect, so it never matches, even against another default key.
    return m_outputs.value(step) && kept != m_made.constEnd() && !kept->effect.isEmpty() && *kept == made;
}

void VXStepCache::release(VXPImage *image)
{
    if (VXEffectInterface *maker = m_makers.value(image))
        maker->deAlloc(image);
}

void VXStepCache::freeOutput(int step)
{
    VXPImage *image = m_outputs.take(step);
    m_made.remove(step);
    if (!image)
        return;
    // This step's entry is already taken out, so a match means another step still uses the image.
    // If steps 2 and 3 share one, freeing 2 keeps the buffers and freeing 3 releases them.
    for (VXPImage *other : qAsConst(m_outputs)) {
        if (other == image)
            return;
    }
    release(image);
}

void VXStepCache::freeAll()
{
    QSet<VXPImage *> released;
    for (VXPImage *image : qAsConst(m_outputs)) {
        if (!image || released.contains(image))
            continue;
        released.insert(image);
        release(image);
    }
    m_outputs.clear();
    for (VXPImage *record : qAsConst(m_records)) {
        // A failed step can leave buffers in a record that never became an output.
        if (!released.contains(record) && record->planes[0])
            release(record);
        delete record;
    }
    m_records.clear();
    m_makers.clear();
    m_made.clear();
}
