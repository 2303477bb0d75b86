#include "FacetraRecords.h"
#include "StageImages.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

extern bool gRegenerateGolden;

namespace {

const char *kGolden = "facetra-main-stage-fruits.png";

// The default picture of the main stage stays what it was; a change to the
// stage shows here. Rewrite the reference on purpose with --regenerate-golden.
TEST(MainStageGolden, DefaultRecordGivesTheReferencePicture)
{
    const cv::Mat bgr = stageimages::photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    const VXFacetraParams p = facetraDefaultRecord(float(std::max(bgr.cols, bgr.rows)));
    EngineOutput out;
    ASSERT_EQ(vxRGBFacetra2(nullptr, nullptr, input.record(), out.record(), &p), 1) << getErrMsg();
    const cv::Mat result = out.toBgr();
    const std::string path = std::string(FACETRA_TEST_DATA) + "/" + kGolden;
    if (gRegenerateGolden) {
        ASSERT_TRUE(cv::imwrite(path, result));
        GTEST_SKIP() << "reference rewritten: " << path;
    }
    const cv::Mat golden = cv::imread(path, cv::IMREAD_COLOR);
    ASSERT_FALSE(golden.empty()) << "no reference picture " << path << " (run with --regenerate-golden)";
    ASSERT_EQ(golden.size(), result.size());
    // Small float differences between machines may move a few region borders.
    cv::Mat diff, far;
    cv::absdiff(golden, result, diff);
    cv::cvtColor(diff, far, cv::COLOR_BGR2GRAY);
    EXPECT_LT(stageimages::meanAbsDifference(golden, result), 2.0);
    EXPECT_LT(double(cv::countNonZero(far > 40)) / double(far.total()), 0.02);
}

} // namespace
