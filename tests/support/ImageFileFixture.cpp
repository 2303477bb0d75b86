/*
 * Makes small image files for tests and looks into written ones. Pixel patterns go to disk and
 * back through OpenImageIO with settings that keep stored values as they are, while libjpeg,
 * libtiff and hand-built bytes cover a CMYK JPEG, XMP packets and a PNG header without pixels. The
 * functions that inspect JPEG and PNG files work on raw bytes, such as fileBytes returns, and walk
 * the file structure themselves instead of decoding. Failures come back as false, -1 or an empty
 * result.
 */
#include "ImageFileFixture.h"

#include <QFile>

#include <lcms2.h>

#include <cstdio>
#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

namespace fixture {

cv::Mat pattern(int width, int height, int channels, int depth, bool gentle)
{
    cv::Mat m(height, width, CV_MAKETYPE(depth, channels));
    const double full = depth == CV_16U ? 65535.0 : 255.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const int index = (y * width + x) * channels + c;
                // With width 4 and three channels, x = 1, y = 0, c = 1 has index 4: (148 + 11) %
                // 97 = 62, and 62 / 96 is stored as 165 in 8 bits.
                double v = double((index * 37 + c * 11) % 97) / 96.0;
                // Gentle colours take 17 levels from 0.35 to 0.65 with neighbouring channels only
                // 0.02 apart, which keeps them close to grey.
                if (gentle)
                    v = 0.35 + 0.3 * double((y * width + x) % 17) / 16.0 + 0.02 * c;
                // A fourth channel is treated as alpha and replaces either formula. In 8 bits it
                // stores (index * 13) % 256 exactly, so the first pixel has 39.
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
    // Tells OpenImageIO that the colours are not multiplied by alpha; otherwise it may divide them
    // by alpha for formats that store them unmultiplied.
    if (pixels.channels() == 4 || pixels.channels() == 2)
        spec.attribute("oiio:UnassociatedAlpha", 1);
    // Runs after the alpha attribute, so it can override it, and before open, which is when the
    // spec is taken up.
    if (adjust)
        adjust(spec);
    auto out = OIIO::ImageOutput::create(path.toStdString());
    if (!out || !out->open(path.toStdString(), spec))
        return false;
    // No strides are given, so the rows must follow each other without gaps: pass a continuous
    // matrix, not a region of a larger one.
    const bool written = out->write_image(type, pixels.data);
    // close stands first so that it runs even when writing the pixels failed.
    return out->close() && written;
}

bool writePages(const QString &path, const std::vector<cv::Mat> &pages)
{
    // All page specs are handed over at the first open. The pages must be 8-bit and continuous, as
    // the pixels are written without conversion or strides.
    std::vector<OIIO::ImageSpec> specs;
    for (const cv::Mat &page : pages)
        specs.emplace_back(page.cols, page.rows, page.channels(), OIIO::TypeDesc::UINT8);
    auto out = OIIO::ImageOutput::create(path.toStdString());
    if (!out || !out->open(path.toStdString(), int(specs.size()), specs.data()))
        return false;
    for (size_t i = 0; i < pages.size(); ++i) {
        // The first open already stands at page 0, so only later pages need the append.
        if (i > 0 && !out->open(path.toStdString(), specs[i], OIIO::ImageOutput::AppendSubimage))
            return false;
        if (!out->write_image(OIIO::TypeDesc::UINT8, pages[i].data))
            return false;
    }
    return out->close();
}

cv::Mat read(const QString &path, OIIO::ImageSpec *spec)
{
    OIIO::ImageSpec config;
    // Without this hint the reader multiplies the colours by alpha and the stored values are lost.
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path.toStdString(), &config);
    if (!in)
        return cv::Mat();
    const OIIO::ImageSpec &s = in->spec();
    // Two bytes per value are read as 16 bits; every other format is converted to 8 bits.
    const bool wide = s.format.size() == 2;
    cv::Mat m(s.height, s.width, CV_MAKETYPE(wide ? CV_16U : CV_8U, s.nchannels));
    if (!in->read_image(0, 0, 0, s.nchannels, wide ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8, m.data))
        return cv::Mat();
    if (spec)
        *spec = s;
    return m;
}

namespace {

// Takes over the profile and closes it, so the caller must not use the handle afterwards. The
// first save only asks for the size.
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

QString profileDescription(const void *bytes, size_t size)
{
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes, cmsUInt32Number(size));
    if (!profile)
        return QString();
    // Holds 255 characters and the closing zero; a longer description is cut.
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
    // The attribute is one array value, so the size of its type is the byte count of the whole
    // profile.
    return profileDescription(icc->data(), icc->type().size());
}

