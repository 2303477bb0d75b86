#pragma once

namespace vx {

// One row of the direction along the picture's shapes, unit vectors times
// length (x parts into alongX, y parts into alongY), from the smoothed
// structure tensor's terms jxx, jxy and jyy of count pixels: along a clear
// edge its direction, turning towards (restX, restY) where the structure is
// weak. Built for the wider vector units too where the processor has them,
// with the same picture.
void flowRow(float *alongX, float *alongY, int count, const float *jxxRow, const float *jxyRow, const float *jyyRow,
             float restX, float restY, float length);

} // namespace vx
