#include "window/VxMainWindow.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/VxEffectList.h"
#include "window/VxMainWindowShared.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QListWidgetItem>

using namespace VxMainWindowShared;

void VxMainWindow::filterItemSelected(QListWidgetItem *item)
{
    if (heldBackByRun("select", [this, item] { filterItemSelected(item); }))
        return;
    qDebug() << "VxMainWindow::filterItemSelected";
    remakeParameterPanel();
    if (item)
        m_currentEffectName = m_effectList->effectName(item->text());
    m_currentEffectFile = m_filterMap.value(m_currentEffectName);
    m_module->setupFilter(m_currentEffectFile);
    m_effectList->setToolTip(
        QCoreApplication::translate("RezodavUdezodarov", m_module->filterInfo().about.toUtf8().constData()));
    m_effectLabel->setText(m_currentEffectName);
    m_processingEnabled = true;
    m_module->setProgressBar(&m_progress);
    m_module->getFilterUI(m_effectPanelFrame, m_parameterLayout, 0);
    if (!m_ready)
        m_imageData->setInRectDec(QRect(0, 0, m_width, m_height), previewDecimation());
    m_groupMap = m_module->uiGroups();
    m_imageData->setupIOImages();
    if (m_ready)
        showViewMode(ProcessedView);
    if (m_ready)
        callDoFilter();
    m_imageData->resetIOImageROI();
    m_imageData->setupIOImages();
}

void VxMainWindow::onSelectFilterItem(QString effectName)
{
    if (!m_effectList || !m_effectList->knows(effectName))
        return;
    const QString name = m_effectList->effectName(effectName);
    if (name == m_currentEffectName)
        return;
    const QList<QListWidgetItem *> rows = m_effectList->findItems(name, Qt::MatchExactly);
    if (rows.isEmpty())
        return;
    m_processingEnabled = false;
    filterItemSelected(rows.first());
    m_processingEnabled = true;
}
