/*
 * Sets up a filter module on the build's own filters and supplies pictures and masks as separate
 * 8-bit planes, with measures to judge a result by. A PlanePicture or PaintedMask owns its pixel
 * vectors, and its record, filled by describePlanes, describes that same memory. The vectors must
 * therefore keep their size once the record is made. Of the measures, meanDifference compares two
 * pictures, while the others look at one alone.
 */
#include "ProfileFixture.h"

#include "PlaneRecord.h"

#include "engine/VXEffect.h"
#include "panel/VXFilterUI.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>

#include <cstdlib>

namespace {

} // namespace


ProfileModule::ProfileModule()
{
    const QString build = QStringLiteral(FACETRA_BUILD_DIR);
    // Filters and programs come from the build folder, while masks and grain lie under m_dir.
    m_module = std::make_unique<VXFiltersAndEffectsModule>(
        nullptr, build + QStringLiteral("/Resources/Filters"), build + QStringLiteral("/bin"),
        m_dir.filePath(QStringLiteral("Masks")), m_dir.filePath(QStringLiteral("Grain")), nullptr);
    // Has to follow the construction above, since it is given the bare pointer to the finished
    // module.
    VXFilterUI::attachTo(m_module.get());
}

QFileInfo ProfileModule::script(const QString &filterName)
{
    return m_module->getFilterMap().value(filterName);
}

int ProfileModule::setup(const QString &filterName)
{
    return m_module->setupFilter(script(filterName));
}

// Looks the group up first, then the parameter under the key that the effect derives from its
// name. Returns null when either is missing. The pointer leads into the group's own container and
// holds only as long as that is left unchanged.
const VXFilterParamDetails *ProfileModule::param(const QString &groupKey, const QString &name)
{
    const VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    if (!group)
        return nullptr;
    const auto found = group->params.constFind(m_module->effect()->getKeyForParam(name));
    return found == group->params.constEnd() ? nullptr : &found.value();
}

PlanePicture::PlanePicture(const QImage &image)
{
    // Brings any input format to three bytes per pixel, so that 3 * x + p below finds channel p of
    // pixel x.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    bind(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        // QImage may pad its rows, so each row's start is asked for; the planes themselves have no
        // padding.
        const uchar *line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            for (int p = 0; p < 3; ++p)
                m_planes[size_t(p)][size_t(y * rgb.width() + x)] = line[3 * x + p];
    }
}

PlanePicture::PlanePicture(int width, int height)
{
    bind(width, height);
}

// Allocates zeroed planes, then describes them in the record with a stride equal to the width. The
// order matters: the pointers are taken after the vectors have their final size, as a later
// reallocation would leave the record pointing at freed memory.
void PlanePicture::bind(int width, int height)
{
    for (auto &plane : m_planes)
        plane.assign(size_t(width) * size_t(height), 0);
    uint8_t *planes[3] = {m_planes[0].data(), m_planes[1].data(), m_planes[2].data()};
    describePlanes(m_record, planes, 3, width, height, width, false);
}

// Mean absolute difference per channel value, from 0 to 255. The other picture must have the same
// size, because one index is used for both.
double PlanePicture::meanDifference(const PlanePicture &other) const
{
    double sum = 0;
    for (int p = 0; p < 3; ++p)
        for (size_t i = 0; i < m_planes[size_t(p)].size(); ++i)
            sum += std::abs(int(m_planes[size_t(p)][i]) - int(other.m_planes[size_t(p)][i]));
    return sum / (3.0 * double(m_planes[0].size()));
}

double PlanePicture::shareDarkerThan(int level) const
{
    size_t count = 0;
    // Comparing the sum with 3 * level tests the channel average without a division. At level 100,
    // a pixel of 90, 100, 109 sums to 299 and counts; 100, 100, 100 does not.
    for (size_t i = 0; i < m_planes[0].size(); ++i)
        count += (m_planes[0][i] + m_planes[1][i] + m_planes[2][i]) < 3 * level;
    return double(count) / double(m_planes[0].size());
}

double PlanePicture::shareLighterThan(int level) const
{
    size_t count = 0;
    // Strict as well, so a pixel exactly at the level is in neither share.
    for (size_t i = 0; i < m_planes[0].size(); ++i)
        count += (m_planes[0][i] + m_planes[1][i] + m_planes[2][i]) > 3 * level;
    return double(count) / double(m_planes[0].size());
}

// Share of horizontal neighbours that agree in all three planes; a row of 64 pixels has 63 such
// pairs. The picture must be at least two pixels wide, or there are no pairs to divide by.
double PlanePicture::flatShare() const
{
    size_t flat = 0, pairs = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x + 1 < width(); ++x) {
            const size_t i = size_t(y * width() + x);
            flat += m_planes[0][i] == m_planes[0][i + 1] && m_planes[1][i] == m_planes[1][i + 1]
                    && m_planes[2][i] == m_planes[2][i + 1];
            ++pairs;
        }
    return double(flat) / double(pairs);
}

QImage PlanePicture::toImage() const
{
    QImage image(width(), height(), QImage::Format_RGB888);
    for (int y = 0; y < height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width(); ++x)
            for (int p = 0; p < 3; ++p)
                line[3 * x + p] = at(p, x, y);
    }
    return image;
}

// Mean of all channels in a box whose right and bottom edges are excluded. The box must be
// non-empty and inside the picture, as nothing is clipped.
double PlanePicture::meanIn(int x0, int y0, int x1, int y1) const
{
    double sum = 0;
    for (int p = 0; p < 3; ++p)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += at(p, x, y);
    return sum / (3.0 * double(x1 - x0) * double(y1 - y0));
}

PaintedMask::PaintedMask(int width, int height) : m_plane(size_t(width) * size_t(height), 0)
{
    uint8_t *planes[1] = {m_plane.data()};
    describePlanes(m_record, planes, 1, width, height, width, false);
}

// The edges work as in meanIn: x1 and y1 are excluded and nothing is clipped. A later call
// overwrites an earlier one where they overlap.
void PaintedMask::paint(int x0, int y0, int x1, int y1, uint8_t value)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m_plane[size_t(y * m_record.width + x)] = value;
}

// QImage gives a null image when the file cannot be loaded, so a caller can check isNull().
QImage testPhotograph()
{
    return QImage(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"));
}
