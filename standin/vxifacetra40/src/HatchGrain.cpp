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
    m_first = y0;
    m_last = y1;
    m_top = m_place.fullY(y0) - m_reachY;
    m_noiseRows = m_place.fullY(y1 - 1) + m_reachY + 1 - m_top;
    // Chunks differ by a row or two: the buffers are kept rather than their
    // pages zeroed afresh for each.
    const int rows = pieces() * m_noiseRows, columns = (kPiece - 1) * m_place.decimation + 2 * m_reachX + 1;
    if (m_noise.rows < rows || m_noise.cols != columns)
        m_noise.create(rows, columns, CV_32F);
    if (m_grain.rows < y1 - y0)
        m_grain.create(y1 - y0, m_width, CV_32F);
}

int HatchGrain::pieces() const
{
    return (m_width + kPiece - 1) / kPiece;
}

void HatchGrain::drawPiece(int piece)
{
    const int x0 = piece * kPiece, count = std::min(kPiece, m_width - x0);
    // The noise the piece's samples reach, in its own rows of the buffer.
    cv::Mat noise = m_noise.rowRange(piece * m_noiseRows, (piece + 1) * m_noiseRows);
    const int left = m_place.fullX(x0) - m_reachX;
    const int columns = m_place.fullX(x0 + count - 1) + m_reachX + 1 - left;
    for (int r = 0; r < noise.rows; ++r)
        drawNoiseRow(noise.ptr<float>(r), columns, left, 1, float(m_top + r), 1.0f, m_seed);
    std::vector<const float *> sources(m_samples.size());
    for (int y = m_first; y < m_last; ++y) {
        for (size_t k = 0; k < m_samples.size(); ++k)
            sources[k] = noise.ptr<float>(m_place.fullY(y) + m_samples[k].offset.y - m_top)
                         + (m_reachX + m_samples[k].offset.x);
        sum(sources.data(), m_grain.ptr<float>(y - m_first) + x0, count);
    }
}

const float *HatchGrain::row(int y) const
{
    return m_grain.ptr<float>(y - m_first);
}

void HatchGrain::sum(const float *const *sources, float *target, int count) const
{
    const int step = m_place.decimation;
    if (step == 1) {
        weightedSum(sources, m_weights.data(), int(m_weights.size()), m_shift, target, count);
        return;
    }
    // A decimated preview reads every step-th pixel.
    std::fill(target, target + count, m_shift);
    for (size_t k = 0; k < m_weights.size(); ++k)
        for (int x = 0; x < count; ++x)
            target[x] += m_weights[k] * sources[k][x * step];
}

} // namespace vx
