#pragma once

#include <opencv2/core.hpp>

// Figures of one picture, or of a result against its photograph, on 8-bit
// BGR pictures.
namespace LookMeasures {

// Mean Rec. 709 luma, 0..1.
double meanLuma(const cv::Mat &bgr);
// Mean HSL saturation, 0..1.
double meanSaturation(const cv::Mat &bgr);
// Share of pixels with one or two channels at 0 or 255 (a clipped colour, not
// black or white) that were not so in the photograph.
double clippedShare(const cv::Mat &result, const cv::Mat &photo);
// Share of pixels with R = G = B.
double greyShare(const cv::Mat &bgr);
// The cast the result gives the photograph's neutral mid-tones (chroma below
// 4, L* 15..95) whose surroundings (31 x 31 pixels) are neutral too: the Lab
// chroma of their mean colour, so that a tint of all greys shows and the
// colour a painting's regions carry over from the surfaces beside them does
// not; -1 when the photograph has none.
double neutralCast(const cv::Mat &result, const cv::Mat &photo);
// Mean hue in degrees and mean Lab chroma of the result's mid-tones
// (L* 25..75), the hue weighted by chroma.
cv::Vec2d midToneHue(const cv::Mat &bgr);
// Root mean square difference of all channels, 0..255.
double rmse(const cv::Mat &a, const cv::Mat &b);
// The picture reduced to 120 x 90, as the quick look's thumbnails compare.
cv::Mat thumbnail(const cv::Mat &bgr);

} // namespace LookMeasures
