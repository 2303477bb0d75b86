// The clean-up step: dust and spot removal, then sharpening that leaves
// noise and JPEG blocks alone.
#include "vxsteps.h"

#include "DetailSharpen.h"
#include "LargeBuffer.h"
#include "PixelMath.h"
#include "SpeckRemoval.h"
#include "StepRunner.h"
#include "WorkProgress.h"

#include <opencv2/imgproc.hpp>

#include <vector>

using namespace vx;

namespace {

// Without sharpening few pixels change: the output is the input, clamped to
// white as the float path clamps it, with the recorded fills written over it.
template <typename Between>
int removeSpecksOnly(StepRunner &step, float speck, float contrast, float white, const Between &between)
{
    const VXPImage &image = step.input();
    std::vector<cv::Mat> views(3), outputs(3);
    for (int c = 0; c < 3; ++c) {
        views[size_t(c)] = planeView(image, c);
        outputs[size_t(c)] = planeView(step.output(), c);
    }
    // The search reads the input planes directly and only records its fills, so this path needs no
    // float copy of the picture.
    SpeckFills fills;
    if (!findSpecks(views, 1.0 / white, speck, contrast, between(0.0, 0.9), fills))
        return int(kStopped);
    // The whole picture is copied before any fill is written; the other way round the copy would
    // overwrite the fills. The row ranges are views with the right size and type, so cv::min
    // writes straight into the output.
    if (!inStrips(image.height, 2, between(0.9, 0.95), 0.0, 1.0, [&](const cv::Range &rows) {
            for (int c = 0; c < 3; ++c)
                cv::min(views[size_t(c)].rowRange(rows.start, rows.end), double(white),
                        outputs[size_t(c)].rowRange(rows.start, rows.end));
        }))
        return int(kStopped);
    // The fills through the conversion the float path takes, a share of
    // them on each core: each fill writes a pixel of its own.
    cv::parallel_for_(cv::Range(0, int(fills.size())), [&](const cv::Range &range) {
        // One row for each channel and one column for each fill, so that a single convertTo scales
        // and rounds the whole share.
        cv::Mat colours(3, range.size(), CV_32F), converted;
        for (int n = 0; n < range.size(); ++n)
            for (int c = 0; c < 3; ++c)
                colours.at<float>(c, n) = fills[size_t(range.start + n)].second[c];
        cv::min(colours, 1.0, colours);
        colours.convertTo(converted, outputs[0].type(), white);
        for (int n = 0; n < range.size(); ++n) {
            // The position counts pixels row by row: in a picture 1000 wide, 2503 is row 2, column
            // 503.
            const long long at = fills[size_t(range.start + n)].first;
            const int y = int(at / image.width), x = int(at % image.width);
            for (int c = 0; c < 3; ++c) {
                if (converted.depth() == CV_8U)
                    outputs[size_t(c)].at<uchar>(y, x) = converted.at<uchar>(c, n);
                else
                    outputs[size_t(c)].at<ushort>(y, x) = converted.at<ushort>(c, n);
            }
        }
    });
    return step.reached(1.0) == kOk ? int(kOk) : int(kStopped);
}

} // namespace

// Clamps the parameters, then takes one of three ways: rows left as they are when there is nothing
// to do, specks alone on the original samples, or the full path through float planes. A stage that
// returns false ends the step with kStopped.
int vxcCleanup(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXCleanupParams *p)
{
    return runStep("vxcCleanup", progress, p, {in, out}, [&](StepRunner &step) {
        const VXPImage &image = step.input();
        // Sizes beyond a tenth of a large picture are no speck and no detail.
        const float speck = scaledSize(image, std::clamp(finiteOr(p->speckSize, 0.0f), 0.0f, 400.0f));
        const float contrast = std::clamp(finiteOr(p->speckContrast, 0.0f), 0.0f, 1.0f);
        const float amount = std::clamp(finiteOr(p->detailAmount, 0.0f), 0.0f, 4.0f);
        const float sigma = scaledSize(image, std::clamp(finiteOr(p->detailSize, 1.0f), 0.0f, 400.0f));
        const float noise = std::clamp(finiteOr(p->noiseThreshold, 0.0f), 0.0f, 100.0f);
        // After this test, a zero amount means that speck is at least 1, which the speck-only path
        // below relies on.
        if (speck < 1.0f && amount == 0.0f)
            return step.mapRows([](RgbRow &, int) {});
        const float white = whiteOf(image);
        // Fits a stage's own 0 to 1 progress into its part of the step: between(0.1, 0.6) called
        // with 0.5 reports 0.35. The inner function holds the step by reference, so it must not be
        // kept beyond this call.
        const auto between = [&step](double from, double to) {
            return [&step, from, to](double share) { return step.reached(from + (to - from) * share) == kOk; };
        };
        std::vector<cv::Mat> views(3);
        if (amount == 0.0f)
            return removeSpecksOnly(step, speck, contrast, white, between);
        // Three float planes take 12 bytes a pixel, 288 MB for 24 million pixels, which is why the
        // speck-only path is split off first.
        std::vector<cv::Mat> planes(3);
        for (int c = 0; c < 3; ++c) {
            planes[size_t(c)] = largeMat(image.height, image.width, CV_32F);
            views[size_t(c)] = planeView(image, c);
        }
        // White becomes 1.0 whatever the sample depth, so the stages below work on one scale.
        // Samples above 16-bit white come out over 1 and stay so until the final clamp.
        if (!inStrips(image.height, 2, between(0.0, 0.1), 0.0, 1.0, [&](const cv::Range &rows) {
                for (int c = 0; c < 3; ++c)
                    views[size_t(c)].rowRange(rows.start, rows.end)
                        .convertTo(planes[size_t(c)].rowRange(rows.start, rows.end), CV_32F, 1.0 / white);
            }))
            return int(kStopped);
        // Specks go first, since sharpening would strengthen their edges along with the detail.
        if (speck >= 1.0f && !removeSpecks(planes, speck, contrast, between(0.1, 0.6)))
            return int(kStopped);
        if (amount > 0.0f && !sharpenDetail(planes, sigma, amount, noise, step.place(), between(0.6, 0.9)))
            return int(kStopped);
        // Clamped to white: 16-bit white is 32768, not 65535.
        for (int c = 0; c < 3; ++c)
            views[size_t(c)] = planeView(step.output(), c);
        // The views now point at the output, so nothing may read the input through them from here
        // on.
        if (!inStrips(image.height, 2, between(0.9, 1.0), 0.0, 1.0, [&](const cv::Range &rows) {
                for (int c = 0; c < 3; ++c) {
                    cv::Mat plane = planes[size_t(c)].rowRange(rows.start, rows.end);
                    // The plane is a view, so this clamps the working plane itself, which is not
                    // needed again. convertTo would limit values only to the range of the sample
                    // type.
                    cv::min(plane, 1.0, plane);
                    plane.convertTo(views[size_t(c)].rowRange(rows.start, rows.end), views[size_t(c)].type(), white);
                }
            }))
            return int(kStopped);
        return int(kOk);
    });
}
