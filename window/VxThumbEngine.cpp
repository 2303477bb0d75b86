#include "window/VxThumbEngine.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFEState.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/VxQtTarget.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxThumbRecord.h"
#include "window/VxThumbSource.h"

#include <vxifacetra40.h>

#include <vector>

VxThumbEngine::VxThumbEngine(const std::atomic<bool> *givingWay) : m_givingWay(givingWay) {}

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
        QObject::connect(m_module.get(), &VXFiltersAndEffectsModule::updateProgressBar, [this] { checkIn(); });
    }
    m_script = source.script();
    return m_module->setupFilter(m_script) == VXStatusSuccess;
}

void VxThumbEngine::checkIn()
{
    // A run under way becomes a cancelled one: its next report stops it.
    if (m_givingWay->load() || (m_wanted && !m_wanted()))
        m_module->updateFEState(VXFEEventRunRequested);
}

std::optional<QImage> VxThumbEngine::render(const VxThumbSource &source, const piParam &record,
                                            const std::function<bool()> &wanted)
{
    if (!source.isValid() || !setUp(source))
        return QImage();
    VxThumbRecord input;
    VxThumbRecord output;
    if (!source.copyTo(&input.record))
        return QImage();
    std::vector<std::unique_ptr<VxThumbRecord>> maskCopies;
    QVector<VXPImage *> masks;
    for (int n = 0; n < source.maskCount(); ++n) {
        auto copy = source.hasMask(n) ? std::make_unique<VxThumbRecord>() : nullptr;
        if (copy && !source.copyMaskTo(n, &copy->record))
            return QImage();
        masks << (copy ? &copy->record : nullptr);
        maskCopies.push_back(std::move(copy));
    }
    VxWindowDelegate::Inst()->updateFEWithParams(m_module.get(), record);
    m_module->setupImageIO({&input.record}, masks, {&output.record},
                           VXROI{1, 0, 0, input.record.width, input.record.height});
    m_module->setThumbnailMode(true);
    m_wanted = wanted;
    const int status = m_module->doFilterForThumb(m_script);
    m_wanted = nullptr;
    m_module->setThumbnailMode(false);
    // The module holds the records only while it runs.
    m_module->setupImageIO({}, {}, {});
    // A run asked to stop after its last report has its picture all the same.
    const bool stopped = m_module->feState() == VXFEStateCancelling;
    if (stopped)
        m_module->updateFEState(VXFEEventCancelAcknowledged);
    if (stopped && status != VXStatusSuccess) {
        // The stopped script left its steps half done: the next render sets
        // the effect up afresh.
        m_script = QFileInfo();
        return std::nullopt;
    }
    const VXPImage &out = output.record;
    if (status != VXStatusSuccess || !out.planes[0] || out.width <= 0 || out.height <= 0)
        return QImage();
    QImage image(out.width, out.height, QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    VXQtImage target = vxQtTarget(&image);
    return vxVXPImage2QImage(&source.icc(), &out, &target) == 1 ? image : QImage();
}
