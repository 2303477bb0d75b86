#pragma once

namespace vx {

// target[x] = shift + the sum over k of weights[k] * sources[k][x], for
// width pixels: a filter's taps over rows (or over one row shifted), with
// the sums kept in registers across the taps. The same figures on every
// vector unit.
void weightedSum(const float *const *sources, const float *weights, int count, float shift, float *target,
                 int width);

} // namespace vx
