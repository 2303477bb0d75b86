#pragma once

#include "BlendPartner.h"

#include <vxifacetra40.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One engine step with a record that visibly changes a picture, run on an
// input into an output.
struct EngineStep {
    std::string name;
    bool mainStage;
    bool reportsProgress;
    // Mean difference (levels of 255) allowed between a decimated region's
    // result and the full result sampled there: pointwise steps match
    // exactly, smoothing steps only see the region.
    double regionTolerance;
    std::function<int(VXProgressPart *, VXPImage *in, VXPImage *out)> run;
};

// Every step function of the engine, with records whose sizes (regions,
// radii, borders) suit pictures of the long side `extent`, so that a small
// test picture and a large photograph both see each step at work. The blend
// steps make their second picture and mask from the input (BlendPartner).
class StepCatalogue {
public:
    explicit StepCatalogue(float extent);

    const std::vector<EngineStep> &steps() const { return m_steps; }
    // steps(), then the adjust step with the records the effect script makes
    // for the default look and for the shipped preset that turns on the most
    // of the step, named "adjust (default look)" and "adjust (heaviest
    // preset)": what users run, beside the record that turns on every setting.
    std::vector<EngineStep> stepsWithLooks() const;
    // Makes the blend inputs for `in` now and keeps them while `in` is the
    // input, so that a timed run does not count their making.
    void keepBlendInputsFor(VXPImage *in);

private:
    struct KeptPartner {
        const VXPImage *input = nullptr;
        std::unique_ptr<BlendPartner> partner;
    };
    using BlendRun = std::function<int(VXProgressPart *, VXPImage *in, BlendPartner &, VXPImage *out)>;

    void addMainStages(float extent);
    void addOtherSteps(float extent);
    void addBlend(const char *name, BlendRun run);

    float m_extent;
    std::shared_ptr<KeptPartner> m_kept = std::make_shared<KeptPartner>();
    std::vector<EngineStep> m_steps;
};
