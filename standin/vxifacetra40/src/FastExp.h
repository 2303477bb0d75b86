#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vx {

// Float bits as integers in the order of the floats' values (negative ones
// reversed); the mapping is its own inverse.
inline int32_t orderedBits(int32_t bits)
{
    return bits ^ ((bits >> 31) & 0x7FFFFFFF);
}

// x limited to lo..hi (NaN to lo) by integer min and max: float ones would become
// branches once the compiler propagates the limits as constants.
inline float clampWithoutBranches(float x, float lo, float hi)
{
    int32_t bits, loBits, hiBits;
    std::memcpy(&bits, &x, sizeof bits);
    std::memcpy(&loBits, &lo, sizeof loBits);
    std::memcpy(&hiBits, &hi, sizeof hiBits);
    // NaNs of either sign order below everything: they end up at lo.
    const int32_t nan = (0x7F800000 - (bits & 0x7FFFFFFF)) >> 31;
    const int32_t key = (orderedBits(bits) & ~nan) | (INT32_MIN & nan);
    bits = orderedBits(std::min(std::max(key, orderedBits(loBits)), orderedBits(hiBits)));
    float clamped;
    std::memcpy(&clamped, &bits, sizeof clamped);
    return clamped;
}

// exp(x) within about two units in the last place, for x known to lie in
// -88..88 (no NaN): written without calls or conditions so that loops over
// it vectorise. Arguments below about -87 give 0 (no denormals to slow the
// arithmetic that follows).
inline float fastExpInRange(float x)
{
    constexpr float kLog2e = 1.44269504f;
    // ln 2 split in two: kLn2High has few mantissa bits, so n * kLn2High is exact.
    constexpr float kLn2High = 0.693145751953125f;
    constexpr float kLn2Low = 1.42860682e-6f;
    // Adding 1.5 * 2^23 rounds to an integer, which then sits in the low mantissa bits.
    constexpr float kRound = 12582912.0f;
    constexpr uint32_t kRoundBits = 0x4B400000u;

    const float shifted = x * kLog2e + kRound;
    const float n = shifted - kRound;
    const float r = (x - n * kLn2High) - n * kLn2Low;
    // exp(r) for |r| <= ln2 / 2: the Taylor series to r^6 is off by 1.2e-7 at most.
    float p = 1.0f / 720.0f;
    p = p * r + 1.0f / 120.0f;
    p = p * r + 1.0f / 24.0f;
    p = p * r + 1.0f / 6.0f;
    p = p * r + 0.5f;
    p = p * r + 1.0f;
    p = p * r + 1.0f;
    // 2^n from the integer in shifted's mantissa: its high bits fall out of the
    // shift. Below 2^-125 a mask (a sign shift rather than a comparison, for
    // the same reason) makes the scale 0.
    uint32_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    const int32_t exponent = int32_t(bits - kRoundBits);
    const uint32_t keep = ~uint32_t((exponent + 125) >> 31);
    bits = ((bits + 127u) << 23) & keep;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}

// fastExpInRange for any argument: NaN gives 0; above 88 the result stays at exp(88).
inline float fastExp(float x)
{
    return fastExpInRange(clampWithoutBranches(x, -88.0f, 88.0f));
}

} // namespace vx
