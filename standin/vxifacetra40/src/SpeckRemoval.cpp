// Dust and spot removal: a blob is a speck when closings (for dark blobs) or
// openings (for light ones) along segments of every direction, longer than
// its size, take it away, it stands out from its surroundings by more than
// their own texture, and its connected piece fits in the size limit. Specks
// are filled from the ground just around them that is like most of it, ring
// by ring inwards, so the fill follows the ground.
#include "SpeckRemoval.h"

#include "LargeBuffer.h"
#include "PlaneLuma.h"
#include "RunPieces.h"
#include "SegmentExtreme.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace vx {
namespace {

// Fills the masked pixels of one plane (over the same area as mask and
// source) from the outside in: each pass gives every masked pixel beside a
// source pixel the mean of its source neighbours and makes it a source.
void fillFromOutside(cv::Mat plane, cv::Mat mask, cv::Mat source)
{
    const cv::Rect area(0, 0, plane.cols, plane.rows);
    const auto from = [&](int y, int x) { return area.contains(cv::Point(x, y)) && source.at<uchar>(y, x); };
    std::vector<std::pair<cv::Point, float>> ring;
    for (bool left = true; left;) {
        left = false;
        ring.clear();
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                if (!mask.at<uchar>(y, x))
                    continue;
                float sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (from(y + dy, x + dx)) {
                            sum += plane.at<float>(y + dy, x + dx);
                            ++n;
                        }
                if (n > 0)
                    ring.emplace_back(cv::Point(x, y), sum / float(n));
                else
                    left = true;
            }
        for (const auto &[at, v] : ring) {
            plane.at<float>(at) = v;
            mask.at<uchar>(at) = 0;
            source.at<uchar>(at) = 255;
        }
        if (ring.empty())
            return;
    }
}

// The pixels the fill of a speck in `box` reads and writes.
cv::Rect fillArea(const cv::Rect &box, const cv::Rect &whole)
{
    return (box + cv::Size(4, 4) - cv::Point(2, 2)) & whole;
}

