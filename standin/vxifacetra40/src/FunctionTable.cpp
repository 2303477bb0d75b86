/*
 * Reads a whole row of values from the sampled function. The table is passed as a plain view to an
 * AVX2 loop that takes eight values per step, or to the scalar loop where the build or the
 * processor lacks AVX2. The scalar loop also finishes the values left over from the AVX2 one, so a
 * change to the arithmetic must be made in both.
 */
#include "FunctionTable.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VX_TABLE_GATHERS 1
#endif

namespace vx {
namespace {

struct TableView {
    const float *values;
    int last;
    float low, scale;
};

void applyOneByOne(const TableView &t, const float *in, float *out, int count)
{
    const float lastAt = float(t.last);
    for (int x = 0; x < count; ++x) {
        const float raw = (in[x] - t.low) * t.scale;
        const float at = raw > 0.0f ? std::min(raw, lastAt) : 0.0f;
        // As clampedIndex, then one short of the end.
        const int i = std::min(!(at > 0.0f) ? 0 : at >= lastAt ? t.last : int(at), t.last - 1);
        // With low 0, scale 4 and last 4, an input of 0.6 lies at 2.4: entry 2 plus 0.4 of the way
        // to entry 3. An input of 1 gives i = 3 and w = 1, which yields the last entry without
        // reading past it.
        const float w = at - float(i);
        out[x] = t.values[i] + (t.values[i + 1] - t.values[i]) * w;
    }
}

#ifdef VX_TABLE_GATHERS
// Eight values at a time, the same operations in the same order (no fused
// multiply-add): the results equal applyOneByOne's to the last bit.
__attribute__((target("avx2"))) void applyGathered(const TableView &t, const float *in, float *out, int count)
{
    const __m256 low = _mm256_set1_ps(t.low), scale = _mm256_set1_ps(t.scale);
    const __m256 lastAt = _mm256_set1_ps(float(t.last)), zero = _mm256_setzero_ps();
    const __m256i lastStart = _mm256_set1_epi32(t.last - 1);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256 raw = _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(in + x), low), scale);
        // Not above 0, NaN included: 0. Above: at most the last position.
        const __m256 at = _mm256_and_ps(_mm256_cmp_ps(raw, zero, _CMP_GT_OQ), _mm256_min_ps(raw, lastAt));
        const __m256i i = _mm256_min_epi32(_mm256_cvttps_epi32(at), lastStart);
        const __m256 w = _mm256_sub_ps(at, _mm256_cvtepi32_ps(i));
        const __m256 a = _mm256_i32gather_ps(t.values, i, 4);
        const __m256 b = _mm256_i32gather_ps(t.values + 1, i, 4);
        _mm256_storeu_ps(out + x, _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), w)));
    }
    applyOneByOne(t, in + x, out + x, count - x);
}

bool gathers()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

} // namespace

void FunctionTable::apply(const float *in, float *out, int count) const
{
    const TableView t{m_values.data(), int(m_values.size()) - 1, m_low, m_scale};
#ifdef VX_TABLE_GATHERS
    // The processor is asked once, on the first call; later calls reuse the answer.
    static const bool useGathers = gathers();
    if (useGathers)
        return applyGathered(t, in, out, count);
#endif
    applyOneByOne(t, in, out, count);
}

} // namespace vx
