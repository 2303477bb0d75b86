/*
 * Sets up what window tests need: a picture in host-style planes, a folder of scripts, the global
 * state the window relies on, and a window brought through its start-up. A WindowTestScope should
 * be alive before a window is made, since it sets the folders and the trace object. showHostWindow
 * then builds the window over loaded HostPlanes and leaves the start to startAsTheProgram, which
 * returns only when the set-up has settled or a wait has run out.
 */
#include "WindowFixture.h"

#include "ToneScript.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "engine/VXEffect.h"
#include "engine/VXFilterLoader.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "window/VxMainWindow.h"
#include "window/VxWindowTools.h"

#include <OpenImageIO/imageio.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>

bool HostPlanes::load(const QString &path, bool sixteen)
{
    auto input = OIIO::ImageInput::open(path.toStdString());
    if (!input)
        return false;
    const OIIO::ImageSpec spec = input->spec();
    width = spec.width;
    height = spec.height;
    sampleMode = sixteen ? 3 : 1;
    const int bytes = sixteen ? 2 : 1;
    // Rows are 24 bytes longer than their samples, so code that takes the width for the row length
    // shows up in tests.
    rowBytes = width * bytes + 24;
    std::vector<uint16_t> pixels(size_t(width) * height * 3);
    // Samples are read as 16-bit whatever the file's depth, and only the first three channels are
    // taken.
    if (!input->read_image(0, 0, 0, 3, OIIO::TypeDesc::UINT16, pixels.data()))
        return false;
    for (auto &p : planes)
        p.assign(size_t(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) {
                const uint16_t value = pixels[(size_t(y) * width + x) * 3 + k];
                unsigned char *row = planes[k].data() + size_t(y) * rowBytes;
                // 16-bit planes run from 0 to 32768, not 65535: full white becomes 32768. The
                // 8-bit planes keep the high byte, so the same white becomes 255.
                if (sixteen)
                    reinterpret_cast<uint16_t *>(row)[x] = uint16_t(std::lround(value * 32768.0 / 65535.0));
                else
                    row[x] = uint8_t(value >> 8);
            }
    return true;
}

double HostPlanes::sample(int k, int x, int y) const
{
    const unsigned char *row = planes[k].data() + size_t(y) * rowBytes;
    // Brings both depths to a 0 to 255 scale so they can be compared: a 16-bit sample of 16384
    // reads as 127.5.
    if (sampleMode == 3)
        return reinterpret_cast<const uint16_t *>(row)[x] * 255.0 / 32768.0;
    return row[x];
}

double HostPlanes::meanDifference(const HostPlanes &other) const
{
    // Loops over this picture's size, so `other` must be at least as large, and the size must not
    // be zero because the sum is divided by it.
    double sum = 0;
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sum += std::abs(sample(k, x, y) - other.sample(k, x, y));
    return sum / (3.0 * width * height);
}

ScriptFolder::ScriptFolder()
{
    // addScript opens files in this folder but does not create it.
    QDir(m_dir.path()).mkpath(QStringLiteral("Filters"));
}

void ScriptFolder::addScript(const QString &name, const QString &text)
{
    QFile file(m_dir.filePath(QStringLiteral("Filters/") + name));
    // The text goes through the loader's own encryptDecrypt, so the script is not stored as plain
    // text.
    if (file.open(QIODevice::WriteOnly))
        file.write(VXFilterLoader::encryptDecrypt(text).toUtf8());
}


QString twoStepScript(const QString &name, int priority)
{
    return toneScript(name, priority, QStringLiteral("'f4adjust'"));
}

QString failingScript(const QString &doFilterBody)
{
    return QStringLiteral("VX.filtername = 'Broken';\n"
                          "VX.priority = 0;\n"
                          "function setupFilter() {\n"
                          "  VX.addUICategory('Test', 'Test');\n"
                          "  VX.addUIGroup('Test', 'Tone', 'Tone', true, true);\n"
                          "}\n"
                          "function doFilter() {\n%1\n}\n")
        .arg(doFilterBody);
}

QString buildDir()
{
    return QStringLiteral(FACETRA_BUILD_DIR);
}

WindowTestScope::WindowTestScope()
{
    // The first-run tips would come up over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
    // The global is overwritten without keeping its old value, so scopes must not be nested.
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
}

WindowTestScope::~WindowTestScope()
{
    // Drops the application's stored settings, so that what one test saved does not carry over
    // into the next.
    QSettings().clear();
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
    VxMainWindow::setFolders(QString(), QString());
}

std::unique_ptr<VxMainWindow> showHostWindow(HostPlanes &planes, const QSize &size)
{
    const piParam params = piParamDefaults();
    auto window = std::make_unique<VxMainWindow>(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes,
                                                 planes.width, planes.height, planes.sampleMode, &params, false);
    window->resize(size);
    // A failed start destroys the window and gives null, which callers must check.
    if (!startAsTheProgram(window.get()))
        return nullptr;
    return window;
}

bool startAsTheProgram(VxMainWindow *window)
{
    // The spy has to exist before the pre-processing, or the first openings of the group would go
    // uncounted.
    QSignalSpy groups(window->module(), &VXFiltersAndEffectsModule::filterGroupClicked);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    if (!window->doPreProcessing(1))
        return false;
    // The effect's selection records a step of the history, and so does the
    // second set-up step when the history is still empty: two steps tell that
    // the second step came before the selection built the panel, opened
    // nothing and left nothing pending.
    const bool secondStepCameFirst = window->tools()->dispatch().history().undoCount() >= 2;
    // Each opening reports the main group twice: the module opens a name as a
    // category and as a group. The pre-processing opens it, and so does the
    // second step when it comes after the selection.
    const int openings = secondStepCameFirst ? 2 : 4;
    const QString mainGroup = window->module()->effect()->getKeyForGroup(QStringLiteral("Facetra"));
    // Counts only signals that carry the main group's key and a true flag. The wait for the window
    // to be started up and idle begins once enough have come; if they do not come within 10
    // seconds, the result is false at once.
    return QTest::qWaitFor(
               [&] {
                   int n = 0;
                   for (const QList<QVariant> &signal : groups)
                       n += signal.at(0).toString() == mainGroup && signal.at(1).toBool();
                   return n >= openings;
               },
               10000)
           && QTest::qWaitFor([window] { return window->startedUp() && !window->imageData()->isBusy(); }, 30000);
}
