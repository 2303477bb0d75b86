#pragma once

#include "DisplayTransform.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vx {

// Display transforms kept per profile pair and input depth, keyed by a hash of
// the profile bytes and checked against the bytes; may be dropped at any time.
class ColourTransformCache {
public:
    using Transform = std::shared_ptr<const DisplayTransform>;

    static ColourTransformCache &instance();

    // The transform, or null with error set when a profile cannot be used.
    Transform transform(const uint8_t *source, size_t sourceSize, const uint8_t *display, size_t displaySize,
                        bool sixteen, std::string &error);

private:
    struct Entry {
        std::string source;
        std::string display;
        bool sixteen;
        Transform transform;
    };
    static constexpr size_t kMaxEntries = 16;

    std::mutex m_mutex;
    std::unordered_multimap<uint64_t, Entry> m_entries;
};

} // namespace vx
