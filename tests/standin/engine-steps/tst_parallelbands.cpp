// Steps that read rows around their own run in bands: every row must be
// worked exactly once, in bands no taller than asked, however the rows and
// the band height fall.
#include "standin/vxifacetra40/src/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

struct BandCase {
    int rows;
    int bandRows;
};

class ParallelBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(ParallelBands, WorksEveryRowOnceInBandsNoTallerThanAsked)
{
    const BandCase c = GetParam();
    vx::Progress progress(nullptr);
    std::unique_ptr<std::atomic<int>[]> visits(new std::atomic<int>[size_t(std::max(1, c.rows))]());
    std::atomic<int> tallest{0}, emptyBands{0};
    ASSERT_TRUE(vx::parallelBands(c.rows, c.bandRows, progress, 0.0, 1.0, [&](int y0, int y1) {
        if (y1 <= y0)
            ++emptyBands;
        int seen = tallest.load();
        while (y1 - y0 > seen && !tallest.compare_exchange_weak(seen, y1 - y0)) {
        }
        for (int y = y0; y < y1; ++y)
            ++visits[size_t(y)];
    }));
    EXPECT_EQ(emptyBands.load(), 0);
    EXPECT_LE(tallest.load(), std::max(1, c.bandRows));
    for (int y = 0; y < c.rows; ++y)
        EXPECT_EQ(visits[size_t(y)].load(), 1) << "row " << y;
}

// One row, rows fewer than cores, a band height that does not divide the
// rows, one taller than the picture, and a picture of many bands.
INSTANTIATE_TEST_SUITE_P(Rows, ParallelBands,
                         ::testing::Values(BandCase{0, 8}, BandCase{1, 8}, BandCase{5, 8}, BandCase{1001, 37},
                                           BandCase{300, 5000}, BandCase{3000, 40}, BandCase{97, 0}));

int stopAtOnce(int, int, void *) { return 0; }

// A step that was asked to stop must hear it, or it would hand on a picture
// some of whose rows were never drawn.
TEST(ParallelBandsStop, AnsweredStopIsReported)
{
    VXProgressPart part{100, 100, stopAtOnce, nullptr, 0};
    vx::Progress progress(&part);
    EXPECT_FALSE(vx::parallelBands(100000, 10, progress, 0.0, 1.0, [](int, int) {}));
    EXPECT_TRUE(progress.stopped());
}

} // namespace
