/*
 * Builds the main window over the planes of a loaded photograph and saves grabs of it as PNG
 * files. The look, the trace object and the folders are set up before the window is constructed. A
 * failed load or preparation leaves the pointer null, so window() has to be tested before shoot()
 * is called.
 */
#include "ShotLook.h"
#include "ShotWindow.h"

#include "app/VxTrace.h"
#include "handover/piParam.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>

ShotWindow::ShotWindow(QApplication &app, const QString &photo)
{
    ShotLook::apply(app, ShotLook::StyleOnly);
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    if (!m_planes.load(photo, false))
        return;
    const piParam params = piParamDefaults();
    m_window = std::make_unique<VxMainWindow>(m_planes.plane(0), m_planes.plane(1), m_planes.plane(2),
                                              m_planes.rowBytes, m_planes.width, m_planes.height,
                                              m_planes.sampleMode, &params, false);
    m_window->show();
    m_window->activateWindow();
    if (!m_window->doPreProcessing(1))
        m_window.reset();
}

ShotWindow::~ShotWindow()
{
    // Reset by hand, because members are destroyed only after this body, when the trace object
    // would already be gone.
    m_window.reset();
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
}

void ShotWindow::shoot(const QString &folder, const QString &name)
{
    QTest::qWait(300);
    m_window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
