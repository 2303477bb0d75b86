/*
 * Builds a converter between two RGB profiles and runs it on rows of pixels. Creation first tries,
 * for 16-bit input, to reduce the profiles to tables and one matrix; if that fails, or for 8-bit
 * input, it asks Little CMS for a transform. Which of the two was built is recorded by m_transform
 * alone, and row conversion branches on it. After creation the object is not modified, so threads
 * need separate scratch buffers but no lock.
 */
#include "DisplayTransform.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx {

namespace {

constexpr int kWhite16 = 32768;
constexpr int kOutSteps = 16384;

const cmsTagSignature kColorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
const cmsTagSignature kCurves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};

// Linear RGB to XYZ (D50) from the profile's colorants; false when one is missing.
bool colorantMatrix(cmsHPROFILE profile, cv::Matx33d &m)
{
    for (int c = 0; c < 3; ++c) {
        // The tag data belongs to the profile, so it is not freed here.
        const auto *xyz = static_cast<const cmsCIEXYZ *>(cmsReadTag(profile, kColorants[c]));
        if (!xyz)
            return false;
        m(0, c) = xyz->X;
        m(1, c) = xyz->Y;
        m(2, c) = xyz->Z;
    }
    return true;
}

// 16-bit samples scaled to the full range, as Little CMS reads TYPE_RGB_16.
uint16_t toFullRange(uint16_t v)
{
    const int clamped = std::min<int>(v, kWhite16);
    // Rounded to nearest: 32768 maps to 65535 and 16384 to 32768.
    return uint16_t((int64_t(clamped) * 65535 + kWhite16 / 2) / kWhite16);
}

} // namespace

std::unique_ptr<DisplayTransform> DisplayTransform::create(cmsHPROFILE source, cmsHPROFILE display, bool sixteen,
                                                           std::string &error)
{
    if (cmsGetColorSpace(source) != cmsSigRgbData || cmsGetColorSpace(display) != cmsSigRgbData) {
        error = "colour profiles must be RGB profiles";
        return nullptr;
    }
    std::unique_ptr<DisplayTransform> t(new DisplayTransform);
    t->m_sixteen = sixteen;
    // A failed attempt may leave some tables filled; they go unread, because convertRow follows
    // m_transform once it is set.
    if (sixteen && t->buildMatrixShaper(source, display))
        return t;
    // No 1-pixel cache: threads share the transform.
    t->m_transform = cmsCreateTransform(source, sixteen ? TYPE_RGB_16 : TYPE_RGB_8, display, TYPE_BGRA_8,
                                        INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!t->m_transform) {
        error = "no colour transform between the source and display profiles";
        return nullptr;
    }
    return t;
}

DisplayTransform::~DisplayTransform()
{
    if (m_transform)
        cmsDeleteTransform(m_transform);
}

