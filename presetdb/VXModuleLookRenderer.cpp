/*
 * Renders one settings record over a picture by driving an effect module through a thumbnail pass.
 * Each call checks its input, sets up the main effect if that is still to be done, copies the
 * picture into separate planes, lends these to the module, hands over the settings and runs the
 * effect. The module and its effect last across calls, while the planes live for one call. A
 * failure returns a null image and writes through `error`, which must therefore point to a string.
 */
#include "presetdb/VXModuleLookRenderer.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "plugin/interface/VXFilterStatus.h"

#include <vxifacetra40.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A three-plane 8-bit picture on planes of its own, as the engine reads and writes them.
class Planes {
public:
    // The record points into this object's own planes and at itself, so a Planes has to stay where
    // it was built: the record of a copy would still point at the original.
    Planes(int width, int height)
    {
        for (auto &plane : m_planes)
            plane.assign(size_t(width) * size_t(height), 0);
        m_record.format = VXP_FORMAT_RGB;
        m_record.planeCount = 3;
        for (int p = 0; p < 3; ++p)
            m_record.planes[p] = m_planes[size_t(p)].data();
        m_record.rowBytes = width;
        m_record.width = width;
        m_record.height = height;
        m_record.source = &m_record;
        m_record.decimation = 1;
        m_record.fullWidth = width;
        m_record.fullHeight = height;
        m_record.flags = VXP_FLAG_PROGRAM_PLANES;
    }
    explicit Planes(const QImage &picture) : Planes(picture.width(), picture.height())
    {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y) {
            // Rows of a QImage may be padded to four bytes, while the planes are packed. In a
            // picture 100 wide, the pixel at x 3, y 2 comes from bytes 9 to 11 of its line and
            // goes to index 203 of each plane.
            const uchar *line = rgb.constScanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                for (size_t p = 0; p < 3; ++p)
                    m_planes[p][size_t(y * rgb.width() + x)] = line[3 * x + int(p)];
        }
    }
    VXPImage *record() { return &m_record; }
    QImage toImage() const
    {
        QImage image(m_record.width, m_record.height, QImage::Format_RGB888);
        for (int y = 0; y < m_record.height; ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < m_record.width; ++x)
                for (size_t p = 0; p < 3; ++p)
                    line[3 * x + int(p)] = m_planes[p][size_t(y * m_record.width + x)];
        }
        return image;
    }

private:
    std::array<std::vector<uint8_t>, 3> m_planes;
    VXPImage m_record{};
};

} // namespace

VXModuleLookRenderer::VXModuleLookRenderer(const QString &filtersDir, const QString &pluginDir,
                                           const QString &masksDir, const QString &grainDir)
    : m_module(std::make_unique<VXFiltersAndEffectsModule>(nullptr, filtersDir, pluginDir, masksDir, grainDir,
                                                           nullptr))
{
    m_module->setThumbnailMode(true);
}

// Defaulted here because the header only declares the module class, and unique_ptr needs the full
// type to delete it.
VXModuleLookRenderer::~VXModuleLookRenderer() = default;

bool VXModuleLookRenderer::setUp(QString *error)
{
    if (m_setUp)
        return true;
    // The product's main effect is the one of the first priority.
    const QMap<QString, int> priorities = m_module->getFilterPriorityMap();
    // The lowest number wins, and on a tie the key that sorts first: with A=2, B=1, C=1 the loop
    // takes A, then B, and keeps B.
    QString main;
    for (auto it = priorities.constBegin(); it != priorities.constEnd(); ++it)
        if (main.isEmpty() || it.value() < priorities.value(main))
            main = it.key();
    m_script = m_module->getFilterMap().value(main);
    if (main.isEmpty() || m_module->setupFilter(m_script) != VXStatusSuccess) {
        *error = QStringLiteral("The main effect cannot be set up");
        return false;
    }
    // Set only on success, so a failed set-up is tried again by the next render.
    m_setUp = true;
    return true;
}

QImage VXModuleLookRenderer::render(const QImage &picture, const QByteArray &values, QString *error)
{
    // The size must match exactly, as the bytes are copied over a piParam unchanged.
    if (values.size() != int(sizeof(piParam))) {
        *error = QStringLiteral("A settings record has %1 bytes, not %2").arg(values.size()).arg(sizeof(piParam));
        return QImage();
    }
    if (picture.isNull()) {
        *error = QStringLiteral("No picture to render on");
        return QImage();
    }
    if (!setUp(error))
        return QImage();
    piParam record;
    std::memcpy(&record, values.constData(), sizeof record);
    Planes in(picture);
    Planes out(picture.width(), picture.height());
    // The module marks its input when values change and places centres by its
    // size, so it gets this picture first, and forgets it before it goes.
    m_module->setupImageIO({in.record()}, {}, {out.record()}, VXROI{1, 0, 0, picture.width(), picture.height()});
    VxWindowDelegate::Inst()->updateFEWithParams(m_module.get(), record);
    const int status = m_module->doFilterForThumb(m_script);
    // This comes before the status test, so a failed run also leaves the module without pointers
    // into the two local planes.
    m_module->setupImageIO({}, {}, {});
    if (status != VXStatusSuccess) {
        *error = QStringLiteral("The effect failed with status %1").arg(status);
        return QImage();
    }
    return out.toImage();
}
