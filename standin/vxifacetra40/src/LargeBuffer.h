#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

namespace vx {

// Memory for whole-image buffers, backed by huge pages where the system
// offers them: the first touch of a fresh image-sized buffer then costs a few
// page faults instead of thousands. Null when out of memory; free with
// releaseLarge or keepAsSpare.
//
// A picture whose readers have finished can be kept as a spare, which the
// next request of its size takes, so a later step of the run writes into
// pages that are already mapped instead of pages the system must first
// clear. Spares never raise the peak of these buffers: a request no spare
// fits first gives back at least as much spare memory as it takes, and
// releaseSpareBuffers gives back the rest once the run is over. Working
// buffers of a step go straight back, so no spare waits while the step
// allocates elsewhere.
void *allocateLarge(size_t bytes);
void releaseLarge(void *memory);
void keepAsSpare(void *memory);
void releaseSpareBuffers();
// The bytes held as spares now.
size_t spareBytes();

// An uninitialised image of that size and type whose buffer comes from allocateLarge.
cv::Mat largeMat(int rows, int cols, int type);

} // namespace vx
