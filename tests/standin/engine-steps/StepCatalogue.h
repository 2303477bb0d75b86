#pragma once

#include <vxifacetra40.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One engine step with settings that visibly change a picture. Steps that
// blend two images make their second input from the first (its negative).
struct StepCase {
    std::string name;
    bool reportsProgress;
    // Mean difference (levels of 255) allowed between a decimated region's
    // result and the full result sampled there: pointwise steps match
    // exactly, smoothing steps only see the region.
    double regionTolerance;
    std::function<int(VXProgressPart *, VXPImage *in, VXPImage *out)> run;
};

const std::vector<StepCase> &allSteps();

// GoogleTest prints a case by its name.
inline void PrintTo(const StepCase &step, std::ostream *os) { *os << step.name; }
