#include "FacetraComposer.h"
#include "FacetraSettings.h"
#include "PixelMath.h"
#include "PlaneImage.h"
#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

// Colour distance at which a reduced pixel stops lending its region colour
// to a full-size pixel: keeps region borders on the input's own edges.
constexpr float kGuideSigma = 0.08f;
// Every reduced neighbour keeps some say, so a pixel near a reduced pixel's
// centre can still join the neighbouring region its colour belongs to.
constexpr float kSpatialFloor = 0.25f;
// Colour lines over regions keep this share of their region's colour (or of
// its distance to white when inverted). Drawn alone on paper they take the
// photograph's own colour, so that they read as coloured pencil lines; on
// black paper lightened by this share, so that dark colours still show.
constexpr float kLineShade = 0.25f;
constexpr float kBlackPaperLift = 0.5f;

// Source positions of full-size pixels on a reduced axis, for linear sampling.
struct Axis {
    std::vector<int> lo, hi;
    std::vector<float> w;

    Axis(int full, int reduced) : lo(size_t(full)), hi(size_t(full)), w(size_t(full))
    {
        const float scale = float(reduced) / float(full);
        for (int i = 0; i < full; ++i) {
            const float v = std::clamp((i + 0.5f) * scale - 0.5f, 0.0f, float(reduced - 1));
            lo[i] = std::min(int(v), reduced - 1);
            hi[i] = std::min(lo[i] + 1, reduced - 1);
            w[i] = v - float(lo[i]);
        }
    }
};

// Whether the region colours around each reduced pixel agree: the pixel,
// its right and lower neighbours and the one diagonally below (the last row
// and column repeat). Full-size pixels between four agreeing reduced pixels
// take their colour as it is.
cv::Mat flatNeighbourhoods(const cv::Mat &colour)
{
    cv::Mat flat(colour.size(), CV_8U);
    cv::parallel_for_(cv::Range(0, colour.rows), [&](const cv::Range &r) {
        for (int j = r.start; j < r.end; ++j) {
            const cv::Vec3f *top = colour.ptr<cv::Vec3f>(j);
            const cv::Vec3f *bottom = colour.ptr<cv::Vec3f>(std::min(j + 1, colour.rows - 1));
            uint8_t *out = flat.ptr<uint8_t>(j);
            for (int i = 0; i < colour.cols; ++i) {
                const int right = std::min(i + 1, colour.cols - 1);
                out[i] = top[i] == top[right] && top[i] == bottom[i] && top[i] == bottom[right];
            }
        }
    });
    return flat;
}

// Rows of a one-channel reduced layer sampled across to full width, kept
// for the rows of a band that fall between the same two reduced rows: each
// full-size row then only blends two of them, a loop the vector units run.
class WideRows {
public:
    // Reduced row j of layer, across to full width, made in the place that
    // does not hold row keep.
    const float *row(const cv::Mat &layer, const Axis &ax, int j, int keep)
    {
        for (const Kept &k : m_kept)
            if (k.index == j)
                return k.values.data();
        Kept &k = m_kept[0].index == keep ? m_kept[1] : m_kept[0];
        k.index = j;
        k.values.resize(ax.w.size());
        const float *r = layer.ptr<float>(j);
        for (size_t x = 0; x < k.values.size(); ++x) {
            const int a = ax.lo[x], b = ax.hi[x];
            k.values[x] = r[a] + ax.w[x] * (r[b] - r[a]);
        }
        return k.values.data();
    }

private:
    struct Kept {
        int index = -1;
        std::vector<float> values;
    };
    Kept m_kept[2];
};

// One row's working values, planar, kept by a task from row to row.
struct ComposeRow {
    explicit ComposeRow(int width) : base{std::vector<float>(size_t(width)), std::vector<float>(size_t(width)),
                                          std::vector<float>(size_t(width))},
                                     alpha(size_t(width)) {}
    std::vector<float> base[3];
    std::vector<float> alpha;
    WideRows ink, detail;
};

// Two neighbouring rows of a reduced layer and the weight of the lower one.
template <typename P>
struct RowPair {
    const P *top = nullptr, *bottom = nullptr;
    float w = 0;
};

template <typename P>
RowPair<P> rowsOf(const cv::Mat &m, const Axis &ay, int y)
{
    if (m.empty())
        return {};
    return {m.ptr<P>(ay.lo[y]), m.ptr<P>(ay.hi[y]), ay.w[y]};
}

// Row y of a one-channel reduced layer at full width: its two reduced rows
// sampled across (kept in wide), then blended down.
RowPair<float> wideRowsOf(const cv::Mat &m, const Axis &ax, const Axis &ay, int y, WideRows &wide)
{
    if (m.empty())
        return {};
    const int upper = ay.lo[y], lower = ay.hi[y];
    const float *top = wide.row(m, ax, upper, lower);
    return {top, wide.row(m, ax, lower, upper), ay.w[y]};
}

