#pragma once

#include "image/ColorManagementSystem.h"
#include "image/FileInfo.h"

#include <opencv2/core.hpp>

#include <map>
#include <string>

// Reads image files into the working image (four 16-bit channels, red, green,
// blue, alpha, in the working profile, upright) and writes the working image
// back in the chosen format, colour space and options. Every failure gives
// false, a line on the standard error stream and, when asked for, the reason
// in message.
class ImageIOManager {
public:
    using Options = std::map<std::string, std::string>;

    // Files beyond this many pixels are refused before any buffer is made.
    static constexpr long long kMaxPixels = 1LL << 28;
    // So are pictures whose long side is more than this many times their
    // short side: shrunk to fit the view, the short side would vanish and no
    // preview could be made.
    static constexpr int kMaxSideRatio = 100;

    // The file's spec lands in info as soon as the file is open; image is
    // replaced only when the whole picture was read and converted.
    static bool loadFile(const std::string &path, cv::Mat &image, Orvane::FileInfo &info,
                         ColorManagementSystem &cms, std::string *message = nullptr);
    // Writes image (CV_16UC4) to the path: the file is made in memory, read
    // back, and replaces the old one only once it is whole on the disk, so a
    // failed write leaves an existing file whole. info is the ImageSpec of the
    // file the image came from; options hold "FILE_URL" and the save options.
    // Written back to the file it came from without options, a file keeps the
    // format it was read in, whatever its name says, and its XMP packet.
    static bool saveFile(const std::string &path, const cv::Mat &image, const Orvane::FileInfo &info,
                         ColorManagementSystem &cms, const Options &options, std::string *message = nullptr);

    // Host planes (16-bit, 0..32768) into an 8-bit RGBA image in the working profile.
    static bool loadFromPS(unsigned width, unsigned height, const void *plane0, const void *plane1,
                           const void *plane2, unsigned rowBytes, int imageType, const void *icc, int iccSize,
                           cv::Mat &image, ColorManagementSystem &cms);
    // An 8-bit RGBA image into host planes (16-bit, 0..32767) in the given profile.
    static bool saveToPS(unsigned width, unsigned height, void *plane0, void *plane1, void *plane2, int rowBytes,
                         int imageType, const void *icc, int iccSize, const cv::Mat &image,
                         ColorManagementSystem &cms);
};

// The number as %g would print it, right-aligned in 20 characters.
std::string num2str(float value);
