#include "image/ColorManagementSystem.h"
#include "image/CvUtils.h"
#include "image/FileInfo.h"
#include "image/ImageFileEntries.h"
#include "image/ImageIOManager.h"
#include "image/JpegCoding.h"

#include <OpenImageIO/imageio.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <opencv2/core.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

// The file half of ImageIOManager: what reads and writes image files with
// OpenImageIO. It lives in a library of its own that the program loads the
// first time it reads or writes a file.

// At file scope: the resource's initialiser is declared where this is called.
static void initIccProfileResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(iccprofiles);
        done = true;
    }
}

namespace {

// Ends an operation with false, its reason on the standard error stream and
// in the caller's message.
bool fail(std::string *message, const std::string &text)
{
    std::cerr << text << std::endl;
    if (message)
        *message = text;
    return false;
}

int orientationOf(const OIIO::ImageSpec &spec)
{
    const OIIO::ParamValue *attribute = spec.find_attribute("Orientation", OIIO::TypeUnknown, false);
    return attribute ? attribute->get_int(1) : 1;
}

void mirror(cv::Mat &m, int code)
{
    cv::Mat flipped;
    cv::flip(m, flipped, code);
    m = flipped;
}

void transpose(cv::Mat &m)
{
    cv::Mat turned;
    cv::transpose(m, turned);
    m = turned;
}

void logOrientation(int orientation)
{
    static const char *const lines[] = {
        nullptr,
        nullptr,
        "2 flipped horizontally",
        "3 rotate 180",
        "4 flipped vertically",
        "5 transposed, left to right, top to bottom",
        "6 rotated 90 clockwise, we have to rotate 90 counter clockwise",
        "7 transverse, right to left, top to bottom",
        "rotate 90",
    };
    if (orientation == 1) {
        qDebug() << "Don't need auto reorientation";
        return;
    }
    qDebug() << "Needs auto reorientation";
    if (orientation >= 2 && orientation <= 8)
        qDebug() << lines[orientation];
}

// Turns the stored pixels of a file with the given orientation tag upright.
void makeUpright(cv::Mat &m, int orientation)
{
    logOrientation(orientation);
    switch (orientation) {
    case 2: mirror(m, 1); break;
    case 3: mirror(m, -1); break;
    case 4: mirror(m, 0); break;
    case 5: transpose(m); break;
    case 6: transpose(m); mirror(m, 1); break;
    case 7: transpose(m); mirror(m, 0); mirror(m, 1); break;
    case 8: transpose(m); mirror(m, 0); break;
    default: break;
    }
}

// The inverse: upright pixels laid out as a file with the tag stores them.
void storeOriented(cv::Mat &m, int orientation)
{
    logOrientation(orientation);
    switch (orientation) {
    case 2: mirror(m, 1); break;
    case 3: mirror(m, -1); break;
    case 4: mirror(m, 0); break;
    case 5: transpose(m); break;
    case 6: transpose(m); mirror(m, 0); break;
    case 7: mirror(m, 1); mirror(m, 0); transpose(m); break;
    case 8: transpose(m); mirror(m, 1); break;
    default: break;
    }
}

size_t valueSize(const OIIO::TypeDesc &format)
{
    return format.basesize() * size_t(format.aggregate) * size_t(std::max(format.arraylen, 1));
}

bool isGreyProfile(const OIIO::ImageSpec &spec)
{
    unsigned char *bytes = nullptr;
    unsigned int size = 0;
    if (!ColorManagementSystem::getImageColorProfile(spec, &bytes, size))
        return false;
    const ColorProfile profile(bytes, int(size));
    return profile.profile() && cmsGetColorSpace(profile.profile()) == cmsSigGrayData;
}

bool readPixels(OIIO::ImageInput &input, const std::string &path, cv::Mat &image, ColorManagementSystem &cms,
                std::string *message)
{
    const OIIO::ImageSpec &spec = input.spec();
    if (spec.tile_width != 0)
        return fail(message, "Currently we don't handle tiles data!");
    if (spec.width <= 0 || spec.height <= 0)
        return fail(message, "The file " + path + " holds no picture");
    const long long pixels = static_cast<long long>(spec.width) * static_cast<long long>(spec.height);
    if (pixels > ImageIOManager::kMaxPixels)
        return fail(message, "The picture of " + path + " is too large: " + std::to_string(spec.width) + " x "
                                 + std::to_string(spec.height) + " pixels");
    // The library turns CMYK into RGB without the file's ink profile; colours
    // would be quietly wrong.
    const std::string jpegSpace = spec.get_string_attribute("jpeg:ColorSpace");
    if (jpegSpace == "CMYK" || jpegSpace == "YCbCrK")
        return fail(message, "CMYK images are not supported: " + path);
    const int channels = spec.nchannels;
    if (channels != 1 && channels != 3 && channels != 4)
        return fail(message, "wrong channels");
    const int orientation = orientationOf(spec);

    // Values wider than a byte (16-bit, half, 32-bit, float) are delivered
    // as 16 bits, so deep files keep their gradations.
    const bool wide = valueSize(spec.format) >= 2;
    const int depth = wide ? CV_16U : CV_8U;
    int inFormat = 0;
    switch (channels) {
    case 1: inFormat = wide ? TYPE_GRAY_16 : TYPE_GRAY_8; break;
    case 3: inFormat = wide ? TYPE_RGB_16 : TYPE_RGB_8; break;
    default: inFormat = wide ? TYPE_RGBA_16 : TYPE_RGBA_8; break;
    }
    cv::Mat buffer(spec.height, spec.width, CV_MAKETYPE(depth, channels));
    if (!input.read_image(0, 0, 0, channels, wide ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8, buffer.data)
        || input.has_error())
        return fail(message, "Could not read pixels from " + path + ", error = " + input.geterror());
    makeUpright(buffer, orientation);

    // A grey profile converts grey pixels itself; without one, grey is taken
    // as three equal channels of the file's RGB space.
    if (channels == 1 && !isGreyProfile(spec)) {
        cv::Mat rgb;
        CvUtils::merge({buffer, buffer, buffer}, rgb);
        buffer = rgb;
        inFormat = wide ? TYPE_RGB_16 : TYPE_RGB_8;
    }
    cv::Mat working(buffer.rows, buffer.cols, CV_16UC4);
    try {
        cms.convert(buffer, working, spec, inFormat, TYPE_RGBA_16, ColorManagementSystem::FILE_TO_WORKSPACE, true);
    } catch (const char *reason) {
        return fail(message, std::string("Could not do color conversion because of ") + reason);
    }
    image = working;
    return true;
}

// Writes through a temporary file in the target's folder and renames it over
// the target, which keeps its permissions.
bool writeFile(const std::string &path, const OIIO::ImageSpec &spec, const cv::Mat &buffer, bool optimizeJpeg,
               std::string *message)
{
    const QString target = QFile::decodeName(QByteArray::fromStdString(path));
    const QFileInfo targetInfo(target);
    const std::string errorLine = "Error closing " + path + ", error = ";
    // The format follows the suffix, so the temporary file keeps it.
    QTemporaryFile temporary(targetInfo.dir().filePath(
        QStringLiteral(".%1.XXXXXX.%2").arg(targetInfo.completeBaseName(), targetInfo.suffix())));
    if (!temporary.open())
        return fail(message, errorLine + temporary.errorString().toStdString());
    temporary.close();
    const std::string name = QFile::encodeName(temporary.fileName()).toStdString();
    auto output = OIIO::ImageOutput::create(name);
    if (!output)
        return fail(message, errorLine + OIIO::geterror());
    const OIIO::TypeDesc type = buffer.depth() == CV_16U ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    if (!output->open(name, spec) || !output->write_image(type, buffer.data) || !output->close())
        return fail(message, errorLine + output->geterror());
    std::string why;
    if (optimizeJpeg && !JpegCoding::optimizeHuffmanTables(name, &why))
        return fail(message, errorLine + why);
    if (targetInfo.exists())
        QFile::setPermissions(temporary.fileName(), QFile::permissions(target));
    if (std::rename(name.c_str(), path.c_str()) != 0)
        return fail(message, errorLine + std::strerror(errno));
    temporary.setAutoRemove(false);
    return true;
}

struct NamedProfile {
    const char *name;
    const char *resource;
    const char *colorSpace;
};

const NamedProfile kProfiles[] = {
    {"sRGB IEC61966-2.1", ":/iccprofiles/sRGB_IEC61966-2-1_black_scaled.icc", "sRGB"},
    {"ProPhoto RGB", ":/iccprofiles/ProPhoto.icc", "ProPhoto"},
    {"Adobe RGB(1998)", ":/iccprofiles/Adobe98.icc", "Adobe98"},
    {"Apple RGB", ":/iccprofiles/AppleRGB.icc", "AppleRGB"},
    {"Wide Gamut RGB", ":/iccprofiles/WideGamut.icc", "WideGamutRGB"},
};

std::string option(const ImageIOManager::Options &options, const char *key)
{
    const auto it = options.find(key);
    return it == options.end() ? std::string() : it->second;
}

// Embeds the chosen colour space's profile; false when its resource is missing.
bool applyColorSpace(OIIO::ImageSpec &spec, const ImageIOManager::Options &options, std::string *message)
{
    const std::string chosen = option(options, "COLOR_SPACE");
    for (const NamedProfile &profile : kProfiles) {
        if (chosen != profile.name)
            continue;
        initIccProfileResources();
        QFile file(QString::fromLatin1(profile.resource));
        if (!file.open(QIODevice::ReadOnly))
            return fail(message, std::string("The colour profile ") + profile.resource + " is missing");
        const QByteArray bytes = file.readAll();
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
        ColorManagementSystem::setImageColorProfile(spec, &data, unsigned(bytes.size()));
        // Readers of the file take this name over the profile's own.
        spec.attribute("oiio:ColorSpace", profile.colorSpace);
        return true;
    }
    return true;
}

void setDepth(OIIO::ImageSpec &spec, const std::string &depth)
{
    spec.set_format(depth == "8 bits" ? OIIO::TypeDesc::UINT8 : OIIO::TypeDesc::UINT16);
}

void applyFormatOptions(OIIO::ImageSpec &spec, const ImageIOManager::Options &options)
{
    if (options.size() == 1)
        return;
    const std::string format = option(options, "IMAGE_FORMAT");
    if (format == "JPEG") {
        spec.set_format(OIIO::TypeDesc::UINT8);
        spec.nchannels = 3;
        const std::string quality = option(options, "JPEG_QUALITY");
        int level = 100;
        if (quality == "High")
            level = 80;
        else if (quality == "Normal")
            level = 50;
        else if (quality == "Medium")
            level = 25;
        else if (quality == "Low")
            level = 10;
        // This image library takes the quality from the compression name only.
        spec.attribute("Compression", "jpeg:" + std::to_string(level));
        spec.attribute("CompressionQuality", level);
        // Optimized coding is made after the write (the library has no attribute for it).
        spec.erase_attribute("jpeg:progressive");
        if (option(options, "JPEG_FORMAT") == "Progressive")
            spec.attribute("jpeg:progressive", 1);
    } else if (format == "TIFF") {
        setDepth(spec, option(options, "TIFF_BITDEPTH"));
        const std::string compression = option(options, "TIFF_COMPRESSION");
        // "zip" is this library's name for Adobe deflate (TIFF compression 8).
        if (compression == "ADOBE_DEFLATE" || compression == "DEFAULT")
            spec.attribute("Compression", "zip");
        else if (compression == "NONE")
            spec.attribute("Compression", "none");
        else if (compression == "LZW")
            spec.attribute("Compression", "lzw");
    } else if (format == "PNG") {
        setDepth(spec, option(options, "PNG_BITDEPTH"));
        const std::string compression = option(options, "PNG_COMPRESSION");
        int level = -1;
        if (compression == "DEFAULT" || compression == "Default Compression")
            level = 6;
        else if (compression == "Best Speed")
            level = 1;
        else if (compression == "Best Compression")
            level = 9;
        else if (compression == "No Compression")
            level = 0;
        // An integer: the writer ignores the level given as text.
        if (level >= 0)
            spec.attribute("png:compressionLevel", level);
    }
}

bool writeImage(const std::string &path, const cv::Mat &image, const Orvane::FileInfo &info,
                ColorManagementSystem &cms, const ImageIOManager::Options &options, std::string *message)
{
    if (image.type() != CV_16UC4 || image.empty())
        return fail(message, "There is no picture to write to " + path);
    // No file read: an ImageSpec without a value format.
    OIIO::ImageSpec spec = info.spec() ? *info.spec() : OIIO::ImageSpec();
    if (!applyColorSpace(spec, options, message))
        return false;
    applyFormatOptions(spec, options);

    // A grey file comes back as RGB: the effects may have coloured it, and
    // its grey profile cannot describe RGB pixels.
    if (spec.nchannels == 1) {
        spec.nchannels = 3;
        if (isGreyProfile(spec))
            ColorManagementSystem::setImageColorProfile(spec, nullptr, 0);
    }
    // Files of wider values (32-bit, float) are converted from 16 bits by the
    // writer and keep their value format.
    const size_t size = valueSize(spec.format) >= 2 ? 2 : 1;
    spec.channelformats.clear();
    const int channels = spec.nchannels;
    int outFormat = 0;
    int type = 0;
    if (channels == 4) {
        outFormat = size == 2 ? TYPE_RGBA_16 : TYPE_RGBA_8;
        type = size == 2 ? CV_16UC4 : CV_8UC4;
    } else if (channels == 3) {
        outFormat = size == 2 ? TYPE_RGB_16 : TYPE_RGB_8;
        type = size == 2 ? CV_16UC3 : CV_8UC3;
    } else {
        return fail(message, "wrong channels");
    }
    spec.channelnames.clear();
    spec.alpha_channel = -1;
    spec.default_channel_names();
    if (channels == 4)
        spec.attribute("oiio:UnassociatedAlpha", 1);

    cv::Mat buffer(image.rows, image.cols, type);
    try {
        cms.convert(image, buffer, spec, TYPE_RGBA_16, outFormat, ColorManagementSystem::WORKSPACE_TO_FILE,
                    channels == 4);
    } catch (const char *reason) {
        return fail(message, std::string("Could not do color conversion because of ") + reason);
    }

    // Formats that store no orientation get upright pixels and no tag.
    auto probe = OIIO::ImageOutput::create(path);
    if (probe && probe->supports("exif"))
        storeOriented(buffer, orientationOf(spec));
    else
        spec.erase_attribute("Orientation", OIIO::TypeUnknown, false);
    spec.width = spec.full_width = buffer.cols;
    spec.height = spec.full_height = buffer.rows;
    spec.x = spec.y = spec.full_x = spec.full_y = 0;
    spec.tile_width = spec.tile_height = 0;
    const bool optimizeJpeg = options.size() > 1 && option(options, "IMAGE_FORMAT") == "JPEG"
                              && option(options, "JPEG_FORMAT") == "Optimized";
    return writeFile(path, spec, buffer, optimizeJpeg, message);
}

} // namespace