// The passes over a row that have no branches per pixel, each a loop the
// vector units run. Layers come as wide rows (see wideRowsOf).
VX_VECTOR_CLONES void addDetail(const RowPair<float> &detail, int width, float *__restrict r, float *__restrict g,
                                float *__restrict b)
{
    for (int x = 0; x < width; ++x) {
        const float d = detail.top[x] + detail.w * (detail.bottom[x] - detail.top[x]);
        r[x] += d;
        g[x] += d;
        b[x] += d;
    }
}

VX_VECTOR_CLONES void inkCover(const RowPair<float> &ink, float lo, float hi, int width, float *__restrict alpha)
{
    for (int x = 0; x < width; ++x)
        alpha[x] = smoothstep(lo, hi, ink.top[x] + ink.w * (ink.bottom[x] - ink.top[x]));
}

// What lines are drawn in: none drawn; black or white; the photograph's own
// colour, on white or lifted on black paper; the region's colour shaded
// darker, or lighter when inverted.
enum class Line { None, Mono, Own, OwnOnBlack, Shade, ShadeInverted };

Line lineOf(const FacetraSettings &s, bool inked)
{
    if (!inked)
        return Line::None;
    if (s.monoLines)
        return Line::Mono;
    if (!s.drawsRegions())
        return s.inverted ? Line::OwnOnBlack : Line::Own;
    return s.inverted ? Line::ShadeInverted : Line::Shade;
}

// One channel of the finished row: the base (or paper), the line over it
// where there is ink, clamped and rounded to the output's samples. The
// line's kind is a template argument, so that the loop has no branches.
template <Line L, typename T>
VX_INLINE_IN_CLONES void finishChannel(const T *__restrict src, const float *__restrict base, const float *__restrict alpha,
                   bool regions, float paper, float monoInk, float white, int width, T *__restrict dst)
{
    const float inv = 1.0f / white;
    for (int x = 0; x < width; ++x) {
        float result = regions ? base[x] : paper;
        if constexpr (L != Line::None) {
            const float b = std::clamp(base[x], 0.0f, 1.0f);
            const float own = std::clamp(src[x] * inv, 0.0f, 1.0f);
            float line = 0.0f;
            if constexpr (L == Line::Mono)
                line = monoInk;
            else if constexpr (L == Line::Own)
                line = own;
            else if constexpr (L == Line::OwnOnBlack)
                line = own + kBlackPaperLift * (1.0f - own);
            else if constexpr (L == Line::Shade)
                line = b * kLineShade;
            else
                line = 1.0f - (1.0f - b) * kLineShade;
            const float blended = result + alpha[x] * (line - result);
            result = alpha[x] > 0.0f ? blended : result;
        }
        // Through int, so that the conversion runs on the vector units.
        dst[x] = T(int(std::clamp(result, 0.0f, 1.0f) * white + 0.5f));
    }
}

template <typename T>
VX_VECTOR_CLONES void finishChannel(Line line, const T *src, const float *base, const float *alpha, bool regions,
                                    float paper, float monoInk, float white, int width, T *dst)
{
    switch (line) {
    case Line::None: finishChannel<Line::None>(src, base, alpha, regions, paper, monoInk, white, width, dst); break;
    case Line::Mono: finishChannel<Line::Mono>(src, base, alpha, regions, paper, monoInk, white, width, dst); break;
    case Line::Own: finishChannel<Line::Own>(src, base, alpha, regions, paper, monoInk, white, width, dst); break;
    case Line::OwnOnBlack:
        finishChannel<Line::OwnOnBlack>(src, base, alpha, regions, paper, monoInk, white, width, dst);
        break;
    case Line::Shade: finishChannel<Line::Shade>(src, base, alpha, regions, paper, monoInk, white, width, dst); break;
    case Line::ShadeInverted:
        finishChannel<Line::ShadeInverted>(src, base, alpha, regions, paper, monoInk, white, width, dst);
        break;
    }
}

template <typename T>
class Composer {
public:
    Composer(const VXPImage &in, VXPImage &out, const FacetraLayers &layers, const FacetraSettings &s)
        : m_in(in), m_out(out), m_layers(layers), m_settings(s),
          m_x(in.width, layers.guide.cols), m_y(in.height, layers.guide.rows),
          m_inkX(in.width, std::max(layers.ink.cols, 1)), m_inkY(in.height, std::max(layers.ink.rows, 1)),
          m_detailX(in.width, std::max(layers.detail.cols, 1)), m_detailY(in.height, std::max(layers.detail.rows, 1)),
          m_sameSize(layers.guide.cols == in.width && layers.guide.rows == in.height),
          m_needRegion(s.drawsRegions()),
          m_white(whiteOf(in))
    {
        if (m_needRegion && !m_sameSize)
            m_flat = flatNeighbourhoods(layers.colour);
    }

