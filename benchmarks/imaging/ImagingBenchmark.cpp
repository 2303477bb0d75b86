// Prints median times of the engine's record conversion and region copy on a
// 12-megapixel 16-bit photograph, beside the memory bandwidth of the same run.
#include "IccProfiles.h"

#include "PlaneRecord.h"

#include <vxifacetra40.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

double medianMs(const std::function<void()> &work, int runs = 9)
{
    work(); // warm caches, page in buffers, build cached transforms
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)];
}

} // namespace

int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : FACETRA_BENCH_IMAGE;
    cv::Mat photo = cv::imread(path, cv::IMREAD_COLOR);
    if (photo.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    const int width = 4000, height = 3000;
    cv::resize(photo, photo, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    std::vector<cv::Mat> bgr;
    cv::split(photo, bgr);

    // A program record over three 16-bit planes, white = 32768.
    std::vector<cv::Mat> planes(3);
    for (int p = 0; p < 3; ++p)
        bgr[size_t(2 - p)].convertTo(planes[size_t(p)], CV_16U, 32768.0 / 255.0);
    uint8_t *data[3] = {planes[0].data, planes[1].data, planes[2].data};
    VXPImage image;
    describePlanes(image, data, 3, width, height, int(planes[0].step[0]), true);

    const size_t imageBytes = size_t(image.rowBytes) * size_t(height) * 3;
    std::vector<uint8_t> from(imageBytes, 1), to(imageBytes, 0);
    const double copyMs = medianMs([&] { std::memcpy(to.data(), from.data(), imageBytes); });

    std::vector<uint8_t> argb(size_t(width) * size_t(height) * 4);
    VXQtImage target{argb.data(), width * 4, width, height, VXQT_FORMAT_ARGB32};
    const std::vector<uint8_t> adobe = adobeRgbProfile();
    const std::vector<uint8_t> srgb = sRgbProfile();
    const VXICCInfo icc{adobe.data(), int32_t(adobe.size()), 0, srgb.data(), int32_t(srgb.size()), 0};

    int failures = 0;
    auto check = [&](int result) {
        if (result != 1) {
            ++failures;
            std::fprintf(stderr, "engine error: %s\n", getErrMsg());
        }
    };
    const double plainMs = medianMs([&] { check(vxVXPImage2QImage(nullptr, &image, &target)); });
    const double managedMs = medianMs([&] { check(vxVXPImage2QImage(&icc, &image, &target)); });
    // The work itself, apart from how many cores are free.
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    const double plainOneMs = medianMs([&] { check(vxVXPImage2QImage(nullptr, &image, &target)); }, 3);
    const double managedOneMs = medianMs([&] { check(vxVXPImage2QImage(&icc, &image, &target)); }, 3);
    cv::setNumThreads(threads);

    VXPImage region;
    std::memset(&region, 0, sizeof region);
    const VXROI whole{1, 0, 0, width, height};
    const VXROI quarter{4, 0, 0, width, height};
    const double copy1Ms = medianMs([&] { check(vxVXPImageROIcopy(&image, &whole, &region)); });
    const double copy4Ms = medianMs([&] { check(vxVXPImageROIcopy(&image, &quarter, &region)); });
    vxVXPImageReAlloc(&region, region.format, 0, 0, 0);

    const double bound = 10.0 * 2.0 * copyMs;
    std::printf("image: %d x %d, 16-bit, 3 planes, %.1f MB\n", width, height, imageBytes / 1e6);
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
