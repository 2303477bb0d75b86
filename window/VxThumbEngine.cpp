#include "window/VxThumbEngine.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/VxQtTarget.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxThumbSource.h"

#include <vxifacetra40.h>

#include <QThread>

#include <cstring>

namespace {

// An engine record that frees its planes when it goes.
struct OwnedRecord {
    OwnedRecord()
    {
        std::memset(&record, 0, sizeof record);
        record.source = &record;
    }
    ~OwnedRecord() { vxVXPImageReAlloc(&record, record.format, 0, 0, 0); }
    OwnedRecord(const OwnedRecord &) = delete;
    OwnedRecord &operator=(const OwnedRecord &) = delete;
    VXPImage record;
};

} // namespace

VxThumbEngine::VxThumbEngine(const std::atomic<bool> *paused) : m_paused(paused) {}

VxThumbEngine::~VxThumbEngine() = default;

bool VxThumbEngine::setUp(const VxThumbSource &source)
{
    if (m_module && m_script == source.script())
        return true;
    const VxThumbSource::Folders &folders = source.folders();
    if (!m_module) {
        m_module = std::make_unique<VXFiltersAndEffectsModule>(nullptr, folders.filters, folders.plugins,
                                                               folders.masks, folders.grain, nullptr);
        // Reported on this thread, between the steps' pieces of work.
        const std::atomic<bool> *paused = m_paused;
        QObject::connect(m_module.get(), &VXFiltersAndEffectsModule::updateProgressBar, [paused] {
            while (paused->load())
                QThread::msleep(1);
        });
    }
    m_script = source.script();
    return m_module->setupFilter(m_script) == VXStatusSuccess;
}

QImage VxThumbEngine::render(const VxThumbSource &source, const piParam &record)
{
    if (!source.isValid() || !setUp(source))
        return QImage();
    OwnedRecord input;
    OwnedRecord output;
    if (!source.copyTo(&input.record))
        return QImage();
    VxWindowDelegate::Inst()->updateFEWithParams(m_module.get(), record);
    m_module->setupImageIO({&input.record}, {}, {&output.record},
                           VXROI{1, 0, 0, input.record.width, input.record.height});
    m_module->setThumbnailMode(true);
    const int status = m_module->doFilterForThumb(m_script);
    m_module->setThumbnailMode(false);
    // The module holds the records only while it runs.
    m_module->setupImageIO({}, {}, {});
    const VXPImage &out = output.record;
    if (status != VXStatusSuccess || !out.planes[0] || out.width <= 0 || out.height <= 0)
        return QImage();
    QImage image(out.width, out.height, QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    VXQtImage target = vxQtTarget(&image);
    return vxVXPImage2QImage(&source.icc(), &out, &target) == 1 ? image : QImage();
}
