/*
 * Hands file loading and saving to entry points looked up on each call, and itself moves pixels
 * between three 16-bit host planes and 8-bit RGBA images. Loading merges and rescales the planes
 * before converting them into the working profile; saving converts into the host's profile first
 * and then writes the planes. Message texts thrown by the colour conversion end here as a false
 * result and a line on standard error.
 */
#include "image/ImageIOManager.h"

#include "image/VxImageFilesLibrary.h"

#include <QDebug>

#include <opencv2/core.hpp>

#include <iostream>
#include <new>
#include <sstream>

bool ImageIOManager::loadFile(const std::string &path, cv::Mat &image, Orvane::FileInfo &info,
                              ColorManagementSystem &cms, std::string *message)
{
    // When no entries are available the result is false and load is not called.
    const VxImageFilesLibrary::Entries *files = VxImageFilesLibrary::entries(message);
    return files && files->load(path, image, info, cms, message);
}

bool ImageIOManager::saveFile(const std::string &path, const cv::Mat &image, const Orvane::FileInfo &info,
                              ColorManagementSystem &cms, const Options &options, std::string *message)
{
    const VxImageFilesLibrary::Entries *files = VxImageFilesLibrary::entries(message);
    return files && files->save(path, image, info, cms, options, message);
}

bool ImageIOManager::loadFromPS(unsigned width, unsigned height, const void *plane0, const void *plane1,
                                const void *plane2, unsigned rowBytes, int imageType, const void *icc, int iccSize,
                                cv::Mat &image, ColorManagementSystem &cms)
{
    if (imageType != 2 || !plane0 || !plane1 || !plane2 || width == 0 || height == 0)
        return false;
    try {
        // The conversion needs its destination allocated at full size, so a failure further on can
        // leave the caller's image already changed.
        image.create(int(height), int(width), CV_8UC4);
        // A rowBytes of 0 means rows without gaps. The matrices below only wrap the host's memory,
        // which is read and not written.
        const size_t step = rowBytes ? size_t(rowBytes) : size_t(cv::Mat::AUTO_STEP);
        const cv::Mat planes[3] = {
            cv::Mat(int(height), int(width), CV_16UC1, const_cast<void *>(plane0), step),
            cv::Mat(int(height), int(width), CV_16UC1, const_cast<void *>(plane1), step),
            cv::Mat(int(height), int(width), CV_16UC1, const_cast<void *>(plane2), step),
        };
        cv::Mat rgb;
        cv::merge(planes, 3, rgb);
        rgb &= cv::Scalar::all(32767);
        // Doubling brings the host's half-range values to the 16-bit scale that TYPE_RGB_16 stands
        // for: 16384 becomes 32768.
        rgb.convertTo(rgb, CV_16U, 2.0);
        qDebug() << "***************************iccProfileSize:**********************" << iccSize;
        cms.convert(rgb, image, TYPE_RGB_16, TYPE_RGBA_8, icc, iccSize, ColorManagementSystem::HOST_TO_WORKSPACE,
                    true);
        return true;
    } catch (const char *reason) {
        std::cerr << "Could not do color conversion because of " << reason << std::endl;
    } catch (const cv::Exception &e) {
        std::cerr << "Could not read the host planes: " << e.what() << std::endl;
    } catch (const std::bad_alloc &) {
        std::cerr << "Not enough memory for the host planes" << std::endl;
    }
    return false;
}

bool ImageIOManager::saveToPS(unsigned width, unsigned height, void *plane0, void *plane1, void *plane2, int rowBytes,
                              int imageType, const void *icc, int iccSize, const cv::Mat &image,
                              ColorManagementSystem &cms)
{
    qDebug() << "!!!!!!!!!!!!!!!!!!!!!!!!!Output width:" << width << "," << height << rowBytes << imageType;
    // Sizes must match exactly, since rows and pixels are copied one to one below.
    if (imageType == 1 || image.type() != CV_8UC4 || image.rows != int(height) || image.cols != int(width))
        return false;
    try {
        // Three channels only: alpha is not passed to the host.
        cv::Mat rgb(int(height), int(width), CV_16UC3);
        cms.convert(image, rgb, TYPE_RGBA_8, TYPE_RGB_16, icc, iccSize, ColorManagementSystem::WORKSPACE_TO_HOST,
                    false);
        void *planes[3] = {plane0, plane1, plane2};
        for (int y = 0; y < rgb.rows; ++y) {
            const auto *pixel = rgb.ptr<cv::Vec3w>(y);
            for (int k = 0; k < 3; ++k) {
                // rowBytes counts bytes, so the offset is added before the cast to 16-bit values.
                auto *row = reinterpret_cast<uint16_t *>(static_cast<uchar *>(planes[k]) + size_t(y) * size_t(rowBytes));
                // Halving reverses the doubling in loadFromPS: 65535 becomes 32767.
                for (int x = 0; x < rgb.cols; ++x)
                    row[x] = uint16_t(pixel[x][k] >> 1);
            }
        }
    } catch (const char *reason) {
        std::cerr << "Could not do color conversion because of " << reason << std::endl;
        return false;
    }
    return true;
}

std::string num2str(float value)
{
    std::ostringstream text;
    // The width is a minimum: 0.5 gets 17 leading spaces, and longer text would not be cut.
    text.width(20);
    text << value;
    return text.str();
}
