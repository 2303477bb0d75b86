#pragma once

#include <vxsteps.h>

// Main-stage records as the effect plug-in builds them from its parameter
// map: the untouched defaults, and the same with the mode and inversion set.
VXFacetraParams facetraDefaultRecord(float extent);
VXFacetraParams facetraRecord(float extent, int mode, bool invert, int edgeStyle = 0);
