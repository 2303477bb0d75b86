/*
 * Uses two libraries for one mask record: the mask library, bound only inside load(), fills it,
 * while the engine passed to the constructor supplies the error text and releases the plane. That
 * engine object is held by reference and must outlive the mask.
 */
#include "VXLoadedMask.h"

#include "VXEngineLibrary.h"

#include <vxieffecta11.h>
#include <vximaging.h>

#include <QFile>

VXLoadedMask::VXLoadedMask(VXEngineLibrary &engine)
    : m_engine(engine)
    , m_record{}
{
}

VXLoadedMask::~VXLoadedMask()
{
    // An empty first plane means nothing was loaded, so nothing is given back.
    if (!m_record.planes[0])
        return;
    if (const auto reAlloc = m_engine.resolve<decltype(&vxVXPImageReAlloc)>("vxVXPImageReAlloc"))
        reAlloc(&m_record, VXP_FORMAT_MASK, 0, 0, 0);
}

QString VXLoadedMask::load(const QString &path, const VXPImage &reference)
{
    VXEngineLibrary masks(VXEngineLibrary::maskLibraryPath());
    if (!masks.isLoaded())
        return QStringLiteral("The mask library %1 could not be loaded.").arg(VXEngineLibrary::maskLibraryPath());
    const auto maskLoad = masks.resolve<decltype(&vxCustomMaskLoad)>("vxCustomMaskLoad");
    if (!maskLoad)
        return QStringLiteral("The mask library has no vxCustomMaskLoad.");
    // The mask matches the whole picture, so a decimated region is placed on it by the engine.
    VXPImage full = reference;
    // A full size of 0 falls back to the record's own size: width 800 with fullWidth 0 asks for
    // 800.
    full.width = reference.fullWidth > 0 ? reference.fullWidth : reference.width;
    full.height = reference.fullHeight > 0 ? reference.fullHeight : reference.height;
    // Only 1 counts as success; other results go on to the error text.
    if (maskLoad(nullptr, &full, &m_record, QFile::encodeName(path).constData(), VX_MASK_LOAD_FIT) == 1)
        return QString();
    const auto getErrMsgFn = m_engine.resolve<decltype(&getErrMsg)>("getErrMsg");
    const char *reason = getErrMsgFn ? getErrMsgFn() : nullptr;
    return QStringLiteral("The mask file %1 could not be read: %2")
        .arg(path, reason ? QString::fromLatin1(reason) : QStringLiteral("no reason given"));
}
