#include "FacetraComposer.h"
#include "FacetraSettings.h"
#include "PixelMath.h"
#include "PlaneImage.h"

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
    }

    void rows(int begin, int end) const
    {
        for (int y = begin; y < end; ++y)
            row(y);
    }

private:
    // Two neighbouring rows of a reduced layer and the weight of the lower one.
    template <typename P>
    struct RowPair {
        const P *top = nullptr, *bottom = nullptr;
        float w = 0;
    };

    template <typename P>
    static RowPair<P> rowsOf(const cv::Mat &m, const Axis &ay, int y)
    {
        if (m.empty())
            return {};
        return {m.ptr<P>(ay.lo[y]), m.ptr<P>(ay.hi[y]), ay.w[y]};
    }

    static float sample(const RowPair<float> &r, const Axis &ax, int x)
    {
        const int a = ax.lo[x], b = ax.hi[x];
        const float top = r.top[a] + ax.w[x] * (r.top[b] - r.top[a]);
        const float bottom = r.bottom[a] + ax.w[x] * (r.bottom[b] - r.bottom[a]);
        return top + r.w * (bottom - top);
    }

    cv::Vec3f region(const float g[3], int x, const RowPair<cv::Vec3f> &guide,
                     const RowPair<cv::Vec3f> &colour) const
    {
        const int a = m_x.lo[x], b = m_x.hi[x];
        const cv::Vec3f &c00 = colour.top[a], &c01 = colour.top[b];
        const cv::Vec3f &c10 = colour.bottom[a], &c11 = colour.bottom[b];
        // Inside a flat region all four neighbours agree: nothing to weigh.
        if (c00 == c01 && c00 == c10 && c00 == c11)
            return c00;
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

    void row(int y) const
    {
        const FacetraSettings &s = m_settings;
        const T *src[3];
        T *dst[3];
        for (int c = 0; c < 3; ++c) {
            src[c] = reinterpret_cast<const T *>(m_in.planes[c] + size_t(y) * m_in.rowBytes);
            dst[c] = reinterpret_cast<T *>(m_out.planes[c] + size_t(y) * m_out.rowBytes);
        }
        const RowPair<cv::Vec3f> guide = rowsOf<cv::Vec3f>(m_layers.guide, m_y, y);
        const RowPair<cv::Vec3f> colour = rowsOf<cv::Vec3f>(m_layers.colour, m_y, y);
        const RowPair<float> ink = rowsOf<float>(m_layers.ink, m_inkY, y);
        const RowPair<float> detail = rowsOf<float>(m_layers.detail, m_detailY, y);
        const cv::Vec3f *sameSizeColour = m_sameSize ? m_layers.colour.ptr<cv::Vec3f>(y) : nullptr;

        const float inv = 1.0f / m_white, white = m_white;
        const bool regions = s.drawsRegions(), mono = s.monoLines, inverted = s.inverted;
        const float paper = inverted ? 0.0f : 1.0f;
        const float monoInk = inverted ? 1.0f : 0.0f;
        const float lineLo = s.crispLines ? 0.4f : 0.15f, lineHi = s.crispLines ? 0.6f : 0.85f;
        for (int x = 0; x < m_in.width; ++x) {
            const float g[3] = {src[0][x] * inv, src[1][x] * inv, src[2][x] * inv};
            cv::Vec3f base = cv::Vec3f::all(paper);
            if (m_needRegion)
                base = sameSizeColour ? sameSizeColour[x] : region(g, x, guide, colour);
            if (detail.top)
                base += cv::Vec3f::all(sample(detail, m_detailX, x));
            cv::Vec3f result = regions ? base : cv::Vec3f::all(paper);
            const float alpha = ink.top ? smoothstep(lineLo, lineHi, sample(ink, m_inkX, x)) : 0.0f;
            if (alpha > 0.0f) {
                for (int c = 0; c < 3; ++c) {
                    const float b = std::clamp(base[c], 0.0f, 1.0f);
                    const float own = std::clamp(g[c], 0.0f, 1.0f);
                    const float line = mono       ? monoInk
                                       : !regions ? (inverted ? own + kBlackPaperLift * (1.0f - own) : own)
                                       : inverted ? 1.0f - (1.0f - b) * kLineShade
                                                  : b * kLineShade;
                    result[c] += alpha * (line - result[c]);
                }
            }
            for (int c = 0; c < 3; ++c)
                dst[c][x] = T(std::clamp(result[c], 0.0f, 1.0f) * white + 0.5f);
        }
    }

    const VXPImage &m_in;
    VXPImage &m_out;
    const FacetraLayers &m_layers;
    const FacetraSettings &m_settings;
    Axis m_x, m_y, m_inkX, m_inkY, m_detailX, m_detailY;
    bool m_sameSize;
    bool m_needRegion;
    float m_white;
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
