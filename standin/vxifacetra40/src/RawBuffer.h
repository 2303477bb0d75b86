#pragma once

namespace vx {

// Checks a caller's pixel buffer: a pointer, positive sizes, rows long enough
// and a byte count that fits 32 bits. Returns 1 or an error code with its text.
int checkRawBuffer(const void *rows, int bytesPerLine, int width, int height, int bytesPerPixel,
                   const char *what);

} // namespace vx
