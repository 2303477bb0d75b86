#pragma once

#include <QString>

// The preview's named zoom steps and how the zoom label reads. A zoom equals
// a step when it lies within 0.001 of it.
class VxZoomSteps {
public:
    static bool equals(double zoom, double value);
    // The next zoom in from z: the following step, or z itself between steps
    // (the canvas then clamps it); z at or above 400 % has none (returns z).
    static double zoomIn(double z);
    // The next zoom out from z, for a canvas whose fit zoom is fit.
    static double zoomOut(double z, double fit);
    // "100%", "50%", ... for the steps that have a name, "Fit" at the fit
    // zoom, otherwise empty.
    static QString namedStep(double zoom, double fit);
    // The zoom options button's text: 100 * zoom in a field of five with one
    // decimal, as " 50.0%" and "400.0%".
    static QString label(double zoom);
};