    void rows(int begin, int end) const
    {
        ComposeRow work(m_in.width);
        for (int y = begin; y < end; ++y)
            row(y, work);
    }

private:
    // The region colour of a pixel whose four reduced neighbours differ: each
    // lends its colour by its distance and by how close its guide colour is
    // to the pixel's own.
    cv::Vec3f region(const float g[3], int x, const RowPair<cv::Vec3f> &guide,
                     const RowPair<cv::Vec3f> &colour) const
    {
        const int a = m_x.lo[x], b = m_x.hi[x];
        const cv::Vec3f &c00 = colour.top[a], &c01 = colour.top[b];
        const cv::Vec3f &c10 = colour.bottom[a], &c11 = colour.bottom[b];
        const float wx = m_x.w[x], wy = colour.w;
        const float linear[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
        const cv::Vec3f *guides[4] = {&guide.top[a], &guide.top[b], &guide.bottom[a], &guide.bottom[b]};
        const cv::Vec3f *colours[4] = {&c00, &c01, &c10, &c11};
        const float k = 1.0f / (2.0f * kGuideSigma * kGuideSigma);
        cv::Vec3f sum(0, 0, 0), plain(0, 0, 0);
        float weight = 0;
        for (int i = 0; i < 4; ++i) {
            const cv::Vec3f &n = *guides[i];
            const float d0 = g[0] - n[0], d1 = g[1] - n[1], d2 = g[2] - n[2];
            // A Cauchy-like fall-off: close to a Gaussian's, without exp per pixel.
            const float r = 1.0f + (d0 * d0 + d1 * d1 + d2 * d2) * k;
            const float w = (kSpatialFloor + linear[i]) / (r * r);
            sum += w * *colours[i];
            plain += linear[i] * *colours[i];
            weight += w;
        }
        return weight > 1e-12f ? sum / weight : plain;
    }

    // The region colours of row y into the row's base.
    void regionRow(const T *const src[3], int y, ComposeRow &work) const
    {
        float *base[3] = {work.base[0].data(), work.base[1].data(), work.base[2].data()};
        const int width = m_in.width;
        if (m_sameSize) {
            const cv::Vec3f *colour = m_layers.colour.ptr<cv::Vec3f>(y);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    base[c][x] = colour[x][c];
            return;
        }
        const RowPair<cv::Vec3f> guide = rowsOf<cv::Vec3f>(m_layers.guide, m_y, y);
        const RowPair<cv::Vec3f> colour = rowsOf<cv::Vec3f>(m_layers.colour, m_y, y);
        const uint8_t *flat = m_flat.ptr<uint8_t>(m_y.lo[y]);
        const float inv = 1.0f / m_white;
        for (int x = 0; x < width; ++x) {
            const int a = m_x.lo[x];
            cv::Vec3f c;
            if (flat[a]) {
                c = colour.top[a];
            } else {
                const float g[3] = {src[0][x] * inv, src[1][x] * inv, src[2][x] * inv};
                c = region(g, x, guide, colour);
            }
            for (int k = 0; k < 3; ++k)
                base[k][x] = c[k];
        }
    }

    void row(int y, ComposeRow &work) const
    {
        const FacetraSettings &s = m_settings;
        const T *src[3];
        T *dst[3];
        for (int c = 0; c < 3; ++c) {
            src[c] = reinterpret_cast<const T *>(m_in.planes[c] + size_t(y) * m_in.rowBytes);
            dst[c] = reinterpret_cast<T *>(m_out.planes[c] + size_t(y) * m_out.rowBytes);
        }
        const int width = m_in.width;
        const float paper = s.inverted ? 0.0f : 1.0f;
        if (m_needRegion)
            regionRow(src, y, work);
        else
            for (std::vector<float> &channel : work.base)
                std::fill(channel.begin(), channel.end(), paper);
        const RowPair<float> detail = wideRowsOf(m_layers.detail, m_detailX, m_detailY, y, work.detail);
        if (detail.top)
            addDetail(detail, width, work.base[0].data(), work.base[1].data(), work.base[2].data());
        const RowPair<float> ink = wideRowsOf(m_layers.ink, m_inkX, m_inkY, y, work.ink);
        if (ink.top)
            inkCover(ink, s.crispLines ? 0.4f : 0.15f, s.crispLines ? 0.6f : 0.85f, width, work.alpha.data());
        const Line line = lineOf(s, ink.top != nullptr);
        for (int c = 0; c < 3; ++c)
            finishChannel<T>(line, src[c], work.base[c].data(), work.alpha.data(), s.drawsRegions(), paper,
                             s.inverted ? 1.0f : 0.0f, m_white, width, dst[c]);
    }

    const VXPImage &m_in;
    VXPImage &m_out;
    const FacetraLayers &m_layers;
    const FacetraSettings &m_settings;
    Axis m_x, m_y, m_inkX, m_inkY, m_detailX, m_detailY;
    bool m_sameSize;
    bool m_needRegion;
    float m_white;
    cv::Mat m_flat;
};

} // namespace

bool composeFacetra(const VXPImage &in, VXPImage &out, const FacetraLayers &layers,
                    const FacetraSettings &settings, Progress &progress, double from, double to)
{
    if (is16Bit(in)) {
        const Composer<uint16_t> composer(in, out, layers, settings);
        return parallelRows(in.height, progress, from, to, [&](int b, int e) { composer.rows(b, e); });
    }
    const Composer<uint8_t> composer(in, out, layers, settings);
    return parallelRows(in.height, progress, from, to, [&](int b, int e) { composer.rows(b, e); });
}

} // namespace vx
