#pragma once

#include "PixelMath.h"

#include <algorithm>
#include <vector>

namespace vx {

// A smooth function of one value sampled over [low, high] and read back with
// linear interpolation (clamped at the ends): per-pixel powers cost a lookup.
class FunctionTable {
public:
    template <class Fn>
    FunctionTable(float low, float high, int samples, Fn fn)
        : m_low(low), m_scale(float(samples - 1) / (high - low)), m_values(size_t(samples))
    {
        for (int i = 0; i < samples; ++i)
            m_values[size_t(i)] = fn(low + (high - low) * float(i) / float(samples - 1));
    }

    float operator()(float x) const
    {
        const float last = float(m_values.size() - 1);
        const float raw = (x - m_low) * m_scale;
        // NaN and values past either end read the end samples.
        const float at = raw > 0.0f ? std::min(raw, last) : 0.0f;
        const size_t i = std::min(clampedIndex(at, m_values.size() - 1), m_values.size() - 2);
        const float w = at - float(i);
        return m_values[i] + (m_values[i + 1] - m_values[i]) * w;
    }

    // The function of count values at once, with the same arithmetic as
    // one at a time; in may be out. Vector units with gathers read eight
    // table entries with one load.
    void apply(const float *in, float *out, int count) const;

private:
    float m_low;
    float m_scale;
    std::vector<float> m_values;
};

} // namespace vx