bool facetraLoadImageFile(const std::string &path, cv::Mat &image, Orvane::FileInfo &info, ColorManagementSystem &cms,
                          std::string *message)
{
    // Alpha stays as stored, so that writing gives back the same values.
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto input = OIIO::ImageInput::open(path, &config);
    if (!input)
        return fail(message, "Could not create an Image Input for " + path + ", error = " + OIIO::geterror());
    info = Orvane::FileInfo(input->spec());
    bool read = false;
    try {
        read = readPixels(*input, path, image, cms, message);
    } catch (const std::bad_alloc &) {
        read = fail(message, "Not enough memory to read " + path);
    } catch (const cv::Exception &e) {
        read = fail(message, "Could not read " + path + ": " + e.what());
    } catch (const std::exception &e) {
        read = fail(message, "Could not read " + path + ": " + e.what());
    }
    if (!input->close())
        return fail(message, "Error closing " + path + ", error = " + input->geterror());
    return read;
}

bool facetraSaveImageFile(const std::string &path, const cv::Mat &image, const Orvane::FileInfo &info,
                          ColorManagementSystem &cms, const ImageIOManager::Options &options, std::string *message)
{
    try {
        return writeImage(path, image, info, cms, options, message);
    } catch (const std::bad_alloc &) {
        return fail(message, "Not enough memory to write " + path);
    } catch (const cv::Exception &e) {
        return fail(message, "Could not write " + path + ": " + e.what());
    } catch (const std::exception &e) {
        return fail(message, "Could not write " + path + ": " + e.what());
    }
}
