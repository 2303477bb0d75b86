/*
 * Turns a smoothed picture into flat patches of colour. Each pixel gets an integer code for its
 * colour level, equal codes that touch are gathered into numbered areas, and a label image holds
 * each pixel's area number. Small areas are then absorbed by relabelling their pixels, and the
 * final labels decide which pixels are averaged together. The averages come from the smoothed
 * colours, not from the quantised levels, so the codes serve to find the areas and nothing else.
 */
#include "FlatRegions.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vx {
namespace {

// Colour level of every pixel: luma and the two chroma differences, each
// cut into steps, packed into one integer.
cv::Mat levelCodes(const cv::Mat &rgb, float step)
{
    cv::Mat codes(rgb.size(), CV_32S);
    const float inv = 1.0f / step;
    // Step must be above 0. The two spare levels leave room for values at or just past 1, and span
    // cubed has to fit an int, which holds up to a span of 1290.
    const int span = int(std::ceil(1.0f / step)) + 2;
    cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const cv::Vec3f *p = rgb.ptr<cv::Vec3f>(y);
            int *code = codes.ptr<int>(y);
            for (int x = 0; x < rgb.cols; ++x) {
                const float luma = 0.299f * p[x][0] + 0.587f * p[x][1] + 0.114f * p[x][2];
                const float cb = 0.564f * (p[x][2] - luma) + 0.5f;
                const float cr = 0.713f * (p[x][0] - luma) + 0.5f;
                // With step 0.25, span is 6: a grey of 0.6 gives qy = 2 and, its chroma being
                // centred on 0.5, qb = qr = 2, so the code is (2 * 6 + 2) * 6 + 2 = 86.
                const int qy = std::clamp(int(luma * inv), 0, span - 1);
                const int qb = std::clamp(int(cb * inv), 0, span - 1);
                const int qr = std::clamp(int(cr * inv), 0, span - 1);
                code[x] = (qy * span + qb) * span + qr;
            }
        }
    });
    return codes;
}

// Follows parents up to the run that is its own parent, pointing each visited run at its
// grandparent on the way so that later searches are shorter.
int findRoot(std::vector<int> &parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// A stretch of one row with one code: [begin, end).
struct Run {
    int begin;
    int end;
    int code;
};

// 4-connected areas of equal code, found between runs rather than pixels
// (smoothed, quantised pictures have long runs); areas are numbered
// 0..count-1 in the order their first pixel is met.
class Areas {
public:
    explicit Areas(const cv::Mat &codes)
        : m_rows(codes.rows)
        , m_rowRuns(size_t(codes.rows))
    {
        // Each row fills its own list, so the rows need no lock; joinRows needs all of them
        // finished.
        cv::parallel_for_(cv::Range(0, m_rows), [&](const cv::Range &r) {
            for (int y = r.start; y < r.end; ++y)
                m_rowRuns[size_t(y)] = rowRuns(codes.ptr<int>(y), codes.cols);
        });
        joinRows();
    }

    int count() const { return int(m_size.size()); }
    int size(int area) const { return m_size[size_t(area)]; }

    cv::Mat labels(int cols) const
    {
        cv::Mat labels(m_rows, cols, CV_32S);
        cv::parallel_for_(cv::Range(0, m_rows), [&](const cv::Range &r) {
            for (int y = r.start; y < r.end; ++y) {
                int *out = labels.ptr<int>(y);
                const auto &runs = m_rowRuns[size_t(y)];
                const int *area = m_runArea.data() + m_firstRun[size_t(y)];
                for (size_t k = 0; k < runs.size(); ++k)
                    std::fill(out + runs[k].begin, out + runs[k].end, area[k]);
            }
        });
        return labels;
    }

private:
    static std::vector<Run> rowRuns(const int *code, int cols)
    {
        std::vector<Run> runs;
        for (int x = 0; x < cols;) {
            const int begin = x;
            while (x < cols && code[x] == code[begin])
                ++x;
            runs.push_back({begin, x, code[begin]});
        }
        return runs;
    }

    void joinRows()
    {
        // Running totals turn a row and a position in it into one run number: rows of 3, 2 and 4
        // runs give 0, 3, 5, 9, the last being the number of all runs.
        m_firstRun.resize(size_t(m_rows) + 1, 0);
        for (int y = 0; y < m_rows; ++y)
            m_firstRun[size_t(y) + 1] = m_firstRun[size_t(y)] + int(m_rowRuns[size_t(y)].size());
        std::vector<int> parent(size_t(m_firstRun.back()));
        std::iota(parent.begin(), parent.end(), 0);
        // Runs of neighbouring rows that overlap and share a code are one area.
        for (int y = 1; y < m_rows; ++y) {
            const auto &up = m_rowRuns[size_t(y) - 1], &row = m_rowRuns[size_t(y)];
            const int upBase = m_firstRun[size_t(y) - 1], base = m_firstRun[size_t(y)];
            for (size_t i = 0, j = 0; i < up.size() && j < row.size();) {
                if (up[i].code == row[j].code) {
                    const int a = findRoot(parent, upBase + int(i)), b = findRoot(parent, base + int(j));
                    // The smaller number becomes the root, so an area's root is its first run in
                    // reading order.
                    if (a != b)
                        parent[size_t(std::max(a, b))] = std::min(a, b);
                }
                // Whichever run ends first is done with; the other may still overlap the next one.
                // When both end together both move on, so runs that touch only at a corner are not
                // joined.
                if (up[i].end < row[j].end)
                    ++i;
                else if (row[j].end < up[i].end)
                    ++j;
                else
                    ++i, ++j;
            }
        }
        m_runArea.assign(parent.size(), -1);
        for (int y = 0; y < m_rows; ++y) {
            const auto &runs = m_rowRuns[size_t(y)];
            for (size_t k = 0; k < runs.size(); ++k) {
                const int run = m_firstRun[size_t(y)] + int(k);
                const int root = findRoot(parent, run);
                if (m_runArea[size_t(root)] < 0) {
                    // count() is the size of m_size, so it gives the next free number only if read
                    // before the push_back.
                    m_runArea[size_t(root)] = count();
                    m_size.push_back(0);
                }
                m_runArea[size_t(run)] = m_runArea[size_t(root)];
                m_size[size_t(m_runArea[size_t(run)])] += runs[k].end - runs[k].begin;
            }
        }
    }

    int m_rows;
    std::vector<std::vector<Run>> m_rowRuns;
    std::vector<int> m_firstRun; // index of each row's first run among all runs
    std::vector<int> m_runArea;  // area number of every run
    std::vector<int> m_size;     // pixels of every area
};

// Gives every pixel of a small area the label of the nearest pixel of a large one.
void joinSmallAreas(cv::Mat &labels, const Areas &areas, float minArea)
{
    std::vector<uint8_t> small(size_t(areas.count()));
    int smallPixels = 0;
    for (int i = 0; i < areas.count(); ++i) {
        // An area of exactly minArea pixels counts as large and stays.
        small[size_t(i)] = areas.size(i) < minArea;
        smallPixels += small[size_t(i)] ? areas.size(i) : 0;
    }
    const int total = int(labels.total());
    // Either nothing needs joining or no large area exists to take a label from; the labels then
    // stay as they are.
    if (smallPixels == 0 || smallPixels == total)
        return;
    int *lab = labels.ptr<int>(0);
    cv::Mat mask(labels.size(), CV_8U);
    uint8_t *isSmall = mask.ptr<uint8_t>(0);
    // distanceTransform looks for the nearest zero pixel, so large areas must be the zeros.
    cv::parallel_for_(cv::Range(0, total), [&](const cv::Range &r) {
        for (int i = r.start; i < r.end; ++i)
            isSmall[i] = small[size_t(lab[i])] ? 255 : 0;
    });
    cv::Mat distance, nearest;
    cv::distanceTransform(mask, distance, nearest, cv::DIST_L2, cv::DIST_MASK_3, cv::DIST_LABEL_PIXEL);
    // Every large-area pixel carries its own seed number; map seeds to labels.
    double maxSeed = 0;
    cv::minMaxLoc(nearest, nullptr, &maxSeed);
    std::vector<int> seedLabel(size_t(maxSeed) + 1, 0);
    const int *seed = nearest.ptr<int>(0);
    // No two large-area pixels share a seed number, so the parallel writes go to different slots.
    cv::parallel_for_(cv::Range(0, total), [&](const cv::Range &r) {
        for (int i = r.start; i < r.end; ++i)
            if (!isSmall[i])
                seedLabel[size_t(seed[i])] = lab[i];
    });
    // This has to wait for the pass above, as a pixel's seed may lie in any row. Each pixel picks
    // for itself, so one small area can be split between several large neighbours.
    cv::parallel_for_(cv::Range(0, total), [&](const cv::Range &r) {
        for (int i = r.start; i < r.end; ++i)
            if (isSmall[i])
                lab[i] = seedLabel[size_t(seed[i])];
    });
}

} // namespace

