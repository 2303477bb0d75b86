#include "image/ColorManagementSystem.h"
#include "image/CvUtils.h"
#include "image/FileInfo.h"
#include "image/ImageFileEntries.h"
#include "image/ImageIOManager.h"
#include "image/JpegCoding.h"
#include "image/VxFileReplacer.h"
#include "image/files/XmpPacket.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include <algorithm>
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

// TIFF's photometric interpretation of ink separations (CMYK and other inks).
const int kTiffInkSeparations = 5;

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
                                 + std::to_string(spec.height) + " pixels, where at most "
                                 + std::to_string(ImageIOManager::kMaxPixels) + " pixels can be edited");
    const int longSide = std::max(spec.width, spec.height);
    const int shortSide = std::min(spec.width, spec.height);
    if (longSide / shortSide > ImageIOManager::kMaxSideRatio)
        return fail(message, "The picture of " + path + " is " + std::to_string(spec.width) + " x "
                                 + std::to_string(spec.height) + " pixels, too narrow to be shown and edited: its long"
                                 + " side may be at most " + std::to_string(ImageIOManager::kMaxSideRatio)
                                 + " times its short side");
    // The library turns CMYK into RGB without the file's ink profile; colours
    // would be quietly wrong.
    const std::string jpegSpace = spec.get_string_attribute("jpeg:ColorSpace");
    if (jpegSpace == "CMYK" || jpegSpace == "YCbCrK" || spec.get_string_attribute("tiff:ColorSpace") == "CMYK"
        || spec.get_int_attribute("tiff:PhotometricInterpretation") == kTiffInkSeparations)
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
        return fail(message, "The picture in " + path + " is damaged or cut short: " + input.geterror());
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

// libjpeg ends the program, not the write, on a longer side.
const int kJpegLongestSide = 65500;

// The encoded file reads back whole: a writer that failed without saying so
// cannot replace a good file.
bool readsBack(const std::string &format, const OIIO::ImageSpec &spec, const std::vector<unsigned char> &bytes)
{
    auto input = OIIO::ImageInput::create(format);
    if (!input || !input->supports("ioproxy"))
        return true;
    OIIO::Filesystem::IOMemReader memory(bytes.data(), bytes.size());
    OIIO::ImageSpec read;
    if (!input->set_ioproxy(&memory) || !input->open("memory", read) || read.width != spec.width
        || read.height != spec.height)
        return false;
    // A band of rows at a time.
    const int band = 64;
    std::vector<unsigned char> rows(size_t(read.width) * size_t(read.nchannels) * band);
    for (int y = 0; y < read.height; y += band)
        if (!input->read_scanlines(0, 0, y, std::min(y + band, read.height), 0, 0, read.nchannels,
                                   OIIO::TypeDesc::UINT8, rows.data()))
            return false;
    return !input->has_error();
}

// The file in the format's encoding, made in memory and checked: nothing on
// the disk changes until the whole file is there.
bool encode(const std::string &path, const std::string &format, const OIIO::ImageSpec &spec, const cv::Mat &buffer,
            std::vector<unsigned char> &bytes, std::string *message)
{
    const std::string errorLine = "Error closing " + path + ", error = ";
    if (format == "jpeg" && std::max(spec.width, spec.height) > kJpegLongestSide)
        return fail(message, "A JPEG file holds at most " + std::to_string(kJpegLongestSide) + " pixels a side; "
                                 + path + " would be " + std::to_string(spec.width) + " x "
                                 + std::to_string(spec.height) + " pixels");
    auto output = OIIO::ImageOutput::create(format);
    if (!output)
        return fail(message, errorLine + OIIO::geterror());
    const OIIO::TypeDesc type = buffer.depth() == CV_16U ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    const auto write = [&](const std::string &name) {
        return output->open(name, spec) && output->write_image(type, buffer.data) && output->close();
    };
    // The TIFF writer loses the picture's directory when it writes EXIF
    // data to memory; to a file it does not.
    if (output->supports("ioproxy") && format != "tiff") {
        OIIO::Filesystem::IOVecOutput memory(bytes);
        if (!output->set_ioproxy(&memory) || !write(path))
            return fail(message, errorLine + output->geterror());
    } else {
        // Written into a folder of its own and read back.
        QTemporaryDir folder;
        const std::string name = QFile::encodeName(folder.filePath(QStringLiteral("picture"))).toStdString();
        if (!folder.isValid() || !write(name))
            return fail(message, errorLine + (folder.isValid() ? output->geterror() : "no temporary folder"));
        QFile file(QFile::decodeName(QByteArray::fromStdString(name)));
        bytes.resize(size_t(file.size()));
        if (!file.open(QIODevice::ReadOnly)
            || file.read(reinterpret_cast<char *>(bytes.data()), file.size()) != file.size())
            return fail(message, errorLine + file.errorString().toStdString());
    }
    if (!readsBack(format, spec, bytes))
        return fail(message, errorLine + "the written picture does not read back whole");
    return true;
}