// Groups of overlapping rectangles, linked through any chain of overlaps;
// each group in its rectangles' order.
std::vector<std::vector<int>> overlapping(const std::vector<cv::Rect> &areas)
{
    std::vector<int> parent(areas.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    // Rectangles meet only where they share a cell of a coarse grid.
    constexpr int kCell = 64;
    std::unordered_map<long long, std::vector<int>> cells;
    for (int i = 0; i < int(areas.size()); ++i) {
        const cv::Rect &a = areas[size_t(i)];
        for (int cy = a.y / kCell; cy <= (a.y + a.height - 1) / kCell; ++cy)
            for (int cx = a.x / kCell; cx <= (a.x + a.width - 1) / kCell; ++cx) {
                std::vector<int> &cell = cells[(static_cast<long long>(cy) << 32) | unsigned(cx)];
                for (const int j : cell)
                    if ((a & areas[size_t(j)]).area() > 0)
                        parent[size_t(root(i))] = root(j);
                cell.push_back(i);
            }
    }
    std::vector<std::vector<int>> groups;
    std::vector<int> groupOf(areas.size(), -1);
    for (int i = 0; i < int(areas.size()); ++i) {
        int &g = groupOf[size_t(root(i))];
        if (g < 0) {
            g = int(groups.size());
            groups.emplace_back();
        }
        groups[size_t(g)].push_back(i);
    }
    return groups;
}

// Fills the pixels of `own` (a mask over `box`) and those around them that
// lean its way (a speck's soft rim, the ringing of a JPEG); the 8-bit
// luminance follows. The fill comes from the ground around that is like
// most of it: a speck beside an edge is filled from its own side of the
// edge, not smeared across it, and a hair beside it stays.
// planes: the colour planes of a part of the picture at `origin`, which
// holds the speck's area.
void fillSpeck(std::vector<cv::Mat> &planes, cv::Point origin, cv::Mat &luma, const cv::Mat &own, const cv::Rect &box)
{
    const cv::Rect whole(0, 0, luma.cols, luma.rows);
    const cv::Rect grown = (box + cv::Size(2, 2) - cv::Point(1, 1)) & whole;
    const cv::Rect area = fillArea(box, whole);
    cv::Mat core = cv::Mat::zeros(area.size(), CV_8U), mask, rim;
    own.copyTo(core(box - area.tl()));
    cv::dilate(core, mask, cv::Mat());
    cv::dilate(mask, rim, cv::Mat());
    rim &= ~mask;
    const cv::Mat levels = luma(area);
    std::vector<int> ground;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            if (rim.at<uchar>(y, x))
                ground.push_back(levels.at<uchar>(y, x));
    // A picture hardly larger than the speck has no ground to fill it from.
    if (ground.empty())
        return;
    const auto median = [](std::vector<int> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    const int middle = median(ground);
    for (int &level : ground)
        level = std::abs(level - middle);
    // Within twice the rim's own spread, and never finer than 12 levels.
    const int spread = std::max(12, 2 * median(ground));
    cv::Mat source, leaning;
    cv::inRange(levels, cv::Scalar(middle - spread), cv::Scalar(middle + spread), source);
    if (cv::mean(levels, core)[0] < middle)
        cv::compare(levels, middle - spread, leaning, cv::CMP_LT);
    else
        cv::compare(levels, middle + spread, leaning, cv::CMP_GT);
    mask &= core | leaning;
    source &= ~mask;
    for (cv::Mat &plane : planes)
        fillFromOutside(plane(area - origin), mask.clone(), source.clone());
    for (int y = grown.y; y < grown.y + grown.height; ++y)
        for (int x = grown.x; x < grown.x + grown.width; ++x) {
            const cv::Point at(x - origin.x, y - origin.y);
            luma.at<uchar>(y, x) = cv::saturate_cast<uchar>(
                255.0f * vx::luma(planes[0].at<float>(at), planes[1].at<float>(at), planes[2].at<float>(at)));
        }
}

// Segments of `side` pixels, centred: across, and down, down to the right
// and down to the left by `shift` columns a row.
struct Segment {
    cv::Mat element;
    int shift;
};

std::array<Segment, 4> lineSegments(int side)
{
    const cv::Mat down = cv::Mat::eye(side, side, CV_8U);
    cv::Mat downLeft;
    cv::flip(down, downLeft, 1);
    return {Segment{cv::Mat::ones(1, side, CV_8U), 0}, Segment{cv::Mat::ones(side, 1, CV_8U), 0}, Segment{down, 1},
            Segment{downLeft, -1}};
}

// Erodes (most false) or dilates rows of `in` along a segment into `out`
// (those rows). OpenCV visits every pixel of the segment and runs fast on
// short segments but down the picture; from this length on running extremes
// down the picture and doubled spans across it cost less.
constexpr int kRunningFrom = 15;

void extremes(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, const Segment &segment, bool most,
              std::vector<uchar> &scratch)
{
    const int side = std::max(segment.element.rows, segment.element.cols);
    const bool down = segment.element.cols == 1 && side > 1;
    if (side < kRunningFrom && down) {
        downExtreme(in, out, rows, side, most);
    } else if (side < kRunningFrom) {
        if (most)
            cv::dilate(in.rowRange(rows.start, rows.end), out, segment.element);
        else
            cv::erode(in.rowRange(rows.start, rows.end), out, segment.element);
    } else if (segment.element.rows == 1) {
        acrossExtreme(in, out, rows, side, most, scratch);
    } else {
        segmentExtreme(in, out, rows, side, segment.shift, most, scratch);
    }
}

// A closing only raises, an opening only lowers: either's distance from the
// luminance is its fill. Takes the least fill of each kind over the
// directions into `darkest` and `lightest` (the first direction sets them),
// and after the last direction the larger of the two into `darkest`. One
// row of n pixels.
void takeFillsRow(const uchar *__restrict l, const uchar *__restrict c, const uchar *__restrict o,
                  uchar *__restrict dark, uchar *__restrict light, int n, bool first, bool last)
{
    // One plain loop per case: the compiler runs each over many pixels an instruction.
    if (first) {
        for (int x = 0; x < n; ++x) {
            dark[x] = uchar(c[x] - l[x]);
            light[x] = uchar(l[x] - o[x]);
        }
    } else {
        for (int x = 0; x < n; ++x) {
            dark[x] = std::min(dark[x], uchar(c[x] - l[x]));
            light[x] = std::min(light[x], uchar(l[x] - o[x]));
        }
    }
    if (last)
        for (int x = 0; x < n; ++x)
            dark[x] = std::max(dark[x], light[x]);
}

void takeFills(const cv::Mat &levels, const cv::Mat &closed, const cv::Mat &opened, cv::Mat darkest, cv::Mat lightest,
               bool first, bool last)
{
    for (int y = 0; y < levels.rows; ++y)
        takeFillsRow(levels.ptr<uchar>(y), closed.ptr<uchar>(y), opened.ptr<uchar>(y), darkest.ptr<uchar>(y),
                     lightest.ptr<uchar>(y), levels.cols, first, last);
}

// Rows that short segments take through all directions at once: with their
// dilations and closings they stay in the cache.
constexpr int kCachedRows = 64;
// Rows beyond its own that a blur of one pixel in floats reads on either side.
constexpr int kBlurReach = 4;
// Columns summed down at a time: their sums stay in the cache.
constexpr int kSummedColumns = 256;

// Image-sized buffers that every pass reuses: a fresh one costs its first
// touch again at each size. The byte planes share one block, which holds the
// float sums of the ground's texture before the passes: they are measured in
// memory the passes touch anyway. Each plane is a picture of its own, not a
// part of the block: filters would read its neighbours as the rows beyond
// its edges.
struct SpeckBuffers {
    explicit SpeckBuffers(cv::Size size)
        : bytes(largeMat(4 * size.height, size.width, CV_8U)), strength(plane(size, 0)), lighter(plane(size, 1)),
          grown(plane(size, 2)), shrunk(plane(size, 3))
    {
    }
    // A float plane over the same memory, valid while the buffers live.
    cv::Mat asFloats() const { return cv::Mat(strength.size(), CV_32F, bytes.data); }
    cv::Mat bytes, strength, lighter, grown, shrunk;
    // Memory of each strip of rows, kept over the passes, and its size.
    std::vector<std::vector<uchar>> scratch;
    size_t scratchBytes = 0;

private:
    cv::Mat plane(cv::Size size, int i) { return cv::Mat(size, CV_8U, bytes.ptr(i * size.height)); }
};

// The picture as the fills so far left it: the untouched source, scaled to
// 0..1, and the colours of the pixels filled. A bit a pixel marks the filled
// ones: few pixels are, and a byte plane would be cleared fresh each run.
class FilledPicture {
public:
    FilledPicture(const std::vector<cv::Mat> &source, double scale, SpeckFills &fills)
        : source_(source), scale_(scale), fills_(fills),
          filled_((size_t(source[0].rows) * size_t(source[0].cols) + 63) / 64, 0)
    {
        for (const auto &[at, colour] : fills_)
            mark(at);
    }
    // The colour planes of `area`, CV_32F.
    std::vector<cv::Mat> read(const cv::Rect &area) const
    {
        std::vector<cv::Mat> planes(3);
        for (int c = 0; c < 3; ++c)
            source_[size_t(c)](area).convertTo(planes[size_t(c)], CV_32F, scale_);
        for (int y = area.y; y < area.y + area.height; ++y) {
            // The fills of the row's part come in order, from the first at or after its start.
            auto fill = fills_.end();
            for (int x = area.x; x < area.x + area.width; ++x) {
                const long long at = key(y, x);
                if (!(filled_[size_t(at) / 64] >> (at % 64) & 1))
                    continue;
                fill = fill == fills_.end() ? std::lower_bound(fills_.begin(), fills_.end(), at, before) : fill;
                while (fill->first < at)
                    ++fill;
                for (int c = 0; c < 3; ++c)
                    planes[size_t(c)].at<float>(y - area.y, x - area.x) = fill->second[c];
            }
        }
        return planes;
    }
    long long key(int y, int x) const { return static_cast<long long>(y) * source_[0].cols + x; }
    // Takes a pass's fills, each pixel at most once: one merge of two
    // ordered lists, where a table would grow a node at a time on one core.
    void take(SpeckFills &&more)
    {
        std::sort(more.begin(), more.end(), [](const SpeckFill &p, const SpeckFill &q) { return p.first < q.first; });
        SpeckFills merged;
        merged.reserve(fills_.size() + more.size());
        auto old = fills_.begin();
        for (const SpeckFill &fill : more) {
            for (; old != fills_.end() && old->first < fill.first; ++old)
                merged.push_back(*old);
            if (old != fills_.end() && old->first == fill.first)
                ++old;
            merged.push_back(fill);
            mark(fill.first);
        }
        merged.insert(merged.end(), old, fills_.end());
        fills_.swap(merged);
    }

private:
    static bool before(const SpeckFill &fill, long long at) { return fill.first < at; }
    void mark(long long at) { filled_[size_t(at) / 64] |= uint64_t(1) << (at % 64); }

    const std::vector<cv::Mat> &source_;
    double scale_;
    SpeckFills &fills_;
    std::vector<uint64_t> filled_;
};

// Segments longer than the specks of a pass: odd, centred on their pixel.
int segmentSide(int limit)
{
    return (limit + 3) | 1;
}

// OpenCV runs a morphology on one core: the passes run one strip of rows a core.
int stripCount(int rows)
{
    return std::max(1, std::min(rows, cv::getNumThreads()));
}

// One pass: specks of at most `limit` pixels across; progress between from and to.
// threshold: the least strength of a speck at each pixel, 8-bit levels.
// luma: the planes' luminance in 8-bit levels (detection needs no finer
// steps, and 8-bit morphology runs many pixels to an instruction), kept up
// to date with every fill.
bool removeSpecksUpTo(FilledPicture &picture, cv::Mat &luma, int limit, const cv::Mat &threshold,
                      SpeckBuffers &buffers, const WorkProgress &progress, double from, double to)
{
    const auto at = [&](double share) { return progress(from + (to - from) * share); };
    // A closing (or opening) with a segment longer than the limit fills a
    // blob that fits in the limit whatever the segment's direction; a thin
    // line (a hair, a gap in fur) it fills only across, never along. The
    // least fill over four directions is a speck's strength: lines and their
    // crossings come apart from the specks on them.
    const int side = segmentSide(limit);
    const std::array<Segment, 4> segments = lineSegments(side);
    cv::Mat &strength = buffers.strength, &lighter = buffers.lighter, &grown = buffers.grown, &shrunk = buffers.shrunk;
    // OpenCV runs a morphology on one core. Strips of one erosion or
    // dilation read the rows beyond them from the whole picture, so strips on
    // every core give what one pass gives; a closing is two such steps.
    // Each strip's scratch memory is sized at its first use, on its own core.
    const int strips = stripCount(luma.rows);
    buffers.scratch.resize(size_t(strips));
    using RowsWork = std::function<void(const cv::Range &, std::vector<uchar> &)>;
    const auto inRows = [&](double share, const RowsWork &work, cv::Range part = cv::Range::all()) {
        if (part == cv::Range::all())
            part = cv::Range(0, luma.rows);
        cv::parallel_for_(
            cv::Range(0, strips),
            [&](const cv::Range &range) {
                for (int k = range.start; k < range.end; ++k) {
                    std::vector<uchar> &scratch = buffers.scratch[size_t(k)];
                    if (scratch.size() < buffers.scratchBytes) {
                        scratch.clear();
                        scratch.resize(buffers.scratchBytes);
                    }
                    work(cv::Range(part.start + part.size() * k / strips, part.start + part.size() * (k + 1) / strips),
                         scratch);
                }
            },
            strips);
        return at(share);
    };
    const auto last = [&segments](size_t i) { return i + 1 == segments.size(); };
    if (side < kRunningFrom) {
        // Short segments: a few rows at a time through every direction,
        // while they are in the cache. A closing of the rows reads the
        // dilation of the rows half a segment beyond them, made alongside.
        const int reach = side / 2;
        const RowsWork fills = [&](const cv::Range &rows, std::vector<uchar> &unused) {
                cv::Mat up, down, closed, opened;
                for (int start = rows.start; start < rows.end; start += kCachedRows) {
                    const int end = std::min(rows.end, start + kCachedRows);
                    const int top = std::max(0, start - reach), bottom = std::min(luma.rows, end + reach);
                    for (size_t i = 0; i < segments.size(); ++i) {
                        const Segment &segment = segments[i];
                        up.create(bottom - top, luma.cols, CV_8U);
                        down.create(bottom - top, luma.cols, CV_8U);
                        closed.create(end - start, luma.cols, CV_8U);
                        opened.create(end - start, luma.cols, CV_8U);
                        extremes(luma, up, cv::Range(top, bottom), segment, true, unused);
                        extremes(luma, down, cv::Range(top, bottom), segment, false, unused);
                        extremes(up, closed, cv::Range(start - top, end - top), segment, false, unused);
                        extremes(down, opened, cv::Range(start - top, end - top), segment, true, unused);
                        takeFills(luma.rowRange(start, end), closed, opened, strength.rowRange(start, end),
                                  lighter.rowRange(start, end), i == 0, last(i));
                    }
                }
        };
        // The upper half of the picture, then the lower: progress between them.
        if (!inRows(0.14, fills, cv::Range(0, luma.rows / 2)) || !inRows(0.28, fills, cv::Range(luma.rows / 2, luma.rows)))
            return false;
    } else {
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment &segment = segments[i];
            // The closing and the opening of each row go into the fills as
            // they come: no picture of either.
            const auto take = [&](int y, const uchar *closed, const uchar *opened) {
                takeFillsRow(luma.ptr<uchar>(y), closed, opened, strength.ptr<uchar>(y), lighter.ptr<uchar>(y),
                             luma.cols, i == 0, last(i));
            };
            // Across, a row needs no other: all four steps a row at a time.
            if (segment.element.rows == 1) {
                if (!inRows(0.07 * double(i + 1), [&](const cv::Range &rows, std::vector<uchar> &scratch) {
                        acrossClosings(luma, rows, side, scratch, take);
                    }))
                    return false;
                continue;
            }
            if (!inRows(0.07 * double(i) + 0.035, [&](const cv::Range &rows, std::vector<uchar> &scratch) {
                    cv::Mat up = grown.rowRange(rows.start, rows.end), down = shrunk.rowRange(rows.start, rows.end);
                    extremes(luma, up, rows, segment, true, scratch);
                    extremes(luma, down, rows, segment, false, scratch);
                }))
                return false;
            if (!inRows(0.07 * double(i + 1), [&](const cv::Range &rows, std::vector<uchar> &scratch) {
                    segmentExtremes(grown, shrunk, rows, side, segment.shift, scratch, take);
                }))
                return false;
        }
    }
    if (!at(0.3))
        return false;
    // Only pixels near the strongest of their neighbourhood: a speck touching
    // fainter structure (a window frame, fur) comes apart from it. The most
    // over a square is the most across of the most down.
    const Segment across{cv::Mat::ones(1, 2 * limit + 1, CV_8U), 0}, down{cv::Mat::ones(2 * limit + 1, 1, CV_8U), 0};
    // The dilations, erosions and the lighter fills are done with: their
    // planes take the nearby strength and the candidates.
    cv::Mat &candidates = grown, &nearby = shrunk;
    if (!inRows(0.5, [&](const cv::Range &rows, std::vector<uchar> &scratch) {
            cv::Mat part = nearby.rowRange(rows.start, rows.end), downwards = lighter.rowRange(rows.start, rows.end);
            extremes(strength, downwards, rows, down, true, scratch);
            extremes(downwards, part, cv::Range(0, downwards.rows), across, true, scratch);
            // In 16 bits and without branches, many pixels an instruction.
            const int cols = luma.cols;
            for (int y = rows.start; y < rows.end; ++y) {
                const uchar *__restrict s = strength.ptr<uchar>(y), *__restrict t = threshold.ptr<uchar>(y),
                                        *__restrict n = nearby.ptr<uchar>(y);
                uchar *__restrict c = candidates.ptr<uchar>(y);
                for (int x = 0; x < cols; ++x) {
                    const bool strong = s[x] > t[x], leading = uint16_t(10 * s[x]) > uint16_t(6 * n[x]);
                    c[x] = uchar(-int(strong & leading));
                }
            }
        }))
        return false;
    const RunPieces pieces(candidates);
    if (!at(0.6))
        return false;
    const cv::Rect whole(0, 0, luma.cols, luma.rows);
    const int margin = limit / 2 + 2;
    // Which pieces are specks depends on the strengths and pieces alone, which
    // no fill changes: all cores judge them.
    std::vector<uchar> speck(size_t(pieces.count()), 0);
    cv::parallel_for_(cv::Range(0, pieces.count()), [&](const cv::Range &range) {
        for (int i = range.start; i < range.end; ++i) {
            const cv::Rect &box = pieces.box(i);
            if (box.width > limit || box.height > limit)
                continue;
            int peak = 0;
            pieces.forEachRun(i, [&](const RunPieces::Run &run) {
                const uchar *s = strength.ptr<uchar>(run.y);
                for (int x = run.from; x < run.to; ++x)
                    peak = std::max(peak, int(s[x]));
            });
            // Isolated: around it nothing stands out nearly as much; in fur
            // or foliage every small piece has neighbours like it.
            const cv::Rect around = (box + cv::Size(2 * margin, 2 * margin) - cv::Point(margin, margin)) & whole;
            const cv::Rect own = ((box + cv::Size(2, 2)) - cv::Point(1, 1)) & whole;
            const double rivalFrom = 0.7 * peak;
            bool isolated = true;
            for (int y = around.y; isolated && y < around.y + around.height; ++y) {
                const uchar *s = strength.ptr<uchar>(y);
                const bool beside = y >= own.y && y < own.y + own.height;
                for (int x = around.x; x < around.x + around.width; ++x)
                    if (s[x] > rivalFrom && !(beside && x >= own.x && x < own.x + own.width)) {
                        isolated = false;
                        break;
                    }
            }
            speck[size_t(i)] = isolated;
        }
    });
    if (!at(0.7))
        return false;
    // A fill reads and writes the area around its speck alone: specks whose
    // areas overlap are filled in order, one group after another, and the
    // groups on all cores at once, as one core filling all in order would.
    std::vector<int> order;
    std::vector<cv::Rect> areas;
    for (int i = 0; i < pieces.count(); ++i)
        if (speck[size_t(i)]) {
            order.push_back(i);
            areas.push_back(fillArea(pieces.box(i), whole));
        }
    const std::vector<std::vector<int>> groups = overlapping(areas);
    // Each group fills a copy of the part of the picture it covers; what
    // changed goes into the picture once all are done.
    std::vector<SpeckFills> changed(groups.size());
    if (!inStrips(int(groups.size()), 4, progress, from + (to - from) * 0.7, to, [&](const cv::Range &range) {
            for (int g = range.start; g < range.end; ++g) {
                cv::Rect span = areas[size_t(groups[size_t(g)].front())];
                for (const int k : groups[size_t(g)])
                    span |= areas[size_t(k)];
                std::vector<cv::Mat> planes = picture.read(span);
                std::vector<cv::Mat> before(3);
                for (int c = 0; c < 3; ++c)
                    before[size_t(c)] = planes[size_t(c)].clone();
                for (const int k : groups[size_t(g)]) {
                    const int i = order[size_t(k)];
                    fillSpeck(planes, span.tl(), luma, pieces.mask(i), pieces.box(i));
                }
                for (int y = 0; y < span.height; ++y)
                    for (int x = 0; x < span.width; ++x) {
                        const cv::Vec3f colour(planes[0].at<float>(y, x), planes[1].at<float>(y, x),
                                               planes[2].at<float>(y, x));
                        if (colour != cv::Vec3f(before[0].at<float>(y, x), before[1].at<float>(y, x),
                                                before[2].at<float>(y, x)))
                            changed[size_t(g)].emplace_back(picture.key(y + span.y, x + span.x), colour);
                    }
            }
        }))
        return false;
    // The groups' areas do not overlap: each pixel comes from one group at most.
    SpeckFills all;
    for (SpeckFills &group : changed)
        all.insert(all.end(), group.begin(), group.end());
    picture.take(std::move(all));
    return true;
}

} // namespace

