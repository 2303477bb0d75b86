#pragma once

#include <opencv2/core.hpp>

#include <string>

// What holding a picture against its reference under tests/data gave.
struct GoldenComparison {
    // With FACETRA_REGENERATE_GOLDEN=1 in the environment the picture was
    // written as the new reference instead: references change on purpose only.
    bool regenerated = false;
    bool matches = false;
    std::string detail;
};

// bgr: an 8-bit three-channel picture. Small float differences between
// machines may move a few region borders, so the mean difference must stay
// under 2 levels and under 2 % of the pixels may differ by more than 40
// levels (mean of the channels).
GoldenComparison compareWithGolden(const cv::Mat &bgr, const std::string &name);
