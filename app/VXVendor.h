#pragma once

#include <QObject>
#include <QString>

// The kinds of web page the program links to; values are stored by callers.
enum VXVendorURLType {
    SupportURL = 0,
    ProductURL = 1,
    GalleryURL = 2,
    ForumURL = 3,
    TutorialsURL = 4,
    UsersGuideURL = 5,
    QuickStartURL = 6,
    DownloadsURL = 8,
    MyAccountURL = 9
};

// Builds the addresses of the maker's web pages. Vendor numbers of 32 and
// above get pages of their own. The three site bases are settings
// ("VENDOR_WEB_URL", "VENDOR_GALLERY_URL", "VENDOR_DOWNLOAD_URL").
class VXVendor : public QObject {
    Q_OBJECT
public:
    static VXVendor *instance();

    QString getURL(int vendor, QString appName, VXVendorURLType type);

    // The maker's web site, ending in "/".
    QString webSite() const;
    QString gallerySite() const;
    QString downloadSite() const;

private:
    VXVendor() = default;

    QString getDefaultURL(QString app, VXVendorURLType type);
    QString getVendorURL(QString vendor, QString app, VXVendorURLType type);
};
