#include "FacetraRecords.h"
#include "GoldenPicture.h"
#include "StageImages.h"

#include <gtest/gtest.h>

namespace {

// The default picture of the main stage stays what it was; a change to the
// stage shows here.
TEST(MainStageGolden, DefaultRecordGivesTheReferencePicture)
{
    const cv::Mat bgr = stageimages::photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    const VXFacetraParams p = facetraDefaultRecord(float(std::max(bgr.cols, bgr.rows)));
    EngineOutput out;
    ASSERT_EQ(vxRGBFacetra2(nullptr, nullptr, input.record(), out.record(), &p), 1) << getErrMsg();
    const GoldenComparison golden = compareWithGolden(out.toBgr(), "facetra-main-stage-fruits.png");
    if (golden.regenerated)
        GTEST_SKIP() << golden.detail;
    EXPECT_TRUE(golden.matches) << golden.detail;
}

} // namespace
