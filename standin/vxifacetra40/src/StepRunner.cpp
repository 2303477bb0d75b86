/*
 * Converts rows of 8-bit or 16-bit colour planes to floats 0..1 and back, and checks and prepares
 * the images one effect step works on. A step calls begin first: it stores the image pointers that
 * the other methods follow without checking. Work then loads a row, changes the floats and stores
 * them. Where the output shares planes with an input, the unchanged methods hand out a copy held
 * by the runner.
 */
#include "StepRunner.h"

#include "LargeBuffer.h"
#include "PixelMath.h"
#include "VectorClones.h"

#include <algorithm>
#include <cstring>

namespace vx {

VX_VECTOR_CLONES void loadRow(const VXPImage &image, int plane, int y, float *target)
{
    // rowBytes counts bytes, so the row is found before the cast to 16-bit samples; the product is
    // taken in size_t so that a large image does not overflow int.
    const uint8_t *row = image.planes[plane] + size_t(y) * size_t(image.rowBytes);
    if (is16Bit(image)) {
        const uint16_t *samples = reinterpret_cast<const uint16_t *>(row);
        for (int x = 0; x < image.width; ++x)
            target[x] = float(samples[x]) * (1.0f / kMax16);
    } else {
        for (int x = 0; x < image.width; ++x)
            target[x] = float(row[x]) * (1.0f / 255.0f);
    }
}

// Resizing to the same width again allocates nothing, so a caller keeps one scratch vector for all
// its rows.
void loadLumaRow(const VXPImage &image, int y, float *target, std::vector<float> &scratch)
{
    const size_t width = size_t(image.width);
    scratch.resize(3 * width);
    float *r = scratch.data(), *g = r + width, *b = g + width;
    loadRow(image, 0, y, r);
    loadRow(image, 1, y, g);
    loadRow(image, 2, y, b);
    for (size_t x = 0; x < width; ++x)
        target[x] = luma(r[x], g[x], b[x]);
}

namespace {

// Stride as a template argument so that the contiguous case vectorises.
template <class Sample, int Stride>
VX_INLINE_IN_CLONES void storeSamples(Sample *target, const float *source, int width, int stride, float white)
{
    // A Stride of 0 means the step is known only at run time and comes from the argument.
    const int step = Stride > 0 ? Stride : stride;
    // max(0, NaN) is 0: NaN ends up black rather than undefined. Branch-free
    // and through int so that it vectorises; 0 * white + 0.5 truncates to 0.
    for (int x = 0; x < width; ++x) {
        const float v = std::min(std::max(0.0f, source[size_t(x) * step]), 1.0f);
        // With white at 255, 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255, so the
        // top value cannot wrap round to 0.
        target[x] = Sample(int(v * white + 0.5f));
    }
}

template <class Sample>
VX_INLINE_IN_CLONES void storeSamples(Sample *target, const float *source, int width, int stride, float white)
{
    if (stride == 1)
        storeSamples<Sample, 1>(target, source, width, stride, white);
    else
        storeSamples<Sample, 0>(target, source, width, stride, white);
}

} // namespace

// With a stride of 3, source[0], source[3], source[6] are read: one channel of interleaved
// colours, chosen by where source starts.
VX_VECTOR_CLONES void storeRow(VXPImage &image, int plane, int y, const float *source, int stride)
{
    uint8_t *row = image.planes[plane] + size_t(y) * size_t(image.rowBytes);
    const float white = whiteOf(image);
    if (is16Bit(image))
        storeSamples(reinterpret_cast<uint16_t *>(row), source, image.width, stride, white);
    else
        storeSamples(row, source, image.width, stride, white);
}

StepRunner::StepRunner(const char *step, const VXProgressPart *progress)
    : m_step(step), m_progress(progress)
{
}

int StepRunner::error(int code, const std::string &text) const
{
    return fail(code, m_step + ": " + text);
}

int StepRunner::begin(const StepImages &images)
{
    if (!images.in)
        return error(kBadArgument, "no input image");
    if (!images.out)
        return error(kBadArgument, "no output image");
    if (!isReadable(images.in, 3))
        return error(kBadArgument, "the input image has no size or lacks readable planes");
    if (images.takesSecond) {
        if (!images.second)
            return error(kBadArgument, "no second input image");
        if (!isReadable(images.second, 3))
            return error(kBadArgument, "the second input image has no size or lacks readable planes");
        if (images.second->width != images.in->width || images.second->height != images.in->height
            || is16Bit(*images.second) != is16Bit(*images.in))
            return error(kBadArgument, "the two input images differ in size or depth");
    }
    // Unlike the second input, the mask needs just one plane, and its size is not compared with
    // the input's here.
    if (images.mask && !isReadable(images.mask, 1))
        return error(kBadArgument, "the mask has no size or no readable plane");

    m_images = images;
    VXPImage &out = *images.out;
    // Such planes are written as they are, in their own depth: a 16-bit input may go to an 8-bit
    // output, since storeRow follows the output's record.
    if (images.outputKeepsDepth && (out.flags & VXP_FLAG_PROGRAM_PLANES)) {
        if (!isReadable(&out, 3) || out.width != images.in->width || out.height != images.in->height)
            return error(kBadArgument, "the output planes do not match the input size");
        return kOk;
    }
    const int prepared = prepareOutputLike(*images.in, out);
    if (prepared != kOk)
        return error(prepared, lastError());
    return kOk;
}

const VXPImage &StepRunner::unchanged(const VXPImage &image, HeldCopy &copy) const
{
    const VXPImage &out = *m_images.out;
    // Any input plane starting at the address of any output plane counts, so planes in a different
    // order are found too.
    const bool overImage = std::any_of(image.planes, image.planes + 3, [&out](const uint8_t *plane) {
        return std::find(out.planes, out.planes + 3, plane) != out.planes + 3;
    });
    if (!overImage)
        return image;
    // Later calls return this first copy, so the first call must come before any output row is
    // written, and before tasks that would share it start.
    if (copy.planes.empty()) {
        copy.record = image;
        for (int p = 0; p < 3; ++p) {
            // The copy keeps rowBytes as its width and has no gaps between rows, so one memcpy
            // fills it and the copied record's row offsets still hold.
            copy.planes.emplace_back(image.height, image.rowBytes, CV_8U);
            std::memcpy(copy.planes.back().data, image.planes[p], size_t(image.rowBytes) * size_t(image.height));
            copy.record.planes[p] = copy.planes.back().data;
        }
    }
    return copy.record;
}

const VXPImage &StepRunner::unchangedInput()
{
    return unchanged(*m_images.in, m_inputCopy);
}

const VXPImage &StepRunner::unchangedSecond()
{
    return unchanged(*m_images.second, m_secondCopy);
}

// Reads the input itself, not the held copy: when working in place, call it before output rows are
// written.
cv::Mat StepRunner::inputLuma(double from, double to)
{
    const VXPImage &in = *m_images.in;
    cv::Mat luma = largeMat(in.height, in.width, CV_32F);
    const bool completed = parallelRows(in.height, m_progress, from, to, [&](int y0, int y1) {
        std::vector<float> scratch;
        for (int y = y0; y < y1; ++y)
            loadLumaRow(in, y, luma.ptr<float>(y), scratch);
    });
    // A stopped run leaves rows unfilled, so the caller gets an empty image instead.
    return completed ? luma : cv::Mat();
}

} // namespace vx