bool writeCmykJpeg(const QString &path, int width, int height)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the compressor is created, because creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Derives its settings from in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 4);
    // jpeg_write_scanlines advances next_scanline, which is why the loop has no step of its own.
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

namespace {

// Most significant byte first, as PNG stores its numbers: 258 becomes 00 00 01 02.
QByteArray big32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xff);
    return b;
}

} // namespace

// A chunk with its length and check sum around its type and data.
static QByteArray pngChunk(const QByteArray &typeAndData)
{
    const auto crc =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(typeAndData.constData()), uInt(typeAndData.size())));
    // The length counts the data without the four type letters, while the check sum covers both:
    // an IHDR of 17 bytes here gets length 13.
    return big32(quint32(typeAndData.size() - 4)) + typeAndData + big32(crc);
}

// Both chunks have correct check sums, so a reader gets as far as the claimed size, but the data
// ends after the two-byte zlib header. Explicit lengths keep the zero bytes at which a plain C
// string would end.
QByteArray claimingPng(quint32 width, quint32 height)
{
    // 8-bit RGB, no interlacing, then a data chunk that is cut short.
    const QByteArray header = QByteArray("IHDR") + big32(width) + big32(height) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk(header) + pngChunk(QByteArray("IDAT\x78\x01", 6));
}

bool addXmpPacket(const QString &path, const QByteArray &packet)
{
    // The ending alone decides, in lower case: .tif, then .jpg, and anything else is handled as
    // PNG.
    if (path.endsWith(QLatin1String(".tif"))) {
        TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r+");
        if (!tiff)
            return false;
        // Setting the tag changes only the directory in memory; rewriting the directory brings it
        // into the file.
        const bool set = TIFFSetField(tiff, TIFFTAG_XMLPACKET, uint32_t(packet.size()), packet.constData())
                         && TIFFRewriteDirectory(tiff);
        TIFFClose(tiff);
        return set;
    }
    QByteArray bytes = fileBytes(path);
    if (path.endsWith(QLatin1String(".jpg"))) {
        // 29 counts the 28 characters of the identifier and its closing zero, which the segment
        // requires.
        const QByteArray payload = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet;
        // The length includes its own two bytes but not the marker. A packet of 1000 bytes gives
        // 1031, stored as 4 and 7; 16 bits limit the packet to 65504 bytes.
        const int length = payload.size() + 2;
        bytes.insert(2, QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload);
    } else {
        // Keyword, then not compressed, no language and no translated keyword.
        // After the signature and the header chunk.
        bytes.insert(8 + 25, pngChunk(QByteArray("iTXtXML:com.adobe.xmp", 21) + QByteArray(5, '\0') + packet));
    }
    return writeBytes(path, bytes);
}

// An unreadable file and an empty one both give an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file; a write that takes fewer bytes than given counts as a failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

namespace {

// Offset of the first marker segment of the given type, -1 when absent.
int jpegSegment(const QByteArray &jpeg, uchar marker)
{
    // The search starts behind the two-byte start marker.
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar type = uchar(jpeg[at + 1]);
        if (type == marker)
            return at;
        // Compressed picture data follows this segment without lengths to step by, so the walk
        // ends here.
        if (type == 0xDA)
            break;
        // The stored length includes its own two bytes but not the marker: a table segment of
        // length 67 moves on by 69.
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return -1;
}

} // namespace

int jpegFirstQuantValue(const QByteArray &jpeg)
{
    const int at = jpegSegment(jpeg, 0xDB);
    // Marker, length and the byte with precision and table number take five bytes before the first
    // value.
    return at < 0 ? -1 : uchar(jpeg[at + 5]);
}

bool jpegIsProgressive(const QByteArray &jpeg)
{
    // 0xC2 is the frame header of a progressive picture; a baseline one uses 0xC0.
    return jpegSegment(jpeg, 0xC2) >= 0;
}

std::vector<int> jpegFirstHuffmanCounts(const QByteArray &jpeg)
{
    std::vector<int> counts;
    const int at = jpegSegment(jpeg, 0xC4);
    // The counts follow marker, length and the table's class byte. Without such a segment the
    // result stays empty.
    if (at >= 0)
        for (int i = 0; i < 16; ++i)
            counts.push_back(uchar(jpeg[at + 5 + i]));
    return counts;
}

int pngZlibLevel(const QByteArray &png)
{
    const int at = png.indexOf("IDAT");
    if (at < 0 || at + 6 > png.size())
        return -1;
    // The chunk data starts four bytes after the type, so offset 5 is the second zlib header byte,
    // whose top two bits hold the level: 0x9C gives 2.
    return uchar(png[at + 5]) >> 6;
}

} // namespace fixture
