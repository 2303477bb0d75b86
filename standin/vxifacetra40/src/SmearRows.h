#pragma once

namespace vx {

// A CV_32FC3 picture as the smear reads it, at least two pixels wide and
// two high, of which data holds the rows from firstRow on: those the smear
// reads.
struct SmearSource {
    const float *data;
    int rowFloats;
    int width;
    int height;
    int firstRow;
};

// One row of strokes through every pixel: target[3 * i + c] is the sum over
// k = -half..half of weights[k + half] times colour c of the picture,
// bilinearly interpolated at (i + k * alongX[i], y + k * alongY[i]) clamped
// to the picture, for count pixels. Built for the wider vector units too
// where the processor has them, with the same picture.
void smearRow(float *target, int count, SmearSource source, float y, const float *alongX, const float *alongY,
              const float *weights, int half);

} // namespace vx
