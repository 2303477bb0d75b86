/*
 * Shows one shared message box on request from a worker thread, by queuing showBox to the thread
 * this object lives on.
 */
#include "app/VXWait.h"

VXWait *VXWait::instance()
{
    static VXWait *wait = new VXWait;
    return wait;
}

void VXWait::init(QString text, QWidget *parent)
{
    m_text = text;
    m_parent = parent;
    if (m_box)
        m_box->setText(m_text);
}

void VXWait::run()
{
    // This object lives on the GUI thread, so the queued call runs there.
    const int generation = m_generation.loadAcquire();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation.loadAcquire())
                showBox();
        },
        Qt::QueuedConnection);
}

void VXWait::showBox()
{
    // Without this, a second run before stop would leave the earlier box open with nothing
    // pointing to it.
    delete m_box;
    m_box = new QMessageBox(m_parent);
    m_box->setStandardButtons(QMessageBox::NoButton);
    m_box->setIcon(QMessageBox::Information);
    m_box->setText(m_text);
    m_box->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the event loop stays free.
    m_box->open();
}

void VXWait::stop()
{
    m_generation.ref();
    delete m_box;
}
