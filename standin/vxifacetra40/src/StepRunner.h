#pragma once

#include "EngineError.h"
#include "PlaneImage.h"
#include "Progress.h"
#include "RegionMap.h"

#include <opencv2/core.hpp>

#include <new>
#include <string>
#include <vector>

namespace vx {

// One row of the three colour planes as floats 0..1.
struct RgbRow {
    float *c[3];
    int width;
};

void loadRow(const VXPImage &image, int plane, int y, float *target);
// The luminance 0..1 of row y; scratch holds three rows of samples.
void loadLumaRow(const VXPImage &image, int y, float *target, std::vector<float> &scratch);
// Writes samples 0..1 (every stride-th float), clamped and rounded to the record's depth.
void storeRow(VXPImage &image, int plane, int y, const float *source, int stride = 1);

// The images a step works on. A second input and a mask are checked when
// the step takes them: the second input must match the first; the mask may be
// absent.
struct StepImages {
    const VXPImage *in;
    VXPImage *out;
    bool takesSecond = false;
    const VXPImage *second = nullptr;
    const VXPImage *mask = nullptr;
    // vxcFinish: an output over program planes keeps its own depth.
    bool outputKeepsDepth = false;
};

// Carries one effect step: checks its records, gives the output the input's
// size, depth and region, and runs the float work in row chunks with progress.
class StepRunner {
public:
    StepRunner(const char *step, const VXProgressPart *progress);

    // Checks every record, then prepares the output. Engine result.
    int begin(const StepImages &images);
    // Sets the last error to "<step>: text" and returns code.
    int error(int code, const std::string &text) const;

    const VXPImage &input() const { return *m_images.in; }
    // The input as it was before the step began, for work that reads rows
    // other tasks may already have written: when the output is written over
    // the input, a copy taken on the first call.
    const VXPImage &unchangedInput();
    const VXPImage *second() const { return m_images.second; }
    // The second image as it was before the step began, for the same reason:
    // when the output is written over it, a copy of its planes.
    const VXPImage &unchangedSecond();
    const VXPImage *mask() const { return m_images.mask; }
    VXPImage &output() { return *m_images.out; }
    ImagePlace place() const { return ImagePlace(*m_images.in); }
    Progress &progress() { return m_progress; }

    // Runs fn(RgbRow &row, int y) over every row between the progress marks:
    // the row holds the input's samples and is written to the output after fn.
    template <class Fn>
    int mapRows(Fn fn, double from = 0.0, double to = 1.0)
    {
        return mapRowsInBands([](int, int) { return 0; }, [&fn](RgbRow &row, int y, int) { fn(row, y); }, from, to);
    }
    // As mapRows, for row work that needs neighbouring rows: every task first
    // makes band = prepare(first, last) for the rows it works on, then runs
    // fn(RgbRow &row, int y, decltype(band) &band) on each of them, in order.
    template <class Prepare, class Fn>
    int mapRowsInBands(Prepare prepare, Fn fn, double from = 0.0, double to = 1.0);

    // The input's luminance as one CV_32F image 0..1, converted in row
    // chunks with progress between the marks; empty once asked to stop.
    cv::Mat inputLuma(double from, double to);
    // kStopped once the progress callback asked to stop, else kOk.
    int reached(double fraction) { return m_progress.report(fraction) ? kOk : kStopped; }

private:
    std::string m_step;
    Progress m_progress;
    StepImages m_images{};
    // An image's planes copied once into copy, when the output is written
    // over them; the image itself otherwise.
    struct HeldCopy {
        std::vector<cv::Mat> planes;
        VXPImage record{};
    };
    const VXPImage &unchanged(const VXPImage &image, HeldCopy &copy) const;

    HeldCopy m_inputCopy, m_secondCopy;
};

template <class Prepare, class Fn>
int StepRunner::mapRowsInBands(Prepare prepare, Fn fn, double from, double to)
{
    const VXPImage &in = *m_images.in;
    VXPImage &out = *m_images.out;
    const int width = in.width;
    const bool completed = parallelRows(in.height, m_progress, from, to, [&](int y0, int y1) {
        auto band = prepare(y0, y1);
        std::vector<float> buffer(size_t(width) * 3);
        RgbRow row{{buffer.data(), buffer.data() + width, buffer.data() + 2 * width}, width};
        for (int y = y0; y < y1; ++y) {
            for (int p = 0; p < 3; ++p)
                loadRow(in, p, y, row.c[p]);
            fn(row, y, band);
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, row.c[p]);
        }
    });
    return completed ? kOk : kStopped;
}

// The skeleton of every step function: checks the parameter record and the
// images, prepares the output, runs body(StepRunner &) and turns exceptions
// into engine errors.
template <class Record, class Body>
int runStep(const char *step, const VXProgressPart *progress, const Record *record,
            const StepImages &images, Body body)
{
    StepRunner runner(step, progress);
    try {
        if (!record)
            return runner.error(kBadArgument, "no parameter record");
        const int begun = runner.begin(images);
        if (begun != kOk)
            return begun;
        return body(runner);
    } catch (const std::bad_alloc &) {
        return runner.error(kOutOfMemory, "out of memory");
    } catch (const cv::Exception &e) {
        return runner.error(e.code == cv::Error::StsNoMem ? kOutOfMemory : kFailed, e.what());
    } catch (const std::exception &e) {
        return runner.error(kFailed, e.what());
    }
}

} // namespace vx
