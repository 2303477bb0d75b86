// The main window's side of the quick look: opening it over the window,
// applying what is chosen in it through the presets panel, and giving the
// window back when it closes.
#include "window/VxMainWindow.h"

#include "image/MyImageData.h"
#include "presets/PresetItem.h"
#include "presets/VXQuickLookWidget.h"
#include "presets/VxQuickLookPresets.h"

#include <QApplication>
#include <QTimer>

VXQuickLookWidget *VxMainWindow::quickLook() const
{
    return m_quickLook;
}

VxPresetOwner *VxMainWindow::presetOwner()
{
    return &m_thumbRenderer;
}

void VxMainWindow::handleQuickLook(QString collection)
{
    m_lastQuickLookCollection = collection;
    // Without an image there is nothing to render on and no presets folder.
    if (!m_imageData || presetsFolder().isEmpty())
        return;
    // A host's window fills its presets panel after its first paint; the quick look may come first.
    loadPresetsPanel();
    if (m_quickLook) {
        disconnect(m_quickLook, nullptr, this, nullptr);
        m_quickLook->hide();
        // It may be inside its own thumbnail pass; it goes once that returns.
        m_quickLook->deleteLater();
    }
    const QWidget *active = QApplication::activeWindow();
    const QSize size = active ? active->size() : this->size();
    const QVector<PresetItem *> presets = m_quickLookPresets ? m_quickLookPresets->presetItems()
                                                             : QVector<PresetItem *>();
    const QString current = m_quickLookPresets ? m_quickLookPresets->currentCollection() : QString();
    const QString workflow = presets.isEmpty() || !presets.first() ? QString() : presets.first()->m_workflow;
    m_quickLook = new VXQuickLookWidget(size, presets, current, workflow, presetsFolder(), presetOwner(),
                                        m_quickLookPresets, this);
    // A shared copy: the overlay is scaled from it only when it is asked for,
    // and a deep copy of a large picture would hold up every opening.
    const QImage *original = m_imageData->fullImage();
    m_quickLook->setBeforeImage(original ? *original : QImage());
    connect(m_quickLook, &VXQuickLookWidget::presetClicked, this, &VxMainWindow::handlePresetClicked);
    connect(m_quickLook, &VXQuickLookWidget::quicklookClosed, this, &VxMainWindow::handleQuicklookClosed);
    m_quickLook->move(0, 0);
    m_quickLook->raise();
    // Space is the quick look's own while it is open.
    m_spaceEnabled = false;
    m_quickLook->show();
}

void VxMainWindow::doQuickLook()
{
    handleQuickLook(m_lastQuickLookCollection);
}

void VxMainWindow::handlePresetClicked(int presetId, QString workflow, QString collection)
{
    if (m_quickLookPresets)
        m_quickLookPresets->applyPreset(presetId, workflow, collection);
}

void VxMainWindow::handleQuicklookClosed()
{
    m_spaceEnabled = true;
    if (m_quickLookPresets)
        m_quickLookPresets->reloadCurrentCollection();
    doProgressProc(0, 0);
}

bool VxMainWindow::closeVisibleQuickLook()
{
    if (!m_quickLook || !m_quickLook->isVisible())
        return false;
    m_quickLook->closeQuicklook();
    return true;
}
