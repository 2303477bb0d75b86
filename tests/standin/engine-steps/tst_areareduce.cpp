// Area reduction sums 8-bit rows in 16-bit pieces: the averages must equal
// those of the same picture as floats to the last bit, however many rows a
// block holds, white ones included.
#include "standin/vxifacetra40/src/AreaReduce.h"

#include <gtest/gtest.h>

namespace {

struct Blocks {
    int rows, cols; // source rows and columns
    int targetRows, targetCols;
    bool white;
};

class AreaReduceBlocks : public testing::TestWithParam<Blocks> {};

TEST_P(AreaReduceBlocks, EightBitSumsEqualFloatSums)
{
    const Blocks b = GetParam();
    cv::Mat bytes(b.rows, b.cols, CV_8UC3);
    if (b.white)
        bytes = cv::Scalar::all(255);
    else
        cv::randu(bytes, 0, 256);
    cv::Mat floats;
    bytes.convertTo(floats, CV_32F);
    const cv::Size size(b.targetCols, b.targetRows);
    const cv::Mat fromBytes = vx::reduceByArea(bytes, size, 1.0 / 255);
    const cv::Mat fromFloats = vx::reduceByArea(floats, size, 1.0 / 255);
    EXPECT_EQ(cv::norm(fromBytes, fromFloats, cv::NORM_INF), 0.0);
}

// Blocks of one row, of as many rows as 16 bits hold, one past, and several pieces.
INSTANTIATE_TEST_SUITE_P(Heights, AreaReduceBlocks,
                         testing::Values(Blocks{5, 7, 5, 3, false}, Blocks{257, 9, 1, 2, true},
                                         Blocks{258, 9, 1, 2, true}, Blocks{600, 13, 2, 1, true},
                                         Blocks{1031, 40, 1, 5, false}, Blocks{3000, 4, 6, 1, false}));

} // namespace
