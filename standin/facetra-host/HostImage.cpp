/*
 * Turns an image file into three separate planes of 8-bit or 0..32768 samples, and such planes
 * back into a file. read() takes all channels in as 16-bit values, lays them over white where
 * there is an alpha channel, and scales them to the depth the caller asked for. It keeps the size,
 * row length, depth and ICC profile in the object. write() shapes its output by these, so a
 * successful read() has to come first.
 */
#include "standin/facetra-host/HostImage.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cstring>

namespace {

// Full white in a host's 16-bit samples, which therefore have 32769 levels rather than 65536.
constexpr std::uint32_t kWhite16 = 32768;
// A host refuses what it could not hold either; the planes then need at
// most 2 GB each.
constexpr std::int64_t kMostPixels = std::int64_t(1) << 29;
// Bounds one side as well, so that a row's byte count, at most 2 x 1048576, stays well inside an
// int.
constexpr int kMostSide = 1 << 20;

} // namespace

// False stands for an 8-bit file as well as for one that cannot be opened, so the caller has to
// look at error, which is set only in the second case.
bool HostImage::fileIsDeep(const std::string &path, std::string &error)
{
    auto in = OIIO::ImageInput::open(path);
    if (!in) {
        error = OIIO::geterror();
        return false;
    }
    return in->spec().format.size() > 1;
}

bool HostImage::read(const std::string &path, bool sixteenBits)
{
    auto in = OIIO::ImageInput::open(path);
    if (!in) {
        m_error = "cannot read " + path + ": " + OIIO::geterror();
        return false;
    }
    const OIIO::ImageSpec &spec = in->spec();
    const int channels = spec.nchannels;
    if (spec.width <= 0 || spec.height <= 0 || channels <= 0) {
        m_error = path + " holds no pixels";
        return false;
    }
    // The product is formed in 64 bits, because two sides that each pass could still overflow an
    // int, as 1048576 x 1048576 would.
    if (spec.width > kMostSide || spec.height > kMostSide || std::int64_t(spec.width) * spec.height > kMostPixels) {
        m_error = path + " is too large to hand over: " + std::to_string(spec.width) + " x "
            + std::to_string(spec.height) + " pixels, at most " + std::to_string(kMostPixels) + " pixels";
        return false;
    }
    std::vector<std::uint16_t> pixels;
    try {
        pixels.resize(std::size_t(spec.width) * spec.height * channels);
    } catch (const std::bad_alloc &) {
        m_error = "not enough memory to read " + path;
        return false;
    }
    // OpenImageIO converts the file's own depth to 0..65535 here, so the arithmetic below deals
    // with that one range.
    if (!in->read_image(0, 0, 0, channels, OIIO::TypeDesc::UINT16, pixels.data())) {
        m_error = "cannot read the pixels of " + path + ": " + in->geterror();
        return false;
    }
    // Colours come with their alpha multiplied in; a host hands the picture
    // over as it looks on white paper.
    const int alpha = spec.alpha_channel >= 0 && spec.alpha_channel < channels ? spec.alpha_channel : -1;
    if (const OIIO::ParamValue *icc = spec.find_attribute("ICCProfile")) {
        const auto *bytes = static_cast<const unsigned char *>(icc->data());
        m_icc.assign(bytes, bytes + icc->datasize());
    }
    m_width = spec.width;
    m_height = spec.height;
    m_sixteenBits = sixteenBits;
    m_rowBytes = m_width * (sixteenBits ? 2 : 1);
    for (int c = 0; c < 3; ++c) {
        // A grey file gives the same channel to all three planes.
        const int source = channels >= 3 && alpha != c ? c : 0;
        std::vector<unsigned char> &plane = m_planes[c];
        plane.assign(std::size_t(m_rowBytes) * m_height, 0);
        for (int y = 0; y < m_height; ++y) {
            const std::uint16_t *row = pixels.data() + std::size_t(y) * m_width * channels;
            unsigned char *out = plane.data() + std::size_t(y) * m_rowBytes;
            for (int x = 0; x < m_width; ++x) {
                const std::uint16_t *pixel = row + std::size_t(x) * channels;
                std::uint32_t value = pixel[source];
                // Adds the white that shows through: a premultiplied 20000 under alpha 40000
                // becomes 20000 + 25535 = 45535. The cap holds colours that exceed their alpha at
                // white.
                if (alpha >= 0)
                    value = std::min<std::uint32_t>(value + 65535u - pixel[alpha], 65535u);
                if (sixteenBits) {
                    // Rounds to nearest. The largest sum, 65535 x 32768 + 32767 = 2147483647,
                    // still fits in 32 bits, and 65535 becomes 32768.
                    const auto sample = std::uint16_t((value * kWhite16 + 32767) / 65535);
                    std::memcpy(out + 2 * x, &sample, 2);
                } else {
                    // 257 is 65535 / 255, so 65535 gives 255. Adding 128 rounds to nearest: 128
                    // gives 0 and 129 gives 1.
                    out[x] = static_cast<unsigned char>((value + 128) / 257);
                }
            }
        }
    }
    return true;
}

// Each plane must hold height() rows of rowBytes() bytes; their length is not passed and cannot be
// checked here.
bool HostImage::write(const std::string &path, const unsigned char *const planes[3]) const
{
    auto out = OIIO::ImageOutput::create(path);
    if (!out) {
        m_error = "cannot write " + path + ": " + OIIO::geterror();
        return false;
    }
    const OIIO::TypeDesc type = m_sixteenBits ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    OIIO::ImageSpec spec(m_width, m_height, 3, type);
    if (!m_icc.empty())
        spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(m_icc.size())), m_icc.data());
    const int sampleBytes = m_sixteenBits ? 2 : 1;
    std::vector<unsigned char> pixels(std::size_t(m_width) * m_height * 3 * sampleBytes);
    for (int y = 0; y < m_height; ++y) {
        for (int c = 0; c < 3; ++c) {
            const unsigned char *row = planes[c] + std::size_t(y) * m_rowBytes;
            for (int x = 0; x < m_width; ++x) {
                // Samples are interleaved in the output: with a width of 10, the blue one of x 2
                // in row 1 lands at (10 + 2) x 3 + 2 = 38.
                const std::size_t at = (std::size_t(y) * m_width + x) * 3 + c;
                if (m_sixteenBits) {
                    std::uint16_t sample;
                    std::memcpy(&sample, row + 2 * x, 2);
                    // Undoes the scaling of read(): 32768 becomes 65535 and 16384 becomes 32768.
                    // The cap keeps samples above 32768 at white, where the cast to 16 bits would
                    // wrap them.
                    const std::uint32_t scaled = std::min<std::uint32_t>(
                        (std::uint32_t(sample) * 65535 + kWhite16 / 2) / kWhite16, 65535);
                    const auto value = std::uint16_t(scaled);
                    std::memcpy(pixels.data() + 2 * at, &value, 2);
                } else {
                    pixels[at] = row[x];
                }
            }
        }
    }
    // Closing counts as part of the write, since a format may put out its last data only then.
    if (!out->open(path, spec) || !out->write_image(type, pixels.data()) || !out->close()) {
        m_error = "cannot write " + path + ": " + out->geterror();
        return false;
    }
    return true;
}
