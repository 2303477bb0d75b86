/*
 * Loads the first channel of an image file as an 8-bit mask that matches a reference image. The
 * entry point checks its arguments, reads the file into a temporary matrix, and resizes it or
 * refuses it according to the mode. Only then does it reallocate the caller's record and copy the
 * pixels in, so a file that cannot be used leaves an earlier result as it was. Failures found here
 * go through failWith(), which stores the text in the engine and passes the code on.
 */
#include "vxieffecta11.h"

#include <vxifacetra40.h>

#include <OpenImageIO/imageio.h>
#include <opencv2/imgproc.hpp>

#include <string>

namespace {

constexpr int kBadArgument = -1;
constexpr int kFailed = -4;

int failWith(int code, const std::string &text)
{
    setErrMsg(("vxCustomMaskLoad: " + text).c_str());
    return code;
}

// The file's first channel as 8 bits (OpenImageIO scales other depths).
int readFirstChannel(const std::string &path, cv::Mat &plane)
{
    auto input = OIIO::ImageInput::open(path);
    if (!input)
        return failWith(kFailed, "cannot open \"" + path + "\": " + OIIO::geterror());
    const OIIO::ImageSpec &spec = input->spec();
    // Multiplies in 64 bits, as the product of two int sides can overflow an int.
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0
        || int64_t(spec.width) * spec.height > (int64_t(1) << 31))
        return failWith(kFailed, "\"" + path + "\" has no usable image size");
    // A newly created matrix has no gaps between its rows, which is the layout read_image fills by
    // default.
    plane.create(spec.height, spec.width, CV_8UC1);
    if (!input->read_image(0, 0, 0, 1, OIIO::TypeDesc::UINT8, plane.data))
        return failWith(kFailed, "cannot read \"" + path + "\": " + input->geterror());
    return 1;
}

} // namespace

extern "C" int vxCustomMaskLoad(void * /*handle*/, const VXPImage *reference, VXPImage *result, const char *path,
                                int mode)
{
    if (!reference || !result || !path || !*path)
        return failWith(kBadArgument, "missing reference, result or path");
    if (reference->width <= 0 || reference->height <= 0)
        return failWith(kBadArgument, "the reference image is empty");
    if (mode != VX_MASK_LOAD_SAME_SIZE && mode != VX_MASK_LOAD_FIT)
        return failWith(kBadArgument, "unknown mode " + std::to_string(mode));
    // The record's planes are reallocated by the engine below, so planes that belong to the
    // program are refused.
    if (result->flags & VXP_FLAG_PROGRAM_PLANES)
        return failWith(kBadArgument, "the result must be an engine record");

    cv::Mat plane;
    int r = readFirstChannel(path, plane);
    if (r != 1)
        return r;
    // cv::Size takes width first, whereas create() above takes rows first.
    const cv::Size size(reference->width, reference->height);
    if (plane.size() != size) {
        if (mode == VX_MASK_LOAD_SAME_SIZE)
            return failWith(kBadArgument, "the mask is " + std::to_string(plane.cols) + " x "
                                              + std::to_string(plane.rows) + ", the image "
                                              + std::to_string(size.width) + " x " + std::to_string(size.height));
        // Nearest samples keep the mask's distinct values (keep, cut, compute).
        cv::Mat resized;
        cv::resize(plane, resized, size, 0, 0, cv::INTER_NEAREST);
        plane = resized;
    }
    r = vxVXPImageReAlloc(result, VXP_FORMAT_MASK, size.width, size.height, 8);
    if (r != 1)
        return r;
    // Wraps the record's own plane, whose rows may be longer than the width. Size and type already
    // match, so copyTo writes into it instead of allocating a new matrix.
    plane.copyTo(cv::Mat(size, CV_8UC1, result->planes[0], size_t(result->rowBytes)));
    return 1;
}
