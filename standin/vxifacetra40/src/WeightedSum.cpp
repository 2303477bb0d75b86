#include "WeightedSum.h"

#include "VectorClones.h"

#include <cstring>

namespace vx {
namespace {

// Eight floats at once: two halves on the baseline vector unit, one
// register on the wider one.
typedef float Lanes __attribute__((vector_size(32)));

// Lanes read from floats in memory (through a reference, so that the
// baseline build passes no wide vector by value).
VX_INLINE_IN_CLONES void loadLanes(Lanes &v, const float *from)
{
    std::memcpy(&v, from, sizeof v);
}

// The sums of weightedSum and symmetricSum, a block of columns at a time so
// that they stay in registers across the taps. Symmetric: tap k and tap
// count-1-k share weights[k] and are added before they are weighed.
template <bool Symmetric>
VX_INLINE_IN_CLONES void sumTaps(const float *const *sources, const float *weights, int count, float shift,
                                 float *__restrict target, int width)
{
    constexpr int kLanes = 8, kBlock = 4;
    const int weighed = Symmetric ? count / 2 : count;
    int x0 = 0;
    for (; x0 + kBlock * kLanes <= width; x0 += kBlock * kLanes) {
        Lanes sum[kBlock];
        for (Lanes &s : sum)
            s = Lanes{} + shift;
        for (int k = 0; k < weighed; ++k) {
            const Lanes w = Lanes{} + weights[k];
            for (int b = 0; b < kBlock; ++b) {
                Lanes v, mirror;
                loadLanes(v, sources[k] + x0 + b * kLanes);
                if (Symmetric) {
                    loadLanes(mirror, sources[count - 1 - k] + x0 + b * kLanes);
                    v += mirror;
                }
                sum[b] += w * v;
            }
        }
        if (Symmetric) {
            const Lanes w = Lanes{} + weights[weighed];
            for (int b = 0; b < kBlock; ++b) {
                Lanes v;
                loadLanes(v, sources[weighed] + x0 + b * kLanes);
                sum[b] += w * v;
            }
        }
        std::memcpy(target + x0, sum, sizeof sum);
    }
    for (int x = x0; x < width; ++x) {
        float sum = shift;
        for (int k = 0; k < weighed; ++k)
            sum += weights[k] * (Symmetric ? sources[k][x] + sources[count - 1 - k][x] : sources[k][x]);
        if (Symmetric)
            sum += weights[weighed] * sources[weighed][x];
        target[x] = sum;
    }
}

} // namespace

VX_VECTOR_CLONES void weightedSum(const float *const *sources, const float *weights, int count, float shift,
                                  float *__restrict target, int width)
{
    sumTaps<false>(sources, weights, count, shift, target, width);
}

VX_VECTOR_CLONES void symmetricSum(const float *const *sources, const float *weights, int count, float *target,
                                   int width)
{
    sumTaps<true>(sources, weights, count, 0.0f, target, width);
}

} // namespace vx
