#include "image/VxFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Short: beside a file of the longest name the system allows, a temporary
// file's name (this, the program's number and six letters) still fits.
const char kTemporaryPrefix[] = ".facetra-save-";

QDir pendingFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                + QStringLiteral("/pending-saves"));
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The file a path names, through any symbolic links.
QString realFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Permissions of the new file: the old file's, or those a new file gets.
mode_t modeFor(const QString &target)
{
    struct stat status;
    if (::stat(QFile::encodeName(target).constData(), &status) == 0)
        return status.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Temporary files of this program are named after it.
QString temporaryPattern(qint64 program)
{
    return QLatin1String(kTemporaryPrefix) + QString::number(program) + QLatin1Char('-');
}

// The listing of the folder of this program's temporary file, in the data
// folder and named after the program; made before the temporary file, it
// goes after it.
class PendingListing {
public:
    explicit PendingListing(const QString &folder)
    {
        const QDir listings = pendingFolder();
        if (!listings.mkpath(QStringLiteral(".")))
            return;
        m_file.setFileName(listings.filePath(QStringLiteral("%1-%2").arg(::getpid()).arg(++s_count)));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_file.write(QFile::encodeName(folder));
            m_file.close();
        }
    }
    ~PendingListing() { m_file.remove(); }
    PendingListing(const PendingListing &) = delete;
    PendingListing &operator=(const PendingListing &) = delete;

private:
    static int s_count;
    QFile m_file;
};

int PendingListing::s_count = 0;

} // namespace

bool VxFileReplacer::replace(const QString &path, const char *data, qint64 size, QString *error)
{
    const QString target = realFile(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir())
        return fail(error, QStringLiteral("it is a folder"));
    // Read-only by its permissions too: the administrator may write anything.
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (targetInfo.exists() && (!targetInfo.isWritable() || !(targetInfo.permissions() & writable)))
        return fail(error, QStringLiteral("the file is read-only; it was left as it was"));
    const PendingListing listing(targetInfo.absolutePath());
    QTemporaryFile temporary(
        targetInfo.absoluteDir().filePath(temporaryPattern(::getpid()) + QStringLiteral("XXXXXX")));
    if (!temporary.open())
        return fail(error, QStringLiteral("no file can be written in %1: %2")
                               .arg(targetInfo.absolutePath(), temporary.errorString()));
    const auto unwritten = [&]() {
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral("; the file was left as it was"));
    };
    // Written straight to the file, so that a full disk gives its own reason.
    for (qint64 done = 0; done < size;) {
        const ssize_t written = ::write(temporary.handle(), data + done, size_t(size - done));
        if (written < 0 && errno != EINTR)
            return unwritten();
        done += std::max<ssize_t>(written, 0);
    }
    // Written is not yet on the disk: a full disk may only show here.
    if (::fsync(temporary.handle()) != 0 || ::fchmod(temporary.handle(), modeFor(target)) != 0)
        return unwritten();
    temporary.close();
    if (::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return unwritten();
    temporary.setAutoRemove(false);
    return true;
}

void VxFileReplacer::removeLeftovers()
{
    const QFileInfoList listings = pendingFolder().entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &listing : listings) {
        const qint64 owner = listing.fileName().section(QLatin1Char('-'), 0, 0).toLongLong();
        // A running program's save is under way.
        if (owner <= 0 || ::kill(pid_t(owner), 0) == 0 || errno == EPERM)
            continue;
        QFile file(listing.filePath());
        if (file.open(QIODevice::ReadOnly)) {
            QDir folder(QFile::decodeName(file.readAll()));
            const QStringList left =
                folder.entryList({temporaryPattern(owner) + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
            for (const QString &name : left)
                folder.remove(name);
        }
        file.remove();
    }
}
