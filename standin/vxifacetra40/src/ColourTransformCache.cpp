/*
 * Keeps colour transforms for reuse, so that a pair of profiles is not opened and combined again
 * for each picture. A lookup goes by a hash of both profiles and the sample depth, then compares
 * the full bytes; a miss builds the transform and stores it. One mutex guards lookup and building
 * alike.
 */
#include "ColourTransformCache.h"

#include <functional>
#include <string_view>

namespace vx {

namespace {

using ProfileHandle = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

ProfileHandle openProfile(const std::string &bytes)
{
    return ProfileHandle(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())), &cmsCloseProfile);
}

} // namespace

ColourTransformCache &ColourTransformCache::instance()
{
    static ColourTransformCache cache;
    return cache;
}

ColourTransformCache::Transform ColourTransformCache::transform(const uint8_t *source, size_t sourceSize,
                                                                const uint8_t *display, size_t displaySize,
                                                                bool sixteen, std::string &error)
{
    std::string sourceBytes(reinterpret_cast<const char *>(source), sourceSize);
    std::string displayBytes(reinterpret_cast<const char *>(display), displaySize);
    const std::hash<std::string_view> hash;
    const uint64_t key = hash(sourceBytes) * 31 + hash(displayBytes) * 2 + (sixteen ? 1 : 0);

    // Held while building too, so threads asking for the same new pair build it once, though other
    // callers wait.
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto range = m_entries.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        const Entry &e = it->second;
        // Different profiles can share a hash, so the key alone decides nothing.
        if (e.sixteen == sixteen && e.source == sourceBytes && e.display == displayBytes)
            return e.transform;
    }

    ProfileHandle in = openProfile(sourceBytes);
    ProfileHandle out = openProfile(displayBytes);
    if (!in || !out) {
        error = !in ? "the source colour profile cannot be read" : "the display colour profile cannot be read";
        return nullptr;
    }
    Transform result = DisplayTransform::create(in.get(), out.get(), sixteen, error);
    // A failure is not stored, so the next request tries again.
    if (!result)
        return nullptr;
    // A full cache is emptied whole, with no record of which entries were used last.
    if (m_entries.size() >= kMaxEntries)
        m_entries.clear();
    m_entries.emplace(key, Entry{std::move(sourceBytes), std::move(displayBytes), sixteen, result});
    return result;
}

} // namespace vx
