/*
 * Makes, writes and reads back small image files for the image tests, and looks into the raw bytes
 * of JPEG and PNG files. Pixels from pattern go through write and come back from read with 8 or 16
 * bits per sample; both ask OIIO for unassociated alpha, so colour is not multiplied by alpha on
 * the way. The profile helpers use lcms2, and the byte helpers work on whole file contents without
 * decoding the picture. A file, profile or marker that is not found shows in the return value, as
 * false, an empty result or -1.
 */
#include "ImageFileFixture.h"

#include <QFile>

#include <lcms2.h>

#include <cstdio>
#include <jpeglib.h>

namespace fixture {

// Equal arguments give equal pixels, so a test can rebuild the expected image instead of keeping a
// copy. The depth has to be CV_8U or CV_16U, because the samples are stored through one of these
// two widths.
cv::Mat pattern(int width, int height, int channels, int depth, bool gentle)
{
    cv::Mat m(height, width, CV_MAKETYPE(depth, channels));
    const double full = depth == CV_16U ? 65535.0 : 255.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const int index = (y * width + x) * channels + c;
                // The first pixel's second sample has index 1 and c 1: (37 + 11) % 97 = 48, 48 /
                // 96 = 0.5, stored as 128 in 8 bits or 32768 in 16.
                double v = double((index * 37 + c * 11) % 97) / 96.0;
                if (gentle)
                    v = 0.35 + 0.3 * double((y * width + x) % 17) / 16.0 + 0.02 * c;
                // The fourth channel gets its own ramp in both modes. Its 16-bit values are
                // multiples of 257, so they reduce to 8 bits without loss: index 3 gives 39, or 39
                // * 257 = 10023.
                if (c == 3)
                    v = double((index * 13) % 256) / 255.0;
                const double value = std::round(v * full);
                if (depth == CV_16U)
                    m.ptr<uint16_t>(y)[x * channels + c] = uint16_t(value);
                else
                    m.ptr<uint8_t>(y)[x * channels + c] = uint8_t(value);
            }
    return m;
}

bool write(const QString &path, const cv::Mat &pixels, const std::function<void(OIIO::ImageSpec &)> &adjust)
{
    const OIIO::TypeDesc type = pixels.depth() == CV_16U ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    OIIO::ImageSpec spec(pixels.cols, pixels.rows, pixels.channels(), type);
    if (pixels.channels() == 4 || pixels.channels() == 2)
        spec.attribute("oiio:UnassociatedAlpha", 1);
    // Runs after the defaults above, so a caller can replace them as well as add attributes.
    if (adjust)
        adjust(spec);
    auto out = OIIO::ImageOutput::create(path.toStdString());
    if (!out || !out->open(path.toStdString(), spec))
        return false;
    // Only the data pointer is passed, without a stride, so the rows of pixels must lie in memory
    // without gaps.
    const bool written = out->write_image(type, pixels.data);
    // close comes first in the condition so that it also runs after a failed write.
    return out->close() && written;
}

cv::Mat read(const QString &path, OIIO::ImageSpec *spec)
{
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path.toStdString(), &config);
    if (!in)
        return cv::Mat();
    const OIIO::ImageSpec &s = in->spec();
    // Two-byte samples keep 16 bits; OIIO converts every other format to 8.
    const bool wide = s.format.size() == 2;
    cv::Mat m(s.height, s.width, CV_MAKETYPE(wide ? CV_16U : CV_8U, s.nchannels));
    if (!in->read_image(0, 0, 0, s.nchannels, wide ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8, m.data))
        return cv::Mat();
    // Filled in on success only; after a failure the caller's spec is as it was.
    if (spec)
        *spec = s;
    return m;
}

namespace {

// Takes over the profile and closes it, so the caller must not use the handle again. The first
// save has no buffer and only reports the size.
std::vector<uint8_t> bytesOf(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace

std::vector<uint8_t> greyProfile()
{
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
    std::vector<uint8_t> bytes = bytesOf(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return bytes;
}

// A null string means the bytes do not open as a profile; a profile without a description gives an
// empty string that is not null.
QString profileDescription(const void *bytes, size_t size)
{
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes, cmsUInt32Number(size));
    if (!profile)
        return QString();
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(profile);
    return QString::fromLatin1(text);
}

QString embeddedProfileDescription(const OIIO::ImageSpec &spec)
{
    const OIIO::ParamValue *icc = spec.find_attribute("ICCProfile");
    if (!icc)
        return QString();
    return profileDescription(icc->data(), icc->type().size());
}

bool writeCmykJpeg(const QString &path, int width, int height)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so it has to be set before this call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 4);
    // jpeg_write_scanlines advances next_scanline, which ends the loop and also varies the rows.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                row[size_t(x) * 4 + size_t(c)] = JSAMPLE((x * 40 + c * 60 + int(info.next_scanline) * 9) % 256);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

namespace {

// Offset of the first marker segment of the given type, -1 when absent.
int jpegSegment(const QByteArray &jpeg, uchar marker)
{
    // Starts behind the two-byte start-of-image marker, which has no length field.
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar type = uchar(jpeg[at + 1]);
        if (type == marker)
            return at;
        // Compressed data follows the start of scan, so stepping by segment lengths ends here.
        if (type == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the marker: a segment at 2 with
        // length 16 puts the next one at 2 + 2 + 16 = 20.
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return -1;
}

} // namespace

int jpegFirstQuantValue(const QByteArray &jpeg)
{
    const int at = jpegSegment(jpeg, 0xDB);
    // Marker, length and the table's precision and id byte fill offsets 0 to 4, so an 8-bit table
    // starts at 5.
    return at < 0 ? -1 : uchar(jpeg[at + 5]);
}

bool jpegIsProgressive(const QByteArray &jpeg)
{
    return jpegSegment(jpeg, 0xC2) >= 0;
}

// Gives how many codes the first table has of each length from 1 to 16 bits, or an empty vector
// when there is no table.
std::vector<int> jpegFirstHuffmanCounts(const QByteArray &jpeg)
{
    std::vector<int> counts;
    const int at = jpegSegment(jpeg, 0xC4);
    if (at >= 0)
        for (int i = 0; i < 16; ++i)
            counts.push_back(uchar(jpeg[at + 5 + i]));
    return counts;
}

// Returns the two-bit level class of the zlib header, 0 to 3, not the compression level from 0 to
// 9. The header follows the four letters, its second byte at offset 5; 0x9C there gives 2.
int pngZlibLevel(const QByteArray &png)
{
    const int at = png.indexOf("IDAT");
    if (at < 0 || at + 6 > png.size())
        return -1;
    return uchar(png[at + 5]) >> 6;
}

} // namespace fixture