// Returns false whenever the pair cannot be reduced to curves and a matrix, which sends create()
// on to Little CMS.
bool DisplayTransform::buildMatrixShaper(cmsHPROFILE source, cmsHPROFILE display)
{
    cv::Matx33d fromSource, toDisplay;
    // Profiles with lookup tables are converted through those by Little CMS.
    if (!cmsIsMatrixShaper(source) || !cmsIsMatrixShaper(display) || cmsIsTag(source, cmsSigAToB0Tag)
        || cmsIsTag(display, cmsSigBToA0Tag) || !colorantMatrix(source, fromSource)
        || !colorantMatrix(display, toDisplay) || std::abs(cv::determinant(toDisplay)) < 1e-9)
        return false;
    // Applied right to left: linear source RGB to XYZ, then XYZ to linear display RGB. The
    // determinant test above keeps the inverse meaningful.
    const cv::Matx33d m = toDisplay.inv() * fromSource;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_matrix[r][c] = float(m(r, c));

    for (int c = 0; c < 3; ++c) {
        const auto *in = static_cast<const cmsToneCurve *>(cmsReadTag(source, kCurves[c]));
        const auto *out = static_cast<const cmsToneCurve *>(cmsReadTag(display, kCurves[c]));
        if (!in || !out)
            return false;
        // The profile's curve decodes to linear light, while the output step has to encode, hence
        // the inverse. This curve is owned here and freed once the table is filled.
        cmsToneCurve *reversed = cmsReverseToneCurve(out);
        if (!reversed)
            return false;
        std::vector<float> &linear = m_linearStore[c];
        linear.resize(kWhite16 + 1);
        // One entry per code from 0 to white inclusive, so the pixel loop evaluates no curve.
        for (int v = 0; v <= kWhite16; ++v)
            linear[size_t(v)] = cmsEvalToneCurveFloat(in, float(toFullRange(uint16_t(v))) / 65535.0f);
        std::vector<uint8_t> &encode = m_encodeStore[c];
        encode.resize(kOutSteps + 1);
        for (int i = 0; i <= kOutSteps; ++i)
            encode[size_t(i)] = uint8_t(std::lround(
                std::clamp(cmsEvalToneCurveFloat(reversed, float(i) / kOutSteps), 0.0f, 1.0f) * 255.0f));
        cmsFreeToneCurve(reversed);
        m_linear[c] = linear.data();
        m_encode[c] = encode.data();
        // A channel whose table equals an earlier one points at that one, and its own copy stays
        // unread. With three equal curves all pointers end at channel 0.
        for (int earlier = 0; earlier < c; ++earlier) {
            if (m_linearStore[earlier] == linear)
                m_linear[c] = m_linear[earlier];
            if (m_encodeStore[earlier] == encode)
                m_encode[c] = m_encode[earlier];
        }
    }
    return true;
}

// Each plane must hold count samples of the depth given to create(), 16-bit ones passed as bytes,
// and bgra needs room for 4 * count bytes. The matrix path leaves scratch untouched.
void DisplayTransform::convertRow(const uint8_t *const planes[3], int count, uint8_t *bgra,
                                  std::vector<uint16_t> &scratch) const
{
    if (!m_transform) {
        const uint16_t *r = reinterpret_cast<const uint16_t *>(planes[0]);
        const uint16_t *g = reinterpret_cast<const uint16_t *>(planes[1]);
        const uint16_t *b = reinterpret_cast<const uint16_t *>(planes[2]);
        // Locals: byte stores may alias the members, which would be reloaded per pixel.
        const float *linear[3] = {m_linear[0], m_linear[1], m_linear[2]};
        const uint8_t *encode[3] = {m_encode[0], m_encode[1], m_encode[2]};
        float m[3][3];
        std::memcpy(m, m_matrix, sizeof m);
        for (int i = 0; i < count; ++i) {
            // Codes above white are held at the last table entry; without the limit they would
            // read past it.
            const float lr = linear[0][std::min<int>(r[i], kWhite16)];
            const float lg = linear[1][std::min<int>(g[i], kWhite16)];
            const float lb = linear[2][std::min<int>(b[i], kWhite16)];
            uint32_t pixel = 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                const float v = m[c][0] * lr + m[c][1] * lg + m[c][2] * lb;
                // Colours outside the display's range are clipped per channel. Linear 0.25 gives
                // index 4096, and 1.0 gives 16384, the last entry.
                const int index = int(std::min(std::max(v, 0.0f), 1.0f) * kOutSteps + 0.5f);
                // Red is shifted by 16, green by 8 and blue by 0, under the opaque alpha, so a
                // little-endian store writes B, G, R, A.
                pixel |= uint32_t(encode[c][index]) << (16 - 8 * c);
            }
            std::memcpy(bgra + size_t(i) * 4, &pixel, 4);
        }
        return;
    }
    scratch.resize(size_t(count) * 3);
    if (m_sixteen) {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                scratch[size_t(3 * i + c)] = toFullRange(reinterpret_cast<const uint16_t *>(planes[c])[i]);
    } else {
        // The 16-bit buffer is reused for interleaved bytes, which fill half of it.
        uint8_t *bytes = reinterpret_cast<uint8_t *>(scratch.data());
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                bytes[3 * i + c] = planes[c][i];
    }
    cmsDoTransform(m_transform, scratch.data(), bgra, cmsUInt32Number(count));
    // Little CMS does not write the extra channel unless asked to copy alpha, so it is set to
    // opaque here.
    for (int i = 0; i < count; ++i)
        bgra[4 * i + 3] = 255;
}

} // namespace vx
