// The grain drawn along the pencil's hatching lines, a chunk of rows at a
// time: standardised by the noise's own figures, and the same grain at a
// full-resolution pixel however the picture is cut into chunks or regions.
#include "StepImages.h"
#include "standin/vxifacetra40/src/HatchGrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The place of a region `width` x `height` at (x, y) of a picture, every
// decimation-th full-resolution pixel.
vx::ImagePlace placeOf(int x, int y, int width, int height, int decimation)
{
    TestImage region(cv::Mat(height, width, CV_32FC3, cv::Scalar::all(0.5)), false);
    region.place(x, y, decimation, x + width * decimation, y + height * decimation);
    return vx::ImagePlace(*region.record());
}

// Rows y0..y1 of the grain, prepared as one chunk.
cv::Mat grainRows(vx::HatchGrain &grain, int width, int y0, int y1)
{
    cv::Mat rows(y1 - y0, width, CV_32F);
    grain.prepare(y0, y1);
    for (int piece = 0; piece < grain.pieces(); ++piece)
        grain.drawPiece(piece);
    for (int y = y0; y < y1; ++y)
        std::memcpy(rows.ptr<float>(y - y0), grain.row(y), size_t(width) * sizeof(float));
    return rows;
}

bool sameBits(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.isContinuous() && b.isContinuous()
           && std::memcmp(a.data, b.data, a.total() * a.elemSize()) == 0;
}

struct Line {
    const char *what;
    float angle;
    float length;
};

const Line lines[] = {{"across the rows", 0.0f, 24.0f},
                      {"up to the right, short", -0.95f, 8.0f},
                      // Samples a pixel apart on the diagonal round to the same pixel in pairs.
                      {"diagonal, samples sharing pixels", 0.785398f, 20.0f},
                      {"steep and long", 1.3f, 40.0f}};

TEST(HatchGrain, HasMeanZeroAndDeviationOneWithoutMeasuringThePicture)
{
    for (const Line &line : lines) {
        SCOPED_TRACE(line.what);
        const int size = 600;
        vx::HatchGrain grain(cv::Vec2f(std::cos(line.angle), std::sin(line.angle)), line.length, 7u,
                             placeOf(0, 0, size, size, 1), size);
        cv::Scalar mean, deviation;
        cv::meanStdDev(grainRows(grain, size, 0, size), mean, deviation);
        EXPECT_NEAR(mean[0], 0.0, 0.03);
        EXPECT_NEAR(deviation[0], 1.0, 0.03);
    }
}

// Each chunk and each piece of it draws the noise its pixels reach: a row
// prepared alone, in a region further on or in a decimated preview, is the
// row of the whole picture at the same full-resolution pixels, to the last
// bit.
TEST(HatchGrain, RowIsTheWholePicturesWhateverChunkOrRegionDrawsIt)
{
    // Wider than a piece the grain is drawn in, the region across two.
    const int width = 300, height = 60;
    for (const Line &line : lines) {
        SCOPED_TRACE(line.what);
        const cv::Vec2f direction(std::cos(line.angle), std::sin(line.angle));
        vx::HatchGrain whole(direction, line.length, 3u, placeOf(0, 0, width, height, 1), width);
        const cv::Mat full = grainRows(whole, width, 0, height);

        vx::HatchGrain chunked(direction, line.length, 3u, placeOf(0, 0, width, height, 1), width);
        for (const int y : {0, 17, height - 1})
            EXPECT_TRUE(sameBits(grainRows(chunked, width, y, y + 1), full.row(y).clone())) << "row " << y;

        vx::HatchGrain region(direction, line.length, 3u, placeOf(230, 20, 60, 30, 1), 60);
        EXPECT_TRUE(sameBits(grainRows(region, 60, 0, 30), full(cv::Rect(230, 20, 60, 30)).clone()));

        vx::HatchGrain preview(direction, line.length, 3u, placeOf(0, 0, width / 3, height / 3, 3), width / 3);
        EXPECT_TRUE(
            sameBits(grainRows(preview, width / 3, 0, height / 3), sampled(full, 0, 0, width / 3, height / 3, 3)));
    }
}

} // namespace
