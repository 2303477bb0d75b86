/*
 * Converts pixel buffers between a working colour profile and a file, host or display profile with
 * Little CMS. Each conversion builds its own transform, runs it row by row or in chunks, and frees
 * it on return. The file and host conversions write to a second buffer and can fill its alpha in a
 * separate pass; the display conversions work in place towards device profile 0. That profile is
 * set from bytes or looked up for a window's screen through a property of the X root window, so it
 * should be set before images are converted for display.
 */
#include "image/ColorManagementSystem.h"

#include <QByteArray>
#include <QDebug>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <list>
#include <memory>

namespace {

// Reads a byte property of the root window of the default X screen.
QByteArray readRootProperty(const QByteArray &name)
{
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(xcb_connect(nullptr, &screenNumber),
                                                                             xcb_disconnect);
    // xcb_connect reports failure through the connection's error state rather than by null, so
    // both are tested. The smart pointer disconnects on each way out.
    if (!connection || xcb_connection_has_error(connection.get()))
        return QByteArray();

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // The default screen is known only by its number, so the iterator is stepped that many times;
    // rem reaches 0 if the list ends first.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return QByteArray();
    const xcb_window_t root = screens.data->root;

    // The 1 asks for an existing atom only: when the name was never interned the reply holds
    // XCB_ATOM_NONE and nothing is created on the server.
    xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection.get(), 1, static_cast<uint16_t>(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void *)> atom(
        xcb_intern_atom_reply(connection.get(), atomCookie, nullptr), free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return QByteArray();

    // An ICC profile is at most a few megabytes; ask for up to 64 MiB in one go.
    const uint32_t maxUnits = (64u << 20) / 4;
    // The length counts 32-bit units, so 64 MiB is 16777216 units.
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection.get(), 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, maxUnits);
    std::unique_ptr<xcb_get_property_reply_t, void (*)(void *)> reply(
        xcb_get_property_reply(connection.get(), cookie, nullptr), free);
    // A missing property comes back with format 0. One of another type, or longer than asked for,
    // leaves bytes_after above 0, so a cut profile is not returned.
    if (!reply || reply->format != 8 || reply->bytes_after != 0)
        return QByteArray();
    const int length = xcb_get_property_value_length(reply.get());
    // The constructor copies the bytes, which is needed because reply frees its buffer on return.
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

// Profiles handed out so far; never released, so their bytes outlive every caller.
const QByteArray &keepForRun(const QByteArray &bytes)
{
    // A list keeps its elements in place as it grows, so references returned earlier stay valid.
    // Equal bytes are found again and not stored twice, so repeated lookups of one profile add
    // nothing.
    static std::list<QByteArray> kept;
    for (const QByteArray &k : kept)
        if (k == bytes)
            return k;
    kept.push_back(bytes);
    return kept.back();
}

using Transform = std::unique_ptr<void, void (*)(cmsHTRANSFORM)>;

// Answers an empty pointer when a profile is missing or Little CMS cannot build the transform. The
// file and host conversions throw on that; the display conversions leave the pixels as they are.
Transform makeTransform(const ColorProfile &source, cmsUInt32Number inFormat, const ColorProfile &destination,
                        cmsUInt32Number outFormat)
{
    if (!source.profile() || !destination.profile())
        return Transform(nullptr, cmsDeleteTransform);
    // Two built-in sRGB profiles need no colour change; Little CMS then only
    // changes the format, so values pass exactly.
    const cmsUInt32Number flags =
        source.isBuiltInSrgb() && destination.isBuiltInSrgb() ? cmsFLAGS_NULLTRANSFORM : 0;
    return Transform(cmsCreateTransform(source.profile(), inFormat, destination.profile(), outFormat,
                                        INTENT_PERCEPTUAL, flags),
                     cmsDeleteTransform);
}

size_t bytesPerPixel(cmsUInt32Number format)
{
    // The byte field of a format has no room for 8, so doubles are coded as 0. TYPE_RGBA_16 gives
    // (3 + 1) x 2 = 8 bytes, TYPE_RGB_8 gives 3.
    const cmsUInt32Number bytes = T_BYTES(format);
    return size_t(T_CHANNELS(format) + T_EXTRA(format)) * (bytes == 0 ? 8 : bytes);
}

// The buffers must have one size and the layouts that the formats name; the
// transform walks them row by row without further checks.
void checkBuffers(const cv::Mat &src, const cv::Mat &dst, cmsUInt32Number inFormat, cmsUInt32Number outFormat)
{
    // Nothing here allocates dst, so the caller must size it beforehand. The throw is a plain
    // string literal: a handler must catch const char *, as std::exception does not match.
    if (!src.data || !dst.data || src.dims != 2 || src.size() != dst.size()
        || src.elemSize() != bytesPerPixel(inFormat) || dst.elemSize() != bytesPerPixel(outFormat))
        throw "wrong buffer size";
}

// Little CMS leaves the extra channel alone unless told to copy it, so alpha is carried over here.
// value turns one sample from the source's depth into dst's; dst has four channels, and src must
// have a fourth one to read.
template <typename In, typename Out>
void alphaPass(const cv::Mat &src, cv::Mat &dst, int inChannels, Out value(In))
{
    for (int y = 0; y < dst.rows; ++y) {
        const In *in = src.ptr<In>(y);
        Out *out = dst.ptr<Out>(y);
        for (int x = 0; x < dst.cols; ++x)
            out[4 * x + 3] = value(in[inChannels * x + 3]);
    }
}

template <typename Out>
void opaquePass(cv::Mat &dst, Out full)
{
    for (int y = 0; y < dst.rows; ++y) {
        Out *out = dst.ptr<Out>(y);
        for (int x = 0; x < dst.cols; ++x)
            out[4 * x + 3] = full;
    }
}

uint16_t copy16(uint16_t a)
{
    return a;
}
uint8_t copy8(uint8_t a)
{
    return a;
}
// 8 and 16 bits scale alpha as they scale colour (x 257), so 8-bit alpha
// survives a trip through 16 bits exactly and 255 stays fully opaque.
uint16_t widen(uint8_t a)
{
    return uint16_t(a * 257);
}
uint8_t narrow(uint16_t a)
{
    // Divides by 257 rounding to the nearest: 1000 gives (255000 + 32767) / 65535 = 4, and the
    // widened 128, 32896, gives 128 again. The largest product, 65535 x 255, fits 32 bits.
    return uint8_t((unsigned(a) * 255u + 32767u) / 65535u);
}

// Sets the fourth channel of dst: the source's alpha in dst's depth, or opaque
// when the source has none. Pairs of other formats are left alone.
void runAlphaPass(const cv::Mat &src, cv::Mat &dst, cmsUInt32Number inFormat, cmsUInt32Number outFormat)
{
    // Only these two output layouts are handled, as the passes write sample 3 of each group of
    // four in 16 or 8 bits.
    const bool out16 = outFormat == TYPE_RGBA_16;
    const bool out8 = outFormat == TYPE_RGBA_8;
    if (!out16 && !out8)
        return;
    if (inFormat == TYPE_RGBA_16 && out16)
        alphaPass<uint16_t, uint16_t>(src, dst, 4, copy16);
    else if (inFormat == TYPE_RGBA_16)
        alphaPass<uint16_t, uint8_t>(src, dst, 4, narrow);
    else if (inFormat == TYPE_RGBA_8 && out16)
        alphaPass<uint8_t, uint16_t>(src, dst, 4, widen);
    else if (inFormat == TYPE_RGBA_8)
        alphaPass<uint8_t, uint8_t>(src, dst, 4, copy8);
    else if (inFormat == TYPE_RGB_8 || inFormat == TYPE_RGB_16 || inFormat == TYPE_GRAY_8
             || inFormat == TYPE_GRAY_16) {
        if (out16)
            opaquePass<uint16_t>(dst, 65535);
        else
            opaquePass<uint8_t>(dst, 255);
    }
}

} // namespace

// Creates device slot 0 at once, because the display conversions and the device profile methods
// index it without a check.
ColorManagementSystem::ColorManagementSystem()
    : m_deviceProfiles(1)
{
}

// The direction decides which side the file's profile takes; a value other than the two handled
// ones throws before any pixel is touched. dst must already have src's size and outFormat's pixel
// size.
bool ColorManagementSystem::convertFile(const cv::Mat &src, cv::Mat &dst, const unsigned char *profile,
                                        unsigned int profileSize, int inFormat, int outFormat, DIRECTION direction,
                                        bool alpha)
{
    qDebug() << "*************************** file iccProfileSize:**********************" << profileSize;
    const ColorProfile fileProfile(profile, int(profileSize));
    const ColorProfile *source = nullptr;
    const ColorProfile *destination = nullptr;
    if (direction == WORKSPACE_TO_FILE) {
        qDebug() << "Workspace to File";
        source = &m_workingProfile;
        destination = &fileProfile;
    } else if (direction == FILE_TO_WORKSPACE) {
        qDebug() << "File to Workspace";
        source = &fileProfile;
        destination = &m_workingProfile;
    } else {
        throw "wrong direction";
    }
    checkBuffers(src, dst, cmsUInt32Number(inFormat), cmsUInt32Number(outFormat));
    Transform transform = makeTransform(*source, cmsUInt32Number(inFormat), *destination, cmsUInt32Number(outFormat));
    if (!transform)
        throw "empty transform";
    // Row by row, because a matrix may have padding between its rows.
    for (int i = 0; i < src.rows; ++i)
        cmsDoTransform(transform.get(), src.ptr(i), dst.ptr(i), cmsUInt32Number(src.cols));
    // Without this pass the fourth channel of dst keeps what the caller left there.
    if (alpha)
        runAlphaPass(src, dst, cmsUInt32Number(inFormat), cmsUInt32Number(outFormat));
    return true;
}

bool ColorManagementSystem::convert(const cv::Mat &src, cv::Mat &dst, unsigned int inFormat, unsigned int outFormat,
                                    const void *profile, int profileSize, DIRECTION direction, bool alpha)
{
    const ColorProfile given(static_cast<const unsigned char *>(profile), profileSize);
    // Every direction other than HOST_TO_WORKSPACE is taken as leaving the workspace. The
    // references point at given or the member, so given must live until the transform has run.
    const bool intoWorkspace = direction == HOST_TO_WORKSPACE;
    const ColorProfile &source = intoWorkspace ? given : m_workingProfile;
    const ColorProfile &destination = intoWorkspace ? m_workingProfile : given;
    checkBuffers(src, dst, inFormat, outFormat);
    Transform transform = makeTransform(source, inFormat, destination, outFormat);
    if (!transform)
        throw "empty transform";
    // Bit 0x80 is the count of one extra channel in a Little CMS format. Clearing it turns
    // TYPE_RGBA_16 into TYPE_RGB_16, so one test covers both; the transform itself was built with
    // the full inFormat.
    const cmsUInt32Number colour = inFormat & ~cmsUInt32Number(0x80);
    if (colour == TYPE_RGB_16 || colour == TYPE_RGB_8) {
        for (int i = 0; i < src.rows; ++i) {
            // Host rows may be padded or oddly aligned; convert from a packed copy.
            const cv::Mat row = src.row(i).clone();
            cmsDoTransform(transform.get(), row.data, dst.ptr(i), cmsUInt32Number(dst.cols));
        }
    }
    if (alpha)
        runAlphaPass(src, dst, inFormat, outFormat);
    return true;
}

void ColorManagementSystem::convert(QImage &image)
{
    if (image.isNull() || image.depth() != 32)
        return;
    // On little-endian machines QImage's RGB32 and ARGB32 pixels lie in memory as B, G, R, A.
    // Input and output formats are the same, so a row can be converted onto itself and its alpha
    // byte stays.
    Transform transform = makeTransform(m_workingProfile, TYPE_BGRA_8, m_deviceProfiles[0], TYPE_BGRA_8);
    if (!transform)
        return;
    // The non-const scanLine detaches a shared image first, so other QImage copies keep their
    // colours.
    for (int y = 0; y < image.height(); ++y)
        cmsDoTransform(transform.get(), image.scanLine(y), image.scanLine(y), cmsUInt32Number(image.width()));
}

void ColorManagementSystem::convert(cv::Mat &image)
{
    // Other matrix types are left unchanged, since the transform below reads four 16-bit samples
    // per pixel.
    if (image.type() != CV_16UC4)
        return;
    Transform transform = makeTransform(m_workingProfile, TYPE_RGBA_16, m_deviceProfiles[0], TYPE_RGBA_16);
    if (!transform)
        return;
    for (int y = 0; y < image.rows; ++y)
        cmsDoTransform(transform.get(), image.ptr(y), image.ptr(y), cmsUInt32Number(image.cols));
}

// Converts count packed RGB triples in place, so pixels must hold 3 x count floats.
bool ColorManagementSystem::convert(float *pixels, int count)
{
    Transform transform = makeTransform(m_workingProfile, TYPE_RGB_FLT, m_deviceProfiles[0], TYPE_RGB_FLT);
    if (!transform || !pixels || count <= 0)
        return true;
    const int chunk = 32768;
    // 70000 pixels go as 32768, 32768 and 4464. The offset is widened before the times 3, which
    // could overflow an int for large counts.
    for (int start = 0; start < count; start += chunk) {
        float *at = pixels + size_t(start) * 3;
        cmsDoTransform(transform.get(), at, at, cmsUInt32Number(std::min(chunk, count - start)));
    }
    return true;
}

bool ColorManagementSystem::setWorkingColorProfile(const unsigned char *data, int size)
{
    return m_workingProfile.open(data, size);
}

bool ColorManagementSystem::setDeviceColorProfile(const unsigned char *data, int size)
{
    return m_deviceProfiles[0].open(data, size);
}

bool ColorManagementSystem::setDeviceColorProfile(QWindow *window)
{
    void *bytes = nullptr;
    // The window's top left corner picks the screen, so a window spread over two screens gets the
    // profile of the one holding that corner. Call this again after the window moves to another
    // screen.
    const QPoint corner = window ? window->mapToGlobal(QPoint(0, 0)) : QPoint();
    const int size = window ? getMonitorColorProfile(&bytes, corner.x(), corner.y()) : 0;
    return m_deviceProfiles[0].open(size > 0 ? static_cast<unsigned char *>(bytes) : nullptr, size);
}

const ColorProfile &ColorManagementSystem::deviceColorProfile() const
{
    return m_deviceProfiles[0];
}

const ColorProfile &ColorManagementSystem::workingColorProfile() const
{
    return m_workingProfile;
}

// Answers the profile's size and points data at its bytes, or answers 0 with data null when the
// platform is not xcb, no screen holds the point or no profile is found. The bytes belong to the
// list in keepForRun: the caller must neither free nor change them, despite the const_cast.
int ColorManagementSystem::getMonitorColorProfile(void **data, int x, int y)
{
    *data = nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    QScreen *screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        return 0;
    const int index = QGuiApplication::screens().indexOf(screen);
    QByteArray name("_ICC_PROFILE");
    // The first screen uses the bare name and later ones add their index: screen 1 reads
    // _ICC_PROFILE_1.
    if (index > 0)
        name += '_' + QByteArray::number(index);
    const QByteArray bytes = readRootProperty(name);
    if (bytes.isEmpty())
        return 0;
    const QByteArray &kept = keepForRun(bytes);
    *data = const_cast<char *>(kept.constData());
    return kept.size();
}
