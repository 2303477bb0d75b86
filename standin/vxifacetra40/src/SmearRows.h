#pragma once

namespace vx {

// A CV_32FC3 picture as the smear reads it.
struct SmearSource {
    const float *data;
    int rowFloats;
    int width;
    int height;
};

// One sample along a stroke through every pixel of a row: adds w times the
// picture's colour, bilinearly interpolated at (x[i] + k * alongX[i],
// y + k * alongY[i]) clamped to the picture, to red[i], green[i] and
// blue[i]. Built for the wider vector units too where the processor has
// them, with the same values.
void addSmearSample(float *__restrict red, float *__restrict green, float *__restrict blue, int count,
                    SmearSource source, const float *__restrict x, float y, const float *__restrict alongX,
                    const float *__restrict alongY, float k, float w);

} // namespace vx
