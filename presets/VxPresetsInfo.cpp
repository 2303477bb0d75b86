// The presets panel's info box and the colour data it hands the window.
#include "presets/VxPresets.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VxPresetInfoBox.h"
#include "presets/VxPresetsHost.h"

// Passes the panel's info requests to one VxPresetInfoBox and supplies presets' colour data.
// setupInfoBox must run first, since showing and clearing use m_infoBox unchecked.
void VxPresets::setupInfoBox()
{
    m_infoBox = new VxPresetInfoBox(this);
    m_infoBox->hide();
}

void VxPresets::displayPresetInfo(PresetItem *item)
{
    m_infoBox->display(item);
}

void VxPresets::clearInfoBox()
{
    m_infoBox->clear();
}

// Both strings keep what the caller put in them when no row has this id.
void VxPresets::getHistogram(int presetId, QString &xmlText, QString &colourModelText)
{
    QString error;
    const QVector<VXDBModuleEffect *> rows = database()->getEffectsForPUIDs(error, {presetId});
    if (!rows.isEmpty()) {
        xmlText = rows.first()->xml.trimmed();
        colourModelText = rows.first()->colorModel.trimmed();
    }
    // The rows are the caller's to delete, once the texts are copied out.
    qDeleteAll(rows);
}

void VxPresets::clearHistogram()
{
    if (!m_host)
        return;
    // Only the first selected tile counts; with none selected the host is not called.
    for (VXPresetItemWidget *tile : qAsConst(m_tiles)) {
        if (tile->isSelected()) {
            const PresetItem *item = tile->presetItem();
            m_host->setVGmColorHist(item->m_xml, item->m_colorModel, false);
            return;
        }
    }
}
