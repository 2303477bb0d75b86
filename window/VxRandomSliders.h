#pragma once

#include <functional>

class VXFilterModuleInterace;
struct VXFilterParamDetails;

// Random values for an effect's sliders: each lands, with equal chance,
// between its default and its maximum or between its minimum and its
// default, rounded to two decimals. Only the groups that presets keep are
// touched, and of them only the sliders.
class VxRandomSliders {
public:
    // Draws uniformly from [0, 1].
    using Draw = std::function<double()>;

    explicit VxRandomSliders(Draw draw);
    // The system's generator.
    VxRandomSliders();

    double valueFor(const VXFilterParamDetails &slider);
    // New values into the module's live groups.
    void apply(VXFilterModuleInterace *module);

private:
    Draw m_draw;
};
