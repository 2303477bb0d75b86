/*
 * Asks a server for a short XML reply, compares the version in it with the program's own, and
 * offers the download link to the user. checkForUpdate starts the request and returns,
 * chkUpd_Parse handles the reply when it arrives, and offerUpdate shows the question. The outcome
 * is reported through checkFinished, with true when an update was offered. The latest version is
 * kept in a member because the question's text needs it after parsing.
 */
#include "app/VxUpdateManager.h"

#include "app/VxMessageIcon.h"

#include <QDate>
#include <QDebug>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFile>
#include <QHostAddress>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QSettings>
#include <QVersionNumber>

#include <cstdio>

namespace {

const char kCurrentVersion[] = "4.2.0";
const char kLastCheckKey[] = "LAST_AUTOUPD";
const char kDateFormat[] = "yyyyMMdd";
// Thirty seconds, in the milliseconds that setTransferTimeout expects.
const int kTransferTimeoutMs = 30000;

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

namespace {
// Does not own the manager. The one constructed last is registered.
VxUpdateManager *g_updateManager = nullptr;
} // namespace

VxUpdateManager::VxUpdateManager()
    : m_currentVersion(QLatin1String(kCurrentVersion))
{
    g_updateManager = this;
}

VxUpdateManager::~VxUpdateManager()
{
    // Destroying an older manager must not unregister a newer one, hence the comparison.
    if (g_updateManager == this)
        g_updateManager = nullptr;
}

VxUpdateManager *VxUpdateManager::instance()
{
    return g_updateManager;
}

// Read from the settings at each call, so a changed address takes effect at the next check and
// also changes which link host is accepted.
QUrl VxUpdateManager::updateUrl()
{
    return QUrl(QSettings()
                    .value(QStringLiteral("UPDATE_SERVER_URL"),
                           QStringLiteral("https://updates.orvane.example/updates/orvanefacetra4_linux.txt"))
                    .toString());
}

bool VxUpdateManager::isNewerVersion(const QString &current, const QString &latest)
{
    int suffix = 0;
    // suffix receives the position where the number ends. "4.3.0" gives 5, equal to its length,
    // and is newer than "4.2.0". "4.3.0beta" also gives 5 but has 9 characters, so it is rejected.
    // Parts compare as numbers, which makes 4.10.0 newer than 4.2.0.
    const QVersionNumber latestNumber = QVersionNumber::fromString(latest.trimmed(), &suffix);
    // Anything after the number (e.g. "4.3.0beta") makes the reply untrustworthy.
    if (latestNumber.isNull() || suffix != latest.trimmed().size())
        return false;
    return QVersionNumber::compare(QVersionNumber::fromString(current), latestNumber) < 0;
}

bool VxUpdateManager::isTrustedLink(const QUrl &link)
{
    // The host must equal the update address's host apart from case, so a subdomain does not
    // match. The link needs https even when the update address itself is plain http on this
    // machine.
    return link.isValid() && link.scheme() == QLatin1String("https")
           && !link.host().isEmpty()
           && link.host().compare(updateUrl().host(), Qt::CaseInsensitive) == 0;
}

// More than a query: a true answer also stores today's date, so a second call on the same day
// returns false.
bool VxUpdateManager::isTimeToCheckUpdate()
{
    QSettings settings;
    const QDate last = QDate::fromString(
        settings.value(QLatin1String(kLastCheckKey), QStringLiteral("20100101")).toString(),
        QLatin1String(kDateFormat));
    const QDate today = QDate::currentDate();
    // An unreadable date counts as long ago; a date ahead waits until it has passed.
    if (last.isValid() && last >= today)
        return false;
    // Stored before any request is made, so a check that fails is not tried again until the next
    // day.
    settings.setValue(QLatin1String(kLastCheckKey), today.toString(QLatin1String(kDateFormat)));
    return true;
}

void VxUpdateManager::checkForUpdate(QString productName)
{
    // The name is taken by value because remove edits it in place. "My App 4" becomes "MyApp4".
    m_productTag = productName.remove(QLatin1Char(' '));
    m_currentVersion = QLatin1String(kCurrentVersion);

    const QUrl url = updateUrl();
    // Plain http only to this machine (tests); the real server is reached over https.
    const bool secure = url.scheme() == QLatin1String("https");
    const bool local = url.scheme() == QLatin1String("http") && isLoopback(url.host());
    if (!url.isValid() || url.host().isEmpty() || !(secure || local)) {
        qDebug() << "VxUpdateManager::checkForUpdate, refused address" << url.toString();
        // Queued so that the signal arrives after this function has returned, as it does for a
        // real request. With this object as context, the call is dropped if the manager is
        // destroyed first.
        QMetaObject::invokeMethod(this, [this] { emit checkFinished(false); }, Qt::QueuedConnection);
        return;
    }

    // Created once and reused. The connection is made here too, because connecting again at each
    // check would parse every reply several times.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        connect(m_network, &QNetworkAccessManager::finished, this, &VxUpdateManager::chkUpd_Parse);
    }
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    m_network->get(request);
}

