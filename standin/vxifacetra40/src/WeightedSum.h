#pragma once

namespace vx {

// target[x] = shift + the sum over k of weights[k] * sources[k][x], for
// width pixels: a filter's taps over rows (or over one row shifted), with
// the sums kept in registers across the taps. The same figures on every
// vector unit.
void weightedSum(const float *const *sources, const float *weights, int count, float shift, float *target,
                 int width);

// weightedSum without a shift for weights that read the same backwards
// (count odd, weights[count-1-k] == weights[k]): each pair of taps is added
// before it is weighed, half the multiplications.
void symmetricSum(const float *const *sources, const float *weights, int count, float *target, int width);

} // namespace vx
