/*
 * Builds page addresses from three configurable site bases and a page type. getURL normalises the
 * application name and picks getVendorURL or getDefaultURL by vendor number; both append their
 * paths to bases supplied by siteBase. The settings are read anew for each address, so a changed
 * base takes effect on the next call.
 */
#include "app/VXVendor.h"

#include <QSettings>

namespace {

QString siteBase(const char *key, const char *fallback)
{
    // The fallback passed to value() covers a missing setting; the test below covers one that is
    // present but blank.
    QString base = QSettings().value(QLatin1String(key), QLatin1String(fallback)).toString().trimmed();
    if (base.isEmpty())
        base = QLatin1String(fallback);
    // Callers append relative paths directly, so "site" must become "site/".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

} // namespace

VXVendor *VXVendor::instance()
{
    // Created on first use and never deleted, so the pointer stays valid until the process ends.
    static VXVendor *vendor = new VXVendor;
    return vendor;
}

QString VXVendor::webSite() const
{
    return siteBase("VENDOR_WEB_URL", "https://www.orvane.example/");
}

QString VXVendor::gallerySite() const
{
    return siteBase("VENDOR_GALLERY_URL", "https://gallery.orvane.example/");
}

QString VXVendor::downloadSite() const
{
    return siteBase("VENDOR_DOWNLOAD_URL", "https://downloads.orvane.example/");
}

QString VXVendor::getURL(int vendor, QString appName, VXVendorURLType type)
{
    QString app = appName.toLower().trimmed();
    // Spaces go first so that a name written with a gap still matches: "Or Vane X" becomes
    // "orvanex" and then "x".
    app.remove(QLatin1Char(' '));
    app.remove(QLatin1String("orvane"));
    if (vendor >= 32)
        return getVendorURL(QString::number(vendor), app, type);
    return getDefaultURL(app, type);
}

QString VXVendor::getDefaultURL(QString app, VXVendorURLType type)
{
    switch (type) {
    case SupportURL: return webSite() + QLatin1String("support");
    case ProductURL: return webSite() + app;
    case GalleryURL: return gallerySite() + QLatin1String("keyword/") + app;
    case ForumURL: return webSite() + QLatin1String("forum/");
    case TutorialsURL: return webSite() + QLatin1String("tutorials/") + app;
    case UsersGuideURL: return downloadSite() + app + QLatin1String("/doc/en/usersguide.pdf");
    case QuickStartURL: return downloadSite() + app + QLatin1String("/doc/en/quickstart.pdf");
    case DownloadsURL: return webSite() + QLatin1String("downloads/");
    case MyAccountURL: return webSite() + QLatin1String("my-account");
    }
    // Reached by a number outside the enum, such as the gap at 7; the caller gets an empty string.
    return QString();
}

QString VXVendor::getVendorURL(QString vendor, QString app, VXVendorURLType type)
{
    const QString slash = QStringLiteral("/");
    switch (type) {
    case SupportURL: return webSite() + QLatin1String("support/") + vendor;
    case ProductURL: return webSite() + app;
    case GalleryURL: return gallerySite() + QLatin1String("keyword/") + app + slash + vendor;
    case ForumURL: return webSite() + QLatin1String("forum/") + vendor;
    case TutorialsURL: return webSite() + QLatin1String("tutorials/") + app + slash + vendor;
    // Guides for numbered vendors are pages on the web site, unlike the PDF files on the download
    // site in getDefaultURL.
    case UsersGuideURL: return webSite() + QLatin1String("userguide/") + app + slash + vendor;
    case QuickStartURL: return webSite() + QLatin1String("quickstart/") + app + slash + vendor;
    case DownloadsURL: return webSite() + QLatin1String("downloads/") + vendor;
    case MyAccountURL: return webSite() + QLatin1String("my-account/") + vendor;
    }
    return QString();
}
