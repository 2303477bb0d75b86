#include "WeightedSum.h"

#include "VectorClones.h"

#include <cstring>

namespace vx {
namespace {

// Eight floats at once: two halves on the baseline vector unit, one
// register on the wider one.
typedef float Lanes __attribute__((vector_size(32)));

} // namespace

VX_VECTOR_CLONES void weightedSum(const float *const *sources, const float *weights, int count, float shift,
                                  float *__restrict target, int width)
{
    constexpr int kLanes = 8, kBlock = 4;
    int x0 = 0;
    for (; x0 + kBlock * kLanes <= width; x0 += kBlock * kLanes) {
        Lanes sum[kBlock];
        for (Lanes &s : sum)
            s = Lanes{} + shift;
        for (int k = 0; k < count; ++k) {
            const Lanes w = Lanes{} + weights[k];
            for (int b = 0; b < kBlock; ++b) {
                Lanes v;
                std::memcpy(&v, sources[k] + x0 + b * kLanes, sizeof v);
                sum[b] += w * v;
            }
        }
        std::memcpy(target + x0, sum, sizeof sum);
    }
    for (int x = x0; x < width; ++x) {
        float sum = shift;
        for (int k = 0; k < count; ++k)
            sum += weights[k] * sources[k][x];
        target[x] = sum;
    }
}

} // namespace vx
