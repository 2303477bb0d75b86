/*
 * Turns a planar picture or mask, 8 or 16 bits a sample, into the 32-bit pixels of a display
 * image. The entry point checks both images, fetches a colour transform when both profiles are
 * given, and lets a RowConverter work through bands of rows in parallel. Each row takes one of
 * three routes: grey, through the transform, or plain channel copying. The converter changes no
 * state of its own, which lets the bands share it.
 */
#include "ColourTransformCache.h"
#include "EngineError.h"
#include "PlaneImage.h"

#include "vximaging.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace vx;

namespace {

constexpr int k16Range = 32768;

// 16-bit samples (white 32768) to 8 bits.
struct SampleTable {
    // One entry more than the range, because white itself, 32768, is a valid index.
    std::array<uint8_t, k16Range + 1> to8;
    SampleTable()
    {
        // Adding half the range rounds to nearest: 16384 becomes 128, and 32768 becomes 255.
        for (int v = 0; v <= k16Range; ++v)
            to8[size_t(v)] = uint8_t((v * 255 + k16Range / 2) / k16Range);
    }
};

const SampleTable &table()
{
    // Built on first use; C++ makes that initialisation happen once even if several bands arrive
    // together.
    static const SampleTable t;
    return t;
}

inline int clamp16(uint16_t v)
{
    // A 16-bit sample can reach 65535, which would index far past the end of the table.
    return v > k16Range ? k16Range : v;
}

// Rows of the source converted into rows of BGRA pixels.
class RowConverter {
public:
    // Both images are kept by reference and the transform as a bare pointer, so all three must
    // outlive the converter.
    RowConverter(const VXPImage &source, const VXQtImage &target, int width, const DisplayTransform *transform)
        : m_source(source), m_target(target), m_width(width), m_transform(transform),
          m_grey(source.format == VXP_FORMAT_MASK || source.planeCount == 1)
    {
    }

    void convert(int begin, int end) const
    {
        // The scratch belongs to one call, so bands running together never share it, and the rows
        // of a band can reuse its memory.
        std::vector<uint16_t> scratch;
        for (int row = begin; row < end; ++row) {
            uint8_t *out = m_target.data + size_t(row) * size_t(m_target.bytesPerLine);
            if (m_grey)
                greyRow(row, out);
            else if (m_transform)
                managedRow(row, out, scratch);
            else if (is16Bit(m_source))
                plainRow<uint16_t>(row, out);
            else
                plainRow<uint8_t>(row, out);
        }
    }

private:
    template <typename T>
    const T *plane(int p, int row) const
    {
        // rowBytes counts bytes, so the offset is applied before the cast; after it, 16-bit rows
        // would be stepped over twice as far.
        return reinterpret_cast<const T *>(m_source.planes[p] + size_t(row) * size_t(m_source.rowBytes));
    }

    void greyRow(int row, uint8_t *out) const
    {
        if (is16Bit(m_source)) {
            const uint8_t *to8 = table().to8.data();
            const uint16_t *g = plane<uint16_t>(0, row);
            for (int i = 0; i < m_width; ++i) {
                const uint8_t v = to8[clamp16(g[i])];
                put(out, i, v, v, v);
            }
        } else {
            const uint8_t *g = plane<uint8_t>(0, row);
            for (int i = 0; i < m_width; ++i)
                put(out, i, g[i], g[i], g[i]);
        }
    }

    template <typename T>
    void plainRow(int row, uint8_t *out) const
    {
        const T *r = plane<T>(0, row), *g = plane<T>(1, row), *b = plane<T>(2, row);
        if constexpr (sizeof(T) == 2) {
            const uint8_t *to8 = table().to8.data();
            for (int i = 0; i < m_width; ++i)
                put(out, i, to8[clamp16(r[i])], to8[clamp16(g[i])], to8[clamp16(b[i])]);
        } else {
            for (int i = 0; i < m_width; ++i)
                put(out, i, r[i], g[i], b[i]);
        }
    }

    // One opaque pixel as ARGB32 stores it (bytes B, G, R, A on little-endian).
    static void put(uint8_t *out, int i, uint32_t r, uint32_t g, uint32_t b)
    {
        // The top byte is alpha, set to 255. Copying the whole word avoids any demand on the
        // alignment of the output.
        const uint32_t pixel = 0xff000000u | r << 16 | g << 8 | b;
        std::memcpy(out + size_t(i) * 4, &pixel, 4);
    }

    void managedRow(int row, uint8_t *out, std::vector<uint16_t> &scratch) const
    {
        // Byte pointers are passed even for 16-bit samples; the transform was requested for the
        // picture's depth.
        const uint8_t *const planes[3] = {plane<uint8_t>(0, row), plane<uint8_t>(1, row), plane<uint8_t>(2, row)};
        m_transform->convertRow(planes, m_width, out, scratch);
    }

    const VXPImage &m_source;
    const VXQtImage &m_target;
    int m_width;
    const DisplayTransform *m_transform;
    bool m_grey;
};

} // namespace

extern "C" {

int vxVXPImage2QImage(const VXICCInfo *icc, const VXPImage *source, VXQtImage *target)
{
    if (!source || !target)
        return fail(kBadArgument, "vxVXPImage2QImage: missing source or target");
    if (target->format != VXQT_FORMAT_ARGB32)
        return fail(kUnsupported, "vxVXPImage2QImage: target format " + std::to_string(target->format)
                                      + " is not 32-bit ARGB");
    // This must match the grey test in RowConverter: only one plane is checked here, and the
    // colour routes read three.
    const bool grey = source->format == VXP_FORMAT_MASK || source->planeCount == 1;
    if (!isReadable(source, grey ? 1 : 3))
        return fail(kBadArgument, "vxVXPImage2QImage: the source image is empty or unreadable");
    if (!target->data || target->width <= 0 || target->height <= 0)
        return fail(kBadArgument, "vxVXPImage2QImage: the target image is empty");
    // Nothing is scaled. A 4000 x 3000 source in a 1920 x 1080 target shows its top left part, and
    // target pixels beyond a smaller source are left as they were.
    const int width = std::min(source->width, target->width);
    const int height = std::min(source->height, target->height);
    // The product is taken in 64 bits, so a very large width cannot overflow and slip past the
    // check.
    if (target->bytesPerLine < int64_t(width) * 4)
        return fail(kBadArgument, "vxVXPImage2QImage: target rows are shorter than the width");

    // Stays empty for grey pictures or when a profile is missing, which selects the unmanaged
    // routes. It is held here until the conversion ends, since the converter has only the bare
    // pointer.
    ColourTransformCache::Transform transform;
    if (!grey && icc && icc->sourceProfile && icc->sourceProfileSize > 0 && icc->monitorProfile
        && icc->monitorProfileSize > 0) {
        std::string error;
        transform = ColourTransformCache::instance().transform(
            icc->sourceProfile, size_t(icc->sourceProfileSize), icc->monitorProfile,
            size_t(icc->monitorProfileSize), is16Bit(*source), error);
        // Profiles that were given but cannot be used are an error; the picture is not quietly
        // shown unmanaged.
        if (!transform)
            return fail(kFailed, "vxVXPImage2QImage: " + error);
    }
    const RowConverter converter(*source, *target, width, transform.get());
    // Asks for bands of about 16 rows: 1080 rows give 67.5 stripes. The call returns once all are
    // done, so the references stay valid.
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range &rows) { converter.convert(rows.start, rows.end); },
                      std::max(1.0, height / 16.0));
    return kOk;
}

} // extern "C"
