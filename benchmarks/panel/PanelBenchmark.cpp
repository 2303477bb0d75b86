// Prints median times of the parameter panel of the product's main effect:
// building the whole panel, and a slider release up to the repainted preview
// of a 12-megapixel photograph in the shown main window.
//   panel-benchmark [photo]
#include "BenchTiming.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxStartup.h"
#include "app/VxTrace.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "panel/VXFilterUI.h"
#include "panel/VxSlider.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QTimer>
#include <QFrame>
#include <QVBoxLayout>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    VxStartup::keepImageMemory(); // as the program does
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Benchmarks"));
    // The first-run tips would stand over the window being timed.
    VXFirstTimeUI::setShowsAtStartup(false);
    const char *path = argc > 1 ? argv[1] : FACETRA_BENCH_IMAGE;
    const cv::Mat photo = BenchTiming::photo(path);
    if (photo.empty())
        return 1;
    std::vector<unsigned char> planes[3];
    std::vector<cv::Mat> channels;
    cv::split(photo, channels);
    for (int k = 0; k < 3; ++k) // BGR to the host's red, green, blue planes
        planes[k].assign(channels[2 - k].datastart, channels[2 - k].dataend);

    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
    const piParam params = piParamDefaults();
    VxMainWindow window(planes[0].data(), planes[1].data(), planes[2].data(), photo.cols, photo.cols, photo.rows, 1,
                        &params, false);
    window.show();
    if (!window.doPreProcessing(1) || window.currentEffectName() != QLatin1String("Facetra")) {
        std::fprintf(stderr, "the product's main effect did not start\n");
        return 1;
    }
    VXFiltersAndEffectsModule *module = window.module();

    QFrame frame;
    auto *layout = new QVBoxLayout(&frame);
    const double build = BenchTiming::medianMs([&] { module->getFilterUI(&frame, layout, 240); }, 21);
    std::printf("panel of the main effect built:        %7.2f ms median (target 50)\n", build);

    // The window's own panel again, as the user sees it.
    window.module()->forceOpen(QStringLiteral("Adjust"), true);
    module->getFilterUI(&frame, layout, 240);
    auto *ui = dynamic_cast<VXFilterUI *>(module->panel());
    VXEffect *effect = module->effect();
    auto *slider = qobject_cast<VxSlider *>(ui->widgets().value(effect->getKeyForGroup(QStringLiteral("Adjust"))
                                                                + effect->getKeyForParam(QStringLiteral("Brightness"))));
    if (!slider) {
        std::fprintf(stderr, "no brightness slider\n");
        return 1;
    }
    std::vector<double> times;
    for (int step = 0; step < 16; ++step) {
        // Past the throttle, so that every release runs.
        while (ui->throttle()->isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        slider->updateSlider(step % 2 ? -0.3 : 0.3);
        const auto start = std::chrono::steady_clock::now();
        slider->forceDynTouched();
        window.repaint();
        if (step > 0) // the first warms caches
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double release = times[times.size() / 2];
    std::printf("slider release to repainted preview:   %7.2f ms median over a %dx%d photograph (target 80)\n",
                release, photo.cols, photo.rows);
    // Of which the effect chain itself, run on the preview records alone.
    const double chain = BenchTiming::medianMs([&] {
        module->clearCache();
        module->doFilter(module->currentFilter());
    }, 9);
    std::printf("  of which the effect run on the preview: %6.2f ms median\n", chain);
    delete gVxTrace_p;
    return 0;
}
