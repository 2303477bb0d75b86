/*
 * Loads a mask file through a C entry point resolved at run time and copies the result into a
 * QImage. A zeroed reference image tells the library the wanted size, and a second one receives
 * the plane. Each failure puts its reason in why, if given, and leads to a null image.
 */
#include "image/VxMaskLibrary.h"

#include "image/VxLibFolder.h"

#include <vxieffecta11.h>
#include <vxifacetra40.h>

#include <QFile>
#include <QLibrary>


#include <cstring>

namespace {

void fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

} // namespace

QString VxMaskLibrary::path()
{
    return VxLibFolder::filePath(QStringLiteral("libvxieffecta11.so"));
}

QImage VxMaskLibrary::read(const QString &file, const QSize &size, QString *why)
{
    // Loaded on every read and left loaded: unloading under a later caller is worse.
    QLibrary library(path());
    if (!library.load()) {
        fail(why, QStringLiteral("The mask library could not be loaded: %1").arg(library.errorString()));
        return QImage();
    }
    const auto maskLoad = reinterpret_cast<decltype(&vxCustomMaskLoad)>(library.resolve("vxCustomMaskLoad"));
    if (!maskLoad) {
        fail(why, QStringLiteral("The mask library has no vxCustomMaskLoad."));
        return QImage();
    }
    // The reference carries only format, size and decimation; its plane pointers stay null.
    VXPImage reference;
    std::memset(&reference, 0, sizeof reference);
    reference.format = VXP_FORMAT_MASK;
    reference.width = reference.fullWidth = size.width();
    reference.height = reference.fullHeight = size.height();
    reference.decimation = 1;
    VXPImage loaded;
    std::memset(&loaded, 0, sizeof loaded);
    QImage mask;
    // Only a return value of 1 counts as success; otherwise the reason is taken from getErrMsg,
    // which may be null.
    if (maskLoad(nullptr, &reference, &loaded, QFile::encodeName(file).constData(), VX_MASK_LOAD_FIT) != 1) {
        const char *reason = getErrMsg();
        fail(why, QString::fromLocal8Bit(reason ? reason : "no reason given"));
    } else if (loaded.planes[0] && loaded.width == size.width() && loaded.height == size.height()) {
        mask = QImage(size, QImage::Format_Indexed8);
        // Copied row by row because the two row lengths can differ: QImage pads a 5-pixel row to 8
        // bytes, while the plane steps by rowBytes. The null test keeps a failed allocation from
        // being written to.
        for (int y = 0; !mask.isNull() && y < size.height(); ++y)
            std::memcpy(mask.scanLine(y), loaded.planes[0] + size_t(y) * loaded.rowBytes, size_t(size.width()));
        if (mask.isNull())
            fail(why, QStringLiteral("No memory for the mask."));
    } else {
        fail(why, QStringLiteral("The mask library delivered no mask of the image's size."));
    }
    // The engine allocated the plane, so the engine frees it.
    if (loaded.planes[0])
        vxVXPImageReAlloc(&loaded, VXP_FORMAT_MASK, 0, 0, 0);
    return mask;
}
