/*
 * Lists preset files by collection folder and runs the main effect on a picture with a preset's
 * settings or a given parameter record. Both ways end in the apply() that takes a record, which
 * hands the parameters to the module, connects the pictures and runs the script chosen in the
 * constructor. One module serves all runs, and the failure count adds up over the runner's life.
 */
#include "PresetRunner.h"

#include "PhotoRecord.h"

#include "app/VxWindowDelegate.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"

#include <QDir>

#include <cstdio>
#include <memory>

namespace {

cv::Mat recordToBgr(const VXPImage &record)
{
    std::vector<cv::Mat> channels(3);
    // The planes come as red, green, blue, so plane 0 goes to channel 2; the row step is passed
    // because rows may be padded.
    for (int p = 0; p < 3; ++p)
        channels[2 - p] = cv::Mat(record.height, record.width, CV_8U, record.planes[p], size_t(record.rowBytes)).clone();
    cv::Mat bgr;
    cv::merge(channels, bgr);
    return bgr;
}

bool readPreset(const QString &file, std::unique_ptr<PresetItem> *item)
{
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    if (reader.readFile(file) != 1)
        return false;
    // The caller's pointer takes ownership of the preset, which outlives the local reader.
    item->reset(reader.currentPreset());
    return *item != nullptr;
}

} // namespace

// The scratch folder is declared before the module, so it exists when the mask and grain paths are
// built from it.
PresetRunner::PresetRunner(const QString &root)
    : m_root(root),
      m_module(nullptr, QStringLiteral(FACETRA_BUILD_DIR "/Resources/Filters"), QStringLiteral(FACETRA_BUILD_DIR "/bin"),
               m_scratch.filePath(QStringLiteral("Masks")), m_scratch.filePath(QStringLiteral("Grain")), nullptr)
{
    m_script = m_module.getFilterMap().value(QStringLiteral("Facetra"));
    m_ready = m_module.setupFilter(m_script) == 1;
}

QStringList PresetRunner::collections() const
{
    return QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QVector<PresetRunner::Preset> PresetRunner::presets(const QString &collection)
{
    QVector<Preset> out;
    const QDir dir(QDir(m_root).filePath(collection));
    for (const QString &file : dir.entryList({QStringLiteral("*.vxp")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        std::unique_ptr<PresetItem> item;
        if (!readPreset(dir.filePath(file), &item)) {
            std::fprintf(stderr, "%s: cannot read the preset\n", qPrintable(dir.filePath(file)));
            ++m_failures;
            continue;
        }
        out.append({collection, item->m_name, item->m_goodFor, dir.filePath(file)});
    }
    return out;
}

cv::Mat PresetRunner::apply(const Preset &preset, const cv::Mat &bgr)
{
    std::unique_ptr<PresetItem> item;
    if (!readPreset(preset.file, &item)) {
        ++m_failures;
        return cv::Mat();
    }
    // Each preset starts from fresh defaults, so nothing carries over from the one applied before.
    piParam record = piParamDefaults();
    VxWindowDelegate::Inst()->setParamsFromPreset(item->m_groupMap, &record);
    const cv::Mat result = apply(record, bgr);
    // The failure was already counted by the other apply(), so here it is only reported with the
    // file name.
    if (result.empty())
        std::fprintf(stderr, "%s: the effect failed\n", qPrintable(preset.file));
    return result;
}

cv::Mat PresetRunner::apply(const piParam &record, const cv::Mat &bgr)
{
    VxWindowDelegate::Inst()->updateFEWithParams(&m_module, record);
    PhotoRecord input(bgr, false);
    PhotoRecord output(cv::Mat::zeros(bgr.size(), CV_8UC3), false);
    m_module.setupImageIO({input.record()}, {}, {output.record()},
                          VXROI{1, 0, 0, input.record()->width, input.record()->height});
    if (m_module.doFilter(m_script) != 1) {
        ++m_failures;
        return cv::Mat();
    }
    return recordToBgr(*output.record());
}