cv::Mat flattenRegions(const cv::Mat &smoothed, float step, float minArea, Progress &progress, double from,
                       double to)
{
    // The loops below and in joinSmallAreas step through pixels as one long array, which needs
    // rows without gaps between them.
    CV_Assert(smoothed.type() == CV_32FC3 && smoothed.isContinuous());
    const Areas areas(levelCodes(smoothed, step));
    cv::Mat labels = areas.labels(smoothed.cols);
    const int count = areas.count();
    if (!progress.report(from + 0.4 * (to - from)))
        return cv::Mat();
    // Every area has at least one pixel, so a limit of 1 or less would find none to join.
    if (minArea > 1)
        joinSmallAreas(labels, areas, minArea);
    if (!progress.report(from + 0.8 * (to - from)))
        return cv::Mat();

    // Sums per area number, with the pixel count in the fourth place; doubles keep large areas
    // from losing precision. The loop is serial because distant pixels can add to the same sum.
    std::vector<cv::Vec4d> sums(static_cast<size_t>(count), cv::Vec4d::all(0));
    const int total = int(labels.total());
    const int *lab = labels.ptr<int>(0);
    const cv::Vec3f *colour = smoothed.ptr<cv::Vec3f>(0);
    for (int i = 0; i < total; ++i) {
        cv::Vec4d &s = sums[lab[i]];
        s[0] += colour[i][0];
        s[1] += colour[i][1];
        s[2] += colour[i][2];
        s[3] += 1;
    }
    std::vector<cv::Vec3f> mean(static_cast<size_t>(count));
    // Areas that were joined to others keep their number but have no pixels left; they are skipped
    // to avoid 0 / 0, and no label refers to their mean.
    for (int i = 0; i < count; ++i)
        if (sums[i][3] > 0)
            mean[i] = cv::Vec3f(float(sums[i][0] / sums[i][3]), float(sums[i][1] / sums[i][3]),
                                float(sums[i][2] / sums[i][3]));

    cv::Mat flat(smoothed.size(), CV_32FC3);
    cv::Vec3f *out = flat.ptr<cv::Vec3f>(0);
    cv::parallel_for_(cv::Range(0, total), [&](const cv::Range &r) {
        for (int i = r.start; i < r.end; ++i)
            out[i] = mean[size_t(lab[i])];
    });
    return flat;
}

} // namespace vx
