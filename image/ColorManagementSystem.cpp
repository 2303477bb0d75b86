#include "image/ColorManagementSystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <list>
#include <memory>

namespace {

// Reads a byte property of the root window of the default X screen.
QByteArray readRootProperty(const QByteArray &name)
{
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(xcb_connect(nullptr, &screenNumber),
                                                                             xcb_disconnect);
    if (!connection || xcb_connection_has_error(connection.get()))
        return QByteArray();

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return QByteArray();
    const xcb_window_t root = screens.data->root;

    xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection.get(), 1, static_cast<uint16_t>(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void *)> atom(
        xcb_intern_atom_reply(connection.get(), atomCookie, nullptr), free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return QByteArray();

    // An ICC profile is at most a few megabytes; ask for up to 64 MiB in one go.
    const uint32_t maxUnits = (64u << 20) / 4;
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection.get(), 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, maxUnits);
    std::unique_ptr<xcb_get_property_reply_t, void (*)(void *)> reply(
        xcb_get_property_reply(connection.get(), cookie, nullptr), free);
    if (!reply || reply->format != 8 || reply->bytes_after != 0)
        return QByteArray();
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

// Profiles handed out so far; never released, so their bytes outlive every caller.
const QByteArray &keepForRun(const QByteArray &bytes)
{
    static std::list<QByteArray> kept;
    for (const QByteArray &k : kept)
        if (k == bytes)
            return k;
    kept.push_back(bytes);
    return kept.back();
}

} // namespace

ColorManagementSystem::ColorManagementSystem()
    : m_deviceProfiles(1)
{
}

bool ColorManagementSystem::setDeviceColorProfile(unsigned char *data, int size)
{
    return m_deviceProfiles[0].open(data, size);
}

bool ColorManagementSystem::setDeviceColorProfile(QWindow *window)
{
    void *bytes = nullptr;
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
    if (index > 0)
        name += '_' + QByteArray::number(index);
    const QByteArray bytes = readRootProperty(name);
    if (bytes.isEmpty())
        return 0;
    const QByteArray &kept = keepForRun(bytes);
    *data = const_cast<char *>(kept.constData());
    return kept.size();
}