void VxUpdateManager::chkUpd_Parse(QNetworkReply *updXml)
{
    // The reply is still emitting its signal here, so it must be deleted later from the event loop
    // and not directly.
    updXml->deleteLater();

    QDomDocument document;
    if (updXml->error() == QNetworkReply::NoError)
        document.setContent(updXml->readAll());

    // After a network error or unreadable XML the document is empty, so this element is null and
    // the check ends with false below.
    const QDomElement version = document.documentElement().firstChildElement();
    if (version.isNull() || version.tagName() != QLatin1String("version")) {
        emit checkFinished(false);
        return;
    }
    m_latestVersion = version.text().trimmed();
    qDebug() << "VxUpdateManager::autoUpd_Parse, latest version = " << m_latestVersion;
    if (!isNewerVersion(m_currentVersion, m_latestVersion)) {
        emit checkFinished(false);
        return;
    }

    // "notes" counts only directly after "version", "link" only directly after "notes".
    QString notes;
    QString link;
    const QDomElement notesElement = version.nextSiblingElement();
    // A missing sibling is a null element with an empty tag name, so the comparison fails and both
    // strings stay empty.
    if (notesElement.tagName() == QLatin1String("notes")) {
        notes = notesElement.text();
        const QDomElement linkElement = notesElement.nextSiblingElement();
        if (linkElement.tagName() == QLatin1String("link"))
            link = linkElement.text().trimmed();
    }
    // The question blocks until it is answered, so listeners hear of the result only after the box
    // has closed.
    emit checkFinished(offerUpdate(notes, link));
}

// Returns true on every path, because the result says that an update was offered, not that the
// user accepted it.
bool VxUpdateManager::offerUpdate(const QString &notes, const QString &link)
{
    QMessageBox box;
    const QPixmap icon = VxMessageIcon::pixmap();
    if (icon.isNull())
        box.setIcon(QMessageBox::Information);
    else
        box.setIconPixmap(icon);
    box.setText(tr("Updates Available"));
    box.setInformativeText(tr("Do you want to download version V%1 from our download site?").arg(m_latestVersion));
    box.setDetailedText(notes);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Answering No, closing the box or having no link in the reply ends here without opening a
    // page.
    if (box.exec() != QMessageBox::Yes || link.isEmpty())
        return true;

    const QUrl url(link, QUrl::TolerantMode);
    if (isTrustedLink(url))
        QDesktopServices::openUrl(url);
    else
        qDebug() << "VxUpdateManager::chkUpd_Parse, download link refused:" << link;
    return true;
}

bool VxUpdateManager::saveToDisk(const QString &fileName, QIODevice *data)
{
    QFile file(fileName);
    // Opening for writing empties an existing file, so its old contents are gone even if a later
    // step fails.
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "Could not open %s for writing: %s\n", qPrintable(fileName),
                     qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = data->readAll();
    // QFile buffers its output, so a full disk may show up only at the flush. Without that test
    // the function could report success for an incomplete file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "Could not write %s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

void VxUpdateManager::onProcessStarted()
{
    emit updateStarted();
}

// Only logs the error; no signal is emitted, so listeners are not told.
void VxUpdateManager::onProcessError(QProcess::ProcessError error)
{
    qDebug() << "VxUpdateManager::onProcessError, error" << error;
}
