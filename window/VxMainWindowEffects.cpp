/*
 * Switches the window from one effect to another: loads the effect into the module, rebuilds its
 * parameter panel and tells the tools about the new groups. A direct selection does this at once
 * in filterItemSelected() and also runs the effect and records an undo step. A choice by name goes
 * through onSelectFilterItem() and filterItemSelectedFromFE(), which only mark the row and start a
 * timer; handleFilterSelectedFromFETimer() builds the panel later without running the effect. Both
 * paths wait while a run holds them back.
 */
#include "window/VxMainWindow.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/VxEffectList.h"
#include "window/VxMainWindowShared.h"
#include "window/VxWindowRuns.h"
#include "window/VxWindowTools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QListWidgetItem>
#include <QTimer>
#include <QVBoxLayout>

using namespace VxMainWindowShared;

void VxMainWindow::setupCurrentEffect()
{
    // A name missing from the map gives an empty QFileInfo, which is passed on to the module as it
    // is.
    m_currentEffectFile = m_filterMap.value(m_currentEffectName);
    m_module->setupFilter(m_currentEffectFile);
    m_thumbRenderer.sourceChanged();
    // The about text serves as the translation key, so it appears unchanged when no translation is
    // installed.
    m_ui.effectList->setToolTip(
        QCoreApplication::translate("RezodavUdezodarov", m_module->filterInfo().about.toUtf8().constData()));
}

// A null item sets up the current effect again under its present name, with a fresh panel.
void VxMainWindow::filterItemSelected(QListWidgetItem *item)
{
    if (m_runs->heldBackByRun("select", [this, item] { filterItemSelected(item); }))
        return;
    qDebug() << "VxMainWindow::filterItemSelected";
    remakeParameterPanel();
    if (item)
        m_currentEffectName = m_ui.effectList->effectName(item->text());
    setupCurrentEffect();
    // The view may change here; the effect runs once its panel is built.
    m_processingEnabled = false;
    m_preview->fitForWholePictureEffect();
    m_processingEnabled = true;
    m_module->setProgressBar(&m_progress);
    // Nobody would see the parameter panel of a run without a window.
    if (!m_noWindow)
        m_module->getFilterUI(m_ui.effectPanelFrame, m_ui.parameterLayout, 0);
    // Before the window is ready, the document is given the visible region and its decimation
    // here, ahead of setupIOImages().
    if (!m_ready) {
        QRect region = m_preview->previewRegion();
        m_imageData->setInRectDec(region, m_preview->previewDecimation());
    }
    m_groupMap = m_module->uiGroups();
    m_tools->effectSelected(m_groupMap, true);
    m_imageData->setupIOImages();
    const bool needsMask = m_module->filterInfo().needsInputMask;
    // For example, an effect that needs a mask gives kTipMapUsed when one is present and
    // kTipMapNeeded when not; one that needs none gives kTipMapIgnored or kTipNone.
    provideTip(needsMask ? (m_maskPresent ? kTipMapUsed : kTipMapNeeded) : (m_maskPresent ? kTipMapIgnored : kTipNone));
    if (m_ready)
        callDoFilter();
    m_imageData->resetIOImageROI();
    m_imageData->setupIOImages();
    // Recorded last, after the new groups have reached the tools and the effect has been started,
    // so the selection counts as one step.
    m_tools->recordStep();
}

void VxMainWindow::provideTip(int tip)
{
    switch (tip) {
    case kTipMapNeeded:
        updateStatusTip(tr("Selected effect needs a depth map, please create a map."), true);
        break;
    case kTipMapUsed:
        updateStatusTip(tr("Existing depth map will be used, you may adjust/re-create map."), true);
        break;
    case kTipMapIgnored:
        updateStatusTip(tr("Selected effect does not require a depth map, existing map is retained but will be "
                           "ignored when applying this effect"),
                        true);
        break;
    case kTipNone:
        // The empty text replaces the tip of the previous effect; a number outside the enum leaves
        // that tip alone.
        updateStatusTip(QString(), true);
        break;
    default:
        break;
    }
}

void VxMainWindow::onMaskComputed(int status)
{
    // Other status values leave the flag as it was, so a mask computed earlier still counts.
    if (status == 0 || status == 4)
        m_maskPresent = true;
}

void VxMainWindow::onSelectFilterItem(QString effectName)
{
    if (!m_ui.effectList || !m_ui.effectList->knows(effectName))
        return;
    // The list's own name for the effect is used from here on, both to compare with the current
    // one and to find the row by exact match.
    const QString name = m_ui.effectList->effectName(effectName);
    if (name == m_currentEffectName)
        return;
    const QList<QListWidgetItem *> rows = m_ui.effectList->findItems(name, Qt::MatchExactly);
    if (rows.isEmpty())
        return;
    m_processingEnabled = false;
    filterItemSelectedFromFE(rows.first());
    m_processingEnabled = true;
}

void VxMainWindow::filterItemSelectedFromFE(QListWidgetItem *item)
{
    if (!item || !m_ui.effectList->knows(item->text()) || m_ui.effectList->effectName(item->text()) == m_currentEffectName)
        return;
    m_ui.effectList->setCurrentItem(item);
    m_ui.effectList->setFocus(Qt::OtherFocusReason);
    item->setSelected(true);
    // The last choice within the wait is the one that is built.
    m_ui.effectChoiceTimer->start(kEffectChoiceMs);
}

void VxMainWindow::handleFilterSelectedFromFETimer()
{
    // The panel is rebuilt only between runs: set-up frees what a run reads.
    if (m_runs->heldBackByRun("choice", [this] { handleFilterSelectedFromFETimer(); }))
        return;
    // The row is read now rather than when the timer was started, so a call that was held back
    // builds whatever is current by then.
    const QListWidgetItem *item = m_ui.effectList->currentItem();
    if (!item)
        return;
    remakeParameterPanel();
    m_currentEffectName = m_ui.effectList->effectName(item->text());
    setupCurrentEffect();
    m_module->getFilterUI(m_ui.effectPanelFrame, m_ui.parameterLayout, 0);
    m_ui.parameterLayout->addStretch();
    m_groupMap = m_module->uiGroups();
    m_tools->effectSelected(m_groupMap, false);
}
