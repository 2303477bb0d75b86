#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

namespace vx {

// Memory for whole-image buffers, backed by huge pages where the system
// offers them: the first touch of a fresh image-sized buffer then costs a few
// page faults instead of thousands. Free with std::free; null when out of memory.
void *allocateLarge(size_t bytes);

// An uninitialised image of that size and type whose buffer comes from allocateLarge.
cv::Mat largeMat(int rows, int cols, int type);

} // namespace vx
