#pragma once

#include "image/ColorProfile.h"

#include <OpenImageIO/oiioversion.h>
#include <opencv2/core.hpp>

#include <vector>

class QImage;
class QWindow;

OIIO_NAMESPACE_BEGIN
class ImageSpec;
OIIO_NAMESPACE_END

// Colour management of the application: converts pixel buffers between the
// working profile, the profile of an image file or of a host, and the device
// (display) profiles, of which only the first is used.
//
// The conversions of files and host buffers throw a message text
// (const char*) when they cannot be made.
class ColorManagementSystem {
public:
    enum DIRECTION { FILE_TO_WORKSPACE = 0, WORKSPACE_TO_FILE = 1, HOST_TO_WORKSPACE = 2, WORKSPACE_TO_HOST = 3 };

    ColorManagementSystem();

    // Between the working profile and the ImageSpec's "ICCProfile" (built-in sRGB
    // when it has none). dst must have src's size in outFormat's layout. With
    // alpha, the fourth channel of dst is set by the alpha pass. This and the
    // two ImageSpec functions below belong to the image-file library.
    bool convert(const cv::Mat &src, cv::Mat &dst, const OIIO::ImageSpec &spec, int inFormat, int outFormat,
                 DIRECTION direction, bool alpha);
    // The same with the file's profile as bytes (built-in sRGB when there are none).
    bool convertFile(const cv::Mat &src, cv::Mat &dst, const unsigned char *profile, unsigned int profileSize,
                     int inFormat, int outFormat, DIRECTION direction, bool alpha);
    // Between the working profile and the given profile bytes (built-in sRGB
    // when there are none); HOST_TO_WORKSPACE converts into the working
    // profile, anything else out of it. Only RGB and RGBA input is converted.
    bool convert(const cv::Mat &src, cv::Mat &dst, unsigned int inFormat, unsigned int outFormat, const void *profile,
                 int profileSize, DIRECTION direction, bool alpha);
    // Working profile to device profile 0, in place.
    void convert(QImage &image);
    void convert(cv::Mat &image);
    // count pixels of three floats each.
    bool convert(float *pixels, int count);

    // The spec's "ICCProfile" bytes (not copied); false with null and 0 when
    // there are none.
    static bool getImageColorProfile(const OIIO::ImageSpec &spec, unsigned char **data, unsigned int &size);
    // Replaces every "ICCProfile" of the ImageSpec by one holding a copy of the bytes.
    static bool setImageColorProfile(OIIO::ImageSpec &spec, const unsigned char **data, unsigned int size);

    bool setWorkingColorProfile(const unsigned char *data, int size);
    bool setDeviceColorProfile(const unsigned char *data, int size);
    // Device profile 0 from the display under the window's top-left corner,
    // built-in sRGB when that display has no profile.
    bool setDeviceColorProfile(QWindow *window);
    const ColorProfile &deviceColorProfile() const;
    const ColorProfile &workingColorProfile() const;

    // Points data at the ICC profile of the display that holds the global point
    // and returns its length; 0 and null when there is none. On X11 the profile
    // is the root window's _ICC_PROFILE property (_ICC_PROFILE_n for screen n).
    // The bytes stay valid for the rest of the run.
    int getMonitorColorProfile(void **data, int x, int y);

private:
    std::vector<ColorProfile> m_deviceProfiles;
    ColorProfile m_workingProfile;
};
