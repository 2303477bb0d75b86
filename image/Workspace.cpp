/*
 * Holds the current image path with the dialogs that choose it, and the metadata, file and colour
 * state shared by all instances. Both dialogs end in setFilePath(), so a chosen name reaches
 * listeners through filePathChanged, while cancelling leaves the path alone. For saving, the old
 * path first yields a preselected filter and a starting name; the dialog's answer then goes
 * through withSaveSuffix() before it becomes the new path.
 */
#include "image/Workspace.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QMap<QString, QVariant> Workspace::qMetaInfo;
Orvane::FileInfo Workspace::m_fileInfo;
ColorManagementSystem Workspace::m_colorManagementSystem;

namespace {

// The dialog reports the chosen filter as text and withSaveSuffix() compares it with these, so
// they have to agree with the entries listed in getSaveFileNameUsingDlg().
const char kJpegFilter[] = "JPEG (*.jpg)";
const char kTiffFilter[] = "TIFF (*.tif)";
const char kPngFilter[] = "PNG (*.png)";

bool isSaveSuffix(const QString &suffix)
{
    static const QStringList known{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                   QStringLiteral("tiff"), QStringLiteral("png")};
    // Case does not matter here, so a name ending in "JPG" is kept as typed.
    return known.contains(suffix, Qt::CaseInsensitive);
}

// The text after the last dot of the file name (not of the folders).
QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix();
}

} // namespace

QMap<QString, QVariant> &Workspace::metaInfo()
{
    // Callers get the shared map itself, so what they write is seen by every Workspace.
    return qMetaInfo;
}

bool Workspace::setMetaInfo()
{
    // Takes no new entries: it empties the shared map, and the result is true in every case.
    qMetaInfo.clear();
    return true;
}

bool Workspace::setDeviceColorProfile(const unsigned char *data, unsigned size)
{
    return m_colorManagementSystem.setDeviceColorProfile(data, int(size));
}

bool Workspace::setWorkingColorProfile(const unsigned char *data, unsigned size)
{
    return m_colorManagementSystem.setWorkingColorProfile(data, int(size));
}

void Workspace::setFilePath(const QString &path)
{
    // Setting the same path again emits nothing, which keeps a two-way property binding from going
    // round in circles.
    if (path == m_filePath)
        return;
    m_filePath = path;
    emit filePathChanged(path);
}

QString Workspace::getFileExtension() const
{
    return suffixOf(m_filePath).toUpper();
}

QString Workspace::getSaveFileExtension() const
{
    return getFileExtension();
}

QString Workspace::saveFilterFor(const QString &path)
{
    const QString suffix = suffixOf(path).toLower();
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return QLatin1String(kTiffFilter);
    if (suffix == QLatin1String("png"))
        return QLatin1String(kPngFilter);
    // JPEG is also the choice for a path without a suffix and for types that cannot be saved, such
    // as raw files.
    return QLatin1String(kJpegFilter);
}

QString Workspace::saveStartPath(const QString &path)
{
    const QString suffix = suffixOf(path);
    if (suffix.isEmpty() || isSaveSuffix(suffix))
        return path;
    // Takes off the suffix and its dot, so "a.cr2" starts the dialog as "a" and the raw suffix is
    // not offered for the saved file.
    return path.left(path.size() - suffix.size() - 1);
}

QString Workspace::withSaveSuffix(const QString &name, const QString &filter)
{
    const QString suffix = suffixOf(name);
    // A known suffix typed by the user wins over the filter: "a.png" stays a PNG name even with
    // the TIFF filter chosen.
    if (isSaveSuffix(suffix))
        return name;
    QString wanted = QStringLiteral("jpg");
    if (filter == QLatin1String(kTiffFilter))
        wanted = QStringLiteral("tiff");
    else if (filter == QLatin1String(kPngFilter))
        wanted = QStringLiteral("png");
    if (suffix.isEmpty())
        return name + QLatin1Char('.') + wanted;
    // The dot stays in the part that is kept, so "a.cr2" with the TIFF filter becomes "a.tiff".
    return name.left(name.size() - suffix.size()) + wanted;
}

QString Workspace::getSaveFileNameUsingDlg()
{
    qDebug() << "getSaveFileNameUsingDlg:" << m_filePath;
    QString filter = saveFilterFor(m_filePath);
    const QString name =
        QFileDialog::getSaveFileName(nullptr, tr("Save Image to File"), saveStartPath(m_filePath),
                                     tr("JPEG (*.jpg);; TIFF (*.tif);; PNG (*.png)"), &filter);
    if (name.isEmpty())
        return QString();
    setFilePath(withSaveSuffix(name, filter));
    return m_filePath;
}

QString Workspace::getOpenFileNameUsingDlg()
{
    qDebug() << "Workspace::getOpenFileNameUsingDlg:" << m_filePath;
    const QString raw = QStringLiteral(
        "RAW-Experimental (*.bay *.bmq *.cr2 *.crw *.cs1 *.dc2 *.dcr *.dng *.erf *.fff *.hdr *.k25 *.kdc *.mdc "
        "*.mos *.mrw *.nef *.orf *.pef *.pxn *.raf *.raw *.rdc *.sr2 *.srf *.x3f *.arw *.3fr *.cine *.ia *.kc2 "
        "*.mef *.nrw *.qtk *.rw2 *.sti *.rwl *.srw *.drf *.dsc *.ptx *.cap *.iiq *.rwz)");
    const QString filters = tr("Images (*.jpg *.jpeg *.tif *.tiff *.png);; JPEG (*.jpg *.jpeg);; "
                               "TIFF (*.tif *.tiff);; PNG (*.png);;")
                            + raw;
    // Has to repeat the first entry of the filter list word for word, or the dialog cannot
    // preselect it.
    QString selected = tr("Images (*.jpg *.jpeg *.tif *.tiff *.png)");
    const QString name = QFileDialog::getOpenFileName(
        nullptr, tr("Open Image File"), QFileInfo(m_filePath).absoluteDir().absolutePath(), filters, &selected);
    if (name.isEmpty())
        return QString();
    setFilePath(name);
    return m_filePath;
}
