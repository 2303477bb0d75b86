// Prints median times of the engine's record conversion and region copy on a
// 12-megapixel 16-bit photograph, beside the memory bandwidth of the same run.
#include "BenchTiming.h"
#include "IccProfiles.h"

#include "PlaneRecord.h"

#include <vxifacetra40.h>


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// The copy of the image's bytes is timed first because the bound for the conversion derives from
// it. A missed bound only prints MISSED; the exit code is 1 when the photograph is empty or an
// engine call failed.
int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : FACETRA_BENCH_IMAGE;
    const int width = 4000, height = 3000;
    const cv::Mat photo = BenchTiming::photo(path, width, height);
    if (photo.empty())
        return 1;
    std::vector<cv::Mat> bgr;
    cv::split(photo, bgr);

    // A program record over three 16-bit planes, white = 32768.
    std::vector<cv::Mat> planes(3);
    // OpenCV splits into blue, green, red while planes runs red, green, blue, hence 2 - p. A value
    // of 255 becomes 32768 and 128 becomes 16448.
    for (int p = 0; p < 3; ++p)
        bgr[size_t(2 - p)].convertTo(planes[size_t(p)], CV_16U, 32768.0 / 255.0);
    uint8_t *data[3] = {planes[0].data, planes[1].data, planes[2].data};
    VXPImage image;
    describePlanes(image, data, 3, width, height, int(planes[0].step[0]), true);

    const size_t imageBytes = size_t(image.rowBytes) * size_t(height) * 3;
    // Both buffers are written before the timing, so the copy does not also pay for the system's
    // first mapping of their pages.
    std::vector<uint8_t> from(imageBytes, 1), to(imageBytes, 0);
    const double copyMs = BenchTiming::medianMs([&] { std::memcpy(to.data(), from.data(), imageBytes); }, 9);

    std::vector<uint8_t> argb(size_t(width) * size_t(height) * 4);
    VXQtImage target{argb.data(), width * 4, width, height, VXQT_FORMAT_ARGB32};
    const std::vector<uint8_t> adobe = adobeRgbProfile();
    const std::vector<uint8_t> srgb = sRgbProfile();
    // Holds bare pointers into adobe and srgb, which must outlive it.
    const VXICCInfo icc{adobe.data(), int32_t(adobe.size()), 0, srgb.data(), int32_t(srgb.size()), 0};

    int failures = 0;
    // A failed call is counted and reported but does not stop the run, so the later figures still
    // print.
    auto check = [&](int result) {
        if (result != 1) {
            ++failures;
            std::fprintf(stderr, "engine error: %s\n", getErrMsg());
        }
    };
    const double plainMs = BenchTiming::medianMs([&] { check(vxVXPImage2QImage(nullptr, &image, &target)); }, 9);
    const double managedMs = BenchTiming::medianMs([&] { check(vxVXPImage2QImage(&icc, &image, &target)); }, 9);
    // The work itself, apart from how many cores are free.
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    const double plainOneMs = BenchTiming::medianMs([&] { check(vxVXPImage2QImage(nullptr, &image, &target)); }, 3);
    const double managedOneMs = BenchTiming::medianMs([&] { check(vxVXPImage2QImage(&icc, &image, &target)); }, 3);
    // Restored here so that the region copies below run with the full thread count again.
    cv::setNumThreads(threads);

    // Starts zeroed so that the first copy finds no stray pointers; both series then write to this
    // one record, which is emptied after them.
    VXPImage region;
    std::memset(&region, 0, sizeof region);
    const VXROI whole{1, 0, 0, width, height};
    const VXROI quarter{4, 0, 0, width, height};
    const double copy1Ms = BenchTiming::medianMs([&] { check(vxVXPImageROIcopy(&image, &whole, &region)); }, 9);
    const double copy4Ms = BenchTiming::medianMs([&] { check(vxVXPImageROIcopy(&image, &quarter, &region)); }, 9);
    vxVXPImageReAlloc(&region, region.format, 0, 0, 0);

    // Ten times two passes, each costing one copy: a copy of 6 ms allows 120 ms. The slower of the
    // two conversions on all threads is held against it.
    const double bound = 10.0 * 2.0 * copyMs;
    std::printf("image: %d x %d, 16-bit, 3 planes, %.1f MB\n", width, height, imageBytes / 1e6);
    // Bytes per millisecond over 1e6 are GB/s: 72 MB in 6 ms make 12.0.
    std::printf("memcpy of the image's bytes:        %8.2f ms  (%.1f GB/s)\n", copyMs,
                imageBytes / copyMs / 1e6);
    std::printf("vxVXPImage2QImage, no profiles:     %8.2f ms\n", plainMs);
    std::printf("vxVXPImage2QImage, Adobe RGB->sRGB: %8.2f ms\n", managedMs);
    std::printf("  on one thread: %.2f ms without, %.2f ms with profiles (%d threads above)\n", plainOneMs,
                managedOneMs, threads);
    std::printf("vxVXPImageROIcopy, decimation 1:    %8.2f ms\n", copy1Ms);
    std::printf("vxVXPImageROIcopy, decimation 4:    %8.2f ms\n", copy4Ms);
    std::printf("bound for the conversion (10 x two passes over the image): %.2f ms -> %s\n", bound,
                std::max(plainMs, managedMs) <= bound ? "met" : "MISSED");
    return failures ? 1 : 0;
}
