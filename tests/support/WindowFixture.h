#pragma once

#include "ModalBoxCloser.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QTimer;
class VxMainWindow;

// Three colour planes of a photograph in the host's layout: 8 bits, or 16
// bits with white at 32768; rows padded beyond the width.
struct HostPlanes {
    std::vector<unsigned char> planes[3];
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    int sampleMode = 1;

    bool load(const QString &path, bool sixteen);
    unsigned char *plane(int k) { return planes[k].data(); }
    // Sample at (x, y) of plane k as 0..255.
    double sample(int k, int x, int y) const;
    // Mean absolute difference to other planes over all samples, as 0..255.
    double meanDifference(const HostPlanes &other) const;
};

// A resources folder with its "Filters" folder holding scripts, scrambled as
// the program installs them.
class ScriptFolder {
public:
    ScriptFolder();
    void addScript(const QString &name, const QString &text);
    QString resources() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// A small two-step script: brightens the picture, then turns it grey.
QString twoStepScript(const QString &name = QStringLiteral("Two Steps"), int priority = 0);
// A script whose run fails at its doFilter step (after the declarations).
QString failingScript(const QString &doFilterBody);

// Shows the window and pre-processes as the program's start does, then waits
// until the window's second set-up step has opened the main effect's
// defaults: a user's first click comes after that. False when it does not
// come.
bool startAsTheProgram(VxMainWindow *window);

// The folder of the program, its plug-in and the product's scripts.
QString buildDir();

// What a window test function runs with: a trace and the program's folders
// in the build; the settings it wrote are cleared at its end.
class WindowTestScope {
public:
    WindowTestScope();
    ~WindowTestScope();
    WindowTestScope(const WindowTestScope &) = delete;
    WindowTestScope &operator=(const WindowTestScope &) = delete;
};

// The window of a host run over the planes, shown at this size, with its
// first preview made; null when it could not be.
std::unique_ptr<VxMainWindow> showHostWindow(HostPlanes &planes, const QSize &size);
