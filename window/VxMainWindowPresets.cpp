// The main window's side of the presets panel: the panel in the left column,
// the pop-up that shows a hovered preset, and rendering a preset's preview.
#include "window/VxMainWindow.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "presetdb/VXModuleLookRenderer.h"
#include "presetdb/VXPresetColorData.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetPreviewWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresetItemPreview.h"
#include "presets/VXQuickLookWidget.h"
#include "presets/VxPresets.h"
#include "window/VxPreviewArea.h"
#include "window/VxWindowTools.h"
#include "window/VxWindowRuns.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include <cstring>
#include <optional>

namespace {

const QString kWorkflow = QStringLiteral("OrvaneFacetra");

} // namespace

VxPresets *VxMainWindow::buildPresetsPanel(QWidget *parent)
{
    m_presets = new VxPresets(parent);
    m_presets->setObjectName(QStringLiteral("presetsPanel"));
    m_presets->setFixedWidth(kPresetsPanelWidth);
    m_presets->setMainWindow(this);
    connect(m_presets, &VxPresets::presetEntered, this, &VxMainWindow::previewPreset);
    connect(m_presets, &VxPresets::presetApplied, this, &VxMainWindow::hidePresetPreview);
    connect(m_presets, &VxPresets::quickLookClicked, this, &VxMainWindow::handleQuickLook);
    setQuickLookPresets(m_presets);
    return m_presets;
}

void VxMainWindow::loadPresetsPanel()
{
    if (m_presetsLoaded || m_noWindow || presetsFolder().isEmpty())
        return;
    m_presetsLoaded = true;
    // The database learns each preset's colours from its look on a small
    // reference photograph, rendered by a module of its own.
    m_lookRenderer = std::make_unique<VXModuleLookRenderer>(
        DirectoryPathOf(QStringLiteral("Filters")), pluginsPath(), DirectoryPathOf(QStringLiteral("Masks")),
        DirectoryPathOf(QStringLiteral("Grain")));
    const QImage reference(VXPresetColorData::referencePath(DirectoryPathOf(QString())));
    if (!reference.isNull()) {
        m_colorData = std::make_unique<VXPresetColorData>(m_lookRenderer.get(), reference);
        m_presets->setColorData(m_colorData.get());
    }
    m_presets->loadPresets(presetsFolder(), kWorkflow);
}

void VxMainWindow::initPresetPreview()
{
    // Previews of the image before are of no use on this one.
    VXPreviewCache::instance()->clearCache();
    if (m_presetPreview)
        return;
    m_presetPreview = new VXPresetPreviewWidget(kPreviewSize, this, true, false);
    m_presetPreview->hide();
}

bool VxMainWindow::okToHover() const
{
    return QApplication::activeWindow() && !m_runs->progressShown() && m_ready && m_imageData && !m_imageData->isBusy()
           && (!m_quickLook || m_quickLook->isHidden());
}

void VxMainWindow::hidePresetPreview()
{
    if (m_presetPreview)
        m_presetPreview->hide();
}

void VxMainWindow::previewPreset(QString name, int, QPixmap picture)
{
    // Made with the image; only a new image empties the preview cache, a
    // hover must not, or every hover would render again.
    if (!m_presetPreview)
        initPresetPreview();
    m_presetPreview->setPixmap(picture);
    m_presetPreview->setInfo(name);
    if (m_presetPreview->isHidden())
        showPresetPreview();
}

void VxMainWindow::showPresetPreview()
{
    // Beside the panel, its foot on the foot of the preview area.
    const QPoint panelRight = m_presets->mapTo(this, QPoint(m_presets->width(), 0));
    const int bottom = m_ui.previewArea->mapTo(this, QPoint(0, m_ui.previewArea->height())).y();
    m_presetPreview->move(panelRight.x(), qMax(0, bottom - m_presetPreview->height()));
    m_presetPreview->show();
    m_presetPreview->raise();
}

void VxMainWindow::applyPreset(PresetItem *item)
{
    if (!item || !m_module)
        return;
    // The file is read on every apply, so an edit on disk applies at once.
    const VxPresetItemPreview preset(item);
    const auto values = preset.values();
    // A file gone or unreadable applies nothing rather than the defaults.
    if (values.isEmpty())
        return;
    piParam record = m_delegate->getDefaultParams();
    m_delegate->setParamsFromPreset(values, &record);
    applyRecord(record);
}

void VxMainWindow::applySnapshot(PresetItem *item)
{
    if (!item || !m_module)
        return;
    applyRecord(item->m_params);
}

void VxMainWindow::applyRecord(const piParam &record)
{
    m_delegate->updateFEWithParams(m_module.get(), record);
    callDoFilter();
    redoLoupe();
    showProcessed();
    m_delegate->forceOpenDefaults(m_module.get());
    // A preset changes the picture as much as a slider does, and can be undone like one.
    m_tools->recordStep();
    setUnsavedChanges();
}

QImage VxMainWindow::procPresetThumbView(PresetItem *item)
{
    if (!m_imageData || !m_module)
        return QImage();
    // A snapshot has no file: its record goes into the module, and the
    // render is asked to read no values of its own.
    VXPresetsCache *cache = VXPresetsCache::instance();
    const bool snapshot = item && cache->snapshotExists(item->m_presetID);
    std::optional<VxPresetItemPreview> preview;
    if (snapshot) {
        m_delegate->updateFEWithParams(m_module.get(), cache->getSnapshotParams(item->m_presetID));
    } else {
        preview.emplace(item);
        // A preset whose file is gone has no picture, rather than the window's own settings.
        if (preview->values().isEmpty())
            return QImage();
    }
    const QImage image = m_imageData->procPresetThumbView(preview ? &*preview : nullptr);
    // The render left the preset's values in the module; the window's own
    // record puts back what was in effect.
    updateFEWithParams();
    // The render reported no end of its progress.
    m_runs->hideProgress();
    return image;
}

std::unique_ptr<VxThumbQueue> VxMainWindow::newThumbQueue()
{
    return m_thumbRenderer.newThumbQueue();
}

void VxMainWindow::prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination)
{
    // Palettes are measured on an sRGB reference photograph and shown as they are.
    std::memcpy(destination, source, 4);
}

bool VxMainWindow::showsWindow() const
{
    return !m_noWindow;
}

QMap<QString, VXFilterParamGroup *> VxMainWindow::feParams()
{
    return m_module ? m_module->uiGroupsSnapshot() : QMap<QString, VXFilterParamGroup *>();
}

void VxMainWindow::setVGmColorHist(const QString &, const QString &, bool)
{
    // The histogram does not show a preset's colours; only the progress goes.
    doProgressProc(0, 0);
}
