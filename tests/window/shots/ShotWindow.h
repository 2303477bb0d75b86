#pragma once

#include "WindowFixture.h"

#include <QString>

#include <functional>
#include <memory>

class QApplication;
class VxMainWindow;

// The shown main window over a photograph, with the program's look (style,
// style sheet and font), for the screenshot programs. Keeps the planes the
// window works on.
class ShotWindow {
public:
    ShotWindow(QApplication &app, const QString &photo);
    ~ShotWindow();
    // Null when the photograph cannot be read or the window not prepared.
    VxMainWindow *window() const { return m_window.get(); }
    // Waits for the window to settle, then saves it as folder/name.png.
    void shoot(const QString &folder, const QString &name);

private:
    HostPlanes m_planes;
    std::unique_ptr<VxMainWindow> m_window;
};
