// facetra-contact-sheet [photo] [folder] [--long-side N] [--16bit]
// Runs every engine step on the photograph and writes <folder>/<step>.png.
#include "PhotoRecord.h"
#include "StepCatalogue.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

int main(int argc, char **argv)
{
    std::string photo = FACETRA_SAMPLE_PHOTO, folder = "contact-sheet";
    int longSide = 0;
    bool sixteen = false;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--long-side") && i + 1 < argc)
            longSide = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--16bit"))
            sixteen = true;
        else if (positional++ == 0)
            photo = argv[i];
        else
            folder = argv[i];
    }
    cv::Mat bgr = cv::imread(photo, cv::IMREAD_COLOR);
    if (bgr.empty()) {
        std::fprintf(stderr, "cannot read %s\n", photo.c_str());
        return 1;
    }
    if (longSide > 0) {
        // One factor for both axes keeps the proportions: 6000 x 4000 with a long side of 1500
        // gives f = 0.25 and 1500 x 1000. Area averaging suits shrinking, cubic interpolation
        // enlarging.
        const double f = double(longSide) / std::max(bgr.cols, bgr.rows);
        cv::resize(bgr, bgr, cv::Size(), f, f, f < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
    }
    // The result is ignored because mkdir also fails when the folder already exists, as on a
    // second run.
    mkdir(folder.c_str(), 0755);
    cv::imwrite(folder + "/input.png", bgr);

    // Made after the resize, so the steps and the long side given to the catalogue both refer to
    // the scaled picture.
    PhotoRecord input(bgr, sixteen);
    StepCatalogue catalogue(float(std::max(bgr.cols, bgr.rows)));
    int failures = 0;
    for (const EngineStep &step : catalogue.stepsWithLooks()) {
        EngineOutput out;
        const int result = step.run(nullptr, input.record(), out.record());
        // Only 1 counts as success. A failed step is reported and skipped, so the rest of the
        // sheet is still written.
        if (result != 1) {
            std::fprintf(stderr, "%-32s result %d: %s\n", step.name.c_str(), result, getErrMsg());
            ++failures;
            continue;
        }
        const std::string file = folder + "/" + step.name + ".png";
        cv::imwrite(file, out.toBgr());
        std::printf("%s\n", file.c_str());
    }
    // Exit code 2 means that at least one step failed; 1 is returned above for an unreadable
    // photograph.
    return failures == 0 ? 0 : 2;
}
