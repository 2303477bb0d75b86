#pragma once

#include "vxsteps.h"

namespace vx {

// The main stage's record turned into working values: sizes in pixels of the
// image being processed (already divided by its decimation), zero or
// non-finite fields replaced by the product's defaults.
struct FacetraSettings {
    enum Mode { RegionsAndEdges = 0, RegionsOnly = 1, EdgesOnly = 2 };

    Mode mode = RegionsAndEdges;
    bool yCbCr = false;

    float regionSigma = 0;     // spatial scale of the edge-preserving smoothing
    float rangeSigma = 0;      // colour distance that still counts as one region
    float levelStep = 0;       // colour step between flat regions (0..1 scale)
    float minRegionArea = 0;   // regions below this area join their neighbours

    float contrast = 0;        // slope 1 + contrast around mid grey
    float brightness = 0;      // added to every channel
    float saturation = 0;      // chroma gain 1 + saturation
    float saturationCurve = 1; // exponent on the chroma magnitude

    float detailAmount = 0;
    float detailCurve = 1;
    float detailSigma = 0;
    float detailMinSize = 0;
    float detailMinStrength = 0;

    bool inverted = false;     // light lines on dark
    bool monoLines = false;    // black (white) lines instead of darkened colour
    bool crispLines = false;   // thin ink lines instead of soft edges
    float edgeSigma = 0;       // inner scale of the line detector
    float edgeStrength = 1;
    float edgeMinContrast = 0; // weaker edges are dropped
    float edgeMinLength = 0;   // shorter line pieces are dropped
    float fatten = 0;          // dilation radius of the lines

    bool drawsRegions() const { return mode != EdgesOnly; }
    bool drawsEdges() const { return mode != RegionsOnly; }

    static FacetraSettings from(const VXFacetraParams &p, const VXPImage &image);
};

} // namespace vx