bool findSpecks(const std::vector<cv::Mat> &source, double scale, float side, float contrast,
                const WorkProgress &progress, SpeckFills &fills)
{
    const std::vector<cv::Mat> &planes = source;
    const int limit = std::max(1, int(std::lround(side)));
    // The ground's own texture: the mean fine detail around each pixel. Fur
    // or foliage is full of small dark gaps; a speck stands out from them by
    // far more than they differ among themselves.
    const int around = 4 * limit + 5;
    const int rows = planes[0].rows, cols = planes[0].cols;
    SpeckBuffers buffers(planes[0].size());
    cv::Mat threshold = largeMat(rows, cols, CV_8U), levels = largeMat(rows, cols, CV_8U);
    if (!progress(0.002))
        return false;
    // The fine detail a few rows at a time, from their luminance and that of
    // the rows the blur reads beyond them, summed across into the one float
    // plane; then the sums down, a few columns at a time. The sums down start
    // at the top of the picture, not again at every strip.
    cv::Mat spread = buffers.asFloats();
    if (!inStrips(rows, 3, progress, 0.002, 0.007, [&](const cv::Range &part) {
            std::vector<cv::Mat> few(3);
            cv::Mat near, fine;
            for (int start = part.start; start < part.end; start += kCachedRows) {
                const int end = std::min(part.end, start + kCachedRows);
                const int top = std::max(0, start - kBlurReach), bottom = std::min(rows, end + kBlurReach);
                for (int c = 0; c < 3; ++c)
                    planes[size_t(c)].rowRange(top, bottom).convertTo(few[size_t(c)], CV_32F, scale);
                planeLuma(few, cv::Range(0, bottom - top), near);
                const cv::Mat own = near.rowRange(start - top, end - top);
                own.convertTo(levels.rowRange(start, end), CV_8U, 255.0);
                cv::GaussianBlur(own, fine, cv::Size(), 1.0);
                cv::absdiff(own, fine, fine);
                cv::Mat sums = spread.rowRange(start, end);
                cv::boxFilter(fine, sums, CV_32F, cv::Size(around, 1));
            }
        }))
        return false;
    if (!inStrips(cols, 2, progress, 0.007, 0.01, [&](const cv::Range &part) {
            cv::Mat sums;
            for (int from = part.start; from < part.end; from += kSummedColumns) {
                const int to = std::min(part.end, from + kSummedColumns);
                cv::boxFilter(spread.colRange(from, to), sums, CV_32F, cv::Size(1, around));
                cv::Mat least = threshold.colRange(from, to);
                sums.convertTo(least, CV_8U, 3.0 * 255.0);
                cv::max(least, cv::Scalar(contrast * 255.0), least);
            }
        }))
        return false;
    if (!progress(0.02))
        return false;
    // Small specks first, at their own size: at a larger one the closing also
    // takes away the structure next to them and the pieces grow together.
    FilledPicture picture(source, scale, fills);
    // The strips' scratch memory sized for the largest segments, not grown
    // again (and cleared afresh) from size to size.
    if (segmentSide(limit) >= kRunningFrom)
        buffers.scratchBytes = extremesScratch(rows / stripCount(rows) + 1, cols, segmentSide(limit));
    std::vector<int> sizes;
    for (int size = std::min(2, limit); sizes.empty() || sizes.back() < limit; size = std::min(3 * size, limit))
        sizes.push_back(size);
    for (size_t i = 0; i < sizes.size(); ++i)
        if (!removeSpecksUpTo(picture, levels, sizes[i], threshold, buffers, progress, double(i) / double(sizes.size()),
                              double(i + 1) / double(sizes.size())))
            return false;
    return true;
}

bool removeSpecks(std::vector<cv::Mat> &planes, float side, float contrast, const WorkProgress &progress)
{
    SpeckFills fills;
    if (!findSpecks(planes, 1.0, side, contrast, progress, fills))
        return false;
    for (const auto &[at, colour] : fills)
        for (int c = 0; c < 3; ++c)
            planes[size_t(c)].at<float>(int(at / planes[0].cols), int(at % planes[0].cols)) = colour[c];
    return true;
}

} // namespace vx
