#include "HatchGrain.h"

#include "NoiseRows.h"
#include "WeightedSum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx {

HatchGrain::HatchGrain(cv::Vec2f direction, float length, uint32_t seed, const ImagePlace &place, int width)
    : m_samples(samplesAlongLine(direction, length)), m_seed(seed), m_place(place), m_width(width)
{
    double squares = 0;
    for (const LineSample &s : m_samples) {
        m_reachX = std::max(m_reachX, std::abs(s.offset.x));
        m_reachY = std::max(m_reachY, std::abs(s.offset.y));
        squares += double(s.weight) * double(s.weight);
    }
    // The white noise takes 2^24 evenly spaced values from -1 on: mean
    // -2^-24, variance (1 - 2^-48) / 3. Its samples at different pixels are
    // independent, so the average's variance is that times the sum of the
    // squared weights.
    const double mean = -std::ldexp(1.0, -24);
    const double deviation = std::sqrt(squares * (1.0 - std::ldexp(1.0, -48)) / 3.0);
    for (const LineSample &s : m_samples)
        m_weights.push_back(float(s.weight / deviation));
    m_shift = float(-mean / deviation);
}

void HatchGrain::prepare(int y0, int y1)
{
    m_top = m_place.fullY(y0) - m_reachY;
    const int rows = m_place.fullY(y1 - 1) + m_reachY + 1 - m_top;
    const int left = m_place.fullX(0) - m_reachX;
    // Chunks differ by a row or two: the buffer is kept rather than its pages
    // zeroed afresh for each.
    const int columns = m_place.fullX(m_width - 1) + m_reachX + 1 - left;
    if (m_buffer.rows < rows || m_buffer.cols != columns)
        m_buffer.create(rows, columns, CV_32F);
    m_noise = m_buffer.rowRange(0, rows);
    cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y)
            drawNoiseRow(m_noise.ptr<float>(y), m_noise.cols, left, 1, float(m_top + y), 1.0f, m_seed);
    });
}

void HatchGrain::row(int y, float *target) const
{
    const int step = m_place.decimation;
    std::vector<const float *> sources;
    for (const LineSample &s : m_samples)
        sources.push_back(m_noise.ptr<float>(m_place.fullY(y) + s.offset.y - m_top) + (m_reachX + s.offset.x));
    if (step == 1) {
        weightedSum(sources.data(), m_weights.data(), int(sources.size()), m_shift, target, m_width);
        return;
    }
    // A decimated preview reads every step-th pixel.
    std::fill(target, target + m_width, m_shift);
    for (size_t k = 0; k < sources.size(); ++k)
        for (int x = 0; x < m_width; ++x)
            target[x] += m_weights[k] * sources[k][x * step];
}

} // namespace vx