bool writeFile(const std::string &path, const std::string &format, const OIIO::ImageSpec &spec,
               const cv::Mat &buffer, bool optimizeJpeg, const std::string &xmpPacket, std::string *message)
{
    std::vector<unsigned char> bytes;
    if (!encode(path, format, spec, buffer, bytes, message))
        return false;
    std::string why;
    if (optimizeJpeg && !JpegCoding::optimizeHuffmanTables(bytes, &why))
        return fail(message, "Error closing " + path + ", error = " + why);
    if (!XmpPacket::embed(bytes, format, xmpPacket, &why))
        return fail(message, "The metadata of " + path + " cannot be kept: " + why);
    QString error;
    if (!VxFileReplacer::replace(QFile::decodeName(QByteArray::fromStdString(path)),
                                 reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()), &error))
        return fail(message, "Error closing " + path + ", error = " + error.toStdString());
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

bool sameFile(const std::string &a, const std::string &b)
{
    const QString first = QFileInfo(QFile::decodeName(QByteArray::fromStdString(a))).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(QFile::decodeName(QByteArray::fromStdString(b))).canonicalFilePath();
}

// The chosen format; written back, the format the file was read in, whatever
// its name says; else the one its name's suffix gives.
std::string formatFor(const std::string &path, const Orvane::FileInfo &info, const ImageIOManager::Options &options)
{
    const std::string chosen = options.size() > 1 ? option(options, "IMAGE_FORMAT") : std::string();
    if (chosen == "JPEG" || chosen == "TIFF" || chosen == "PNG") {
        std::string name = chosen;
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        return name;
    }
    if (!info.format().empty() && sameFile(path, info.path()))
        return info.format();
    return path;
}

// The XMP packet of the file as stored; empty when it has none.
std::string storedXmpPacket(const std::string &path)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const uchar *bytes = file.map(0, file.size());
    if (!bytes)
        return {};
    return XmpPacket::find(reinterpret_cast<const char *>(bytes), size_t(file.size()));
}

// Writing back keeps one picture: a file of more would lose the others.
bool refuseMorePictures(OIIO::ImageInput &input, const std::string &path, std::string *message)
{
    int pictures = 1;
    while (input.seek_subimage(pictures, 0))
        ++pictures;
    // The seek past the last picture leaves an error that is none.
    input.geterror();
    if (pictures == 1)
        return input.seek_subimage(0, 0) || fail(message, "Could not read " + path + ": " + input.geterror());
    return fail(message, path + " holds " + std::to_string(pictures)
                             + " pages; only files of one page can be edited, so that no page is lost");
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
    auto probe = OIIO::ImageOutput::create(formatFor(path, info, options));
    if (!probe)
        return fail(message, "Error closing " + path + ", error = " + OIIO::geterror());
    const std::string format = probe->format_name();
    if (probe->supports("exif"))
        storeOriented(buffer, orientationOf(spec));
    else
        spec.erase_attribute("Orientation", OIIO::TypeUnknown, false);
    spec.width = spec.full_width = buffer.cols;
    spec.height = spec.full_height = buffer.rows;
    spec.x = spec.y = spec.full_x = spec.full_y = 0;
    spec.tile_width = spec.tile_height = 0;
    const bool optimizeJpeg = options.size() > 1 && option(options, "IMAGE_FORMAT") == "JPEG"
                              && option(options, "JPEG_FORMAT") == "Optimized";
    return writeFile(path, format, spec, buffer, optimizeJpeg, info.xmpPacket(), message);
}

} // namespace

bool facetraLoadImageFile(const std::string &path, cv::Mat &image, Orvane::FileInfo &info, ColorManagementSystem &cms,
                          std::string *message)
{
    // Alpha stays as stored, so that writing gives back the same values.
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto input = OIIO::ImageInput::open(path, &config);
    if (!input) {
        if (!QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path))))
            return fail(message, "The file " + path + " does not exist");
        return fail(message, path + " could not be opened as a picture: " + OIIO::geterror());
    }
    info = Orvane::FileInfo(input->spec(), path, input->format_name(), storedXmpPacket(path));
    bool read = false;
    try {
        read = refuseMorePictures(*input, path, message) && readPixels(*input, path, image, cms, message);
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
