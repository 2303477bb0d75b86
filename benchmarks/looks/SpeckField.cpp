/*
 * Draws repeatable dust specks on a copy of a photograph and later tells what share of them still
 * shows in a processed picture. The constructor picks seeded random centres, sets each speck's
 * level from the ring around it in the clean picture and keeps the centres; visibleShare()
 * measures those same centres again. Both use one contrast measure, so a result needs the size and
 * 8-bit BGR layout of the clean picture.
 */
#include "SpeckField.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRing = 6;
constexpr int kVisible = 25;

// The ring's median per channel.
cv::Vec3b ringMedian(const cv::Mat &bgr, cv::Point centre)
{
    std::vector<uchar> samples[3];
    for (int i = 0; i < 32; ++i) {
        const double a = 2 * CV_PI * i / 32;
        const cv::Point p(centre.x + int(std::lround(kRing * std::cos(a))), centre.y + int(std::lround(kRing * std::sin(a))));
        const cv::Vec3b v = bgr.at<cv::Vec3b>(p);
        for (int c = 0; c < 3; ++c)
            samples[c].push_back(v[c]);
    }
    cv::Vec3b out;
    for (int c = 0; c < 3; ++c) {
        // Index 16 of the 32 samples is the upper of the two middle ones, so a few stray pixels on
        // the ring barely move it.
        std::nth_element(samples[c].begin(), samples[c].begin() + 16, samples[c].end());
        out[c] = samples[c][16];
    }
    return out;
}

int contrast(const cv::Mat &bgr, cv::Point centre)
{
    const cv::Vec3b ring = ringMedian(bgr, centre), v = bgr.at<cv::Vec3b>(centre);
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(int(v[c]) - int(ring[c])));
    return most;
}

// A square of side 2..4 around the centre, rounded at the corners from 4 on.
void drawSpeck(cv::Mat &bgr, cv::Point centre, int side, uchar level)
{
    // Side 2 covers offsets 0 to 1, side 3 covers -1 to 1 and side 4 covers -1 to 2, so the centre
    // that contrast() reads is painted at each size.
    const int x0 = centre.x - (side - 1) / 2, y0 = centre.y - (side - 1) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool corner = side >= 4 && (x == 0 || x == side - 1) && (y == 0 || y == side - 1);
            if (!corner)
                bgr.at<cv::Vec3b>(y0 + y, x0 + x) = cv::Vec3b(level, level, level);
        }
}

} // namespace

SpeckField::SpeckField(const cv::Mat &clean, int count, uint64_t seed)
    : m_specked(clean.clone())
{
    cv::RNG rng(seed);
    // The margin of 9 keeps the ring inside the picture, and the spacing of 16 keeps it off
    // neighbouring specks.
    const int margin = kRing + 3, spacing = 2 * kRing + 4;
    // The cap on tries ends the loop on a crowded picture, so count() may be below the number
    // asked for.
    for (int tries = 0; int(m_centres.size()) < count && tries < 200 * count; ++tries) {
        const cv::Point centre(rng.uniform(margin, clean.cols - margin), rng.uniform(margin, clean.rows - margin));
        const bool crowded = std::any_of(m_centres.begin(), m_centres.end(), [&](cv::Point other) {
            return std::abs(other.x - centre.x) < spacing && std::abs(other.y - centre.y) < spacing;
        });
        if (crowded)
            continue;
        // Dark specks on light ground and white ones on dark, as dust shows.
        const cv::Vec3b ring = ringMedian(clean, centre);
        // A sum above 384 means some channel is at least 129, so a dark level of at most 49
        // differs from it by 80 or more.
        const bool light = (int(ring[0]) + ring[1] + ring[2]) > 3 * 128;
        const uchar level = light ? uchar(rng.uniform(10, 50)) : uchar(rng.uniform(215, 250));
        cv::Mat trial = m_specked(cv::Rect(centre.x - kRing - 1, centre.y - kRing - 1, 2 * kRing + 3, 2 * kRing + 3)).clone();
        drawSpeck(m_specked, centre, rng.uniform(2, 5), level);
        if (contrast(m_specked, centre) < 3 * kVisible) {
            trial.copyTo(m_specked(cv::Rect(centre.x - kRing - 1, centre.y - kRing - 1, 2 * kRing + 3, 2 * kRing + 3)));
            continue;
        }
        m_centres.push_back(centre);
    }
}

double SpeckField::visibleShare(const cv::Mat &result) const
{
    if (m_centres.empty())
        return 0;
    const auto visible = std::count_if(m_centres.begin(), m_centres.end(),
                                       [&](cv::Point centre) { return contrast(result, centre) > kVisible; });
    return double(visible) / double(m_centres.size());
}
