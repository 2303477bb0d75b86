#pragma once

#include "PhotoRecord.h"

#include <vxifacetra40.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One engine step with a sensible record, run on an input into an output.
struct EngineStep {
    std::string name;
    bool mainStage;
    std::function<int(VXProgressPart *, VXPImage *, VXPImage *)> run;
};

// Every step function of the engine, with records chosen so each visibly
// does its job. The blend steps take a second picture (the photograph in
// grey) and a mask (a left-to-right ramp) that the catalogue makes to match
// the input's size.
class StepCatalogue {
public:
    StepCatalogue(const cv::Mat &bgr, bool sixteen, int decimation = 1, cv::Rect region = cv::Rect());

    const std::vector<EngineStep> &steps() const { return m_steps; }

private:
    void addMainStages(float extent);
    void addOtherSteps();

    std::unique_ptr<PhotoRecord> m_second;
    cv::Mat m_maskPlane;
    VXPImage m_mask{};
    std::vector<EngineStep> m_steps;
};
