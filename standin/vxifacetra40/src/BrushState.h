#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace vx {

// One dot of a brush stroke, in mask pixels.
struct BrushDot {
    cv::Point centre;
    int radius = 1;
    uint8_t value = 255;
    float opacity = 1.0f;
    float hardness = 0.5f;
    float edgeAware = 0.0f;
};

// The brush between dots of a stroke: the stroke's coverage of every mask
// pixel and the value each pixel had before the stroke touched it, so that
// overlapping dots never push a pixel past the stroke's opacity, and the last
// dot, so that the next one is joined to it.
class BrushState {
public:
    // Binds the state to a mask; a different mask or a new stroke starts afresh.
    void begin(uint8_t *mask, int maskBytesPerLine, int width, int height, bool newStroke);
    // Paints the dot and, within a stroke, the dots joining it to the last one.
    void paint(const BrushDot &dot, const uint8_t *image, int imageBytesPerLine);

private:
    void paintOne(const BrushDot &dot, const uint8_t *image, int imageBytesPerLine);
    void clearStroke();

    uint8_t *m_mask = nullptr;
    int m_maskBytesPerLine = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_coverage;
    std::vector<uint8_t> m_before;
    cv::Rect m_touched;
    bool m_hasLast = false;
    cv::Point m_last;
};

} // namespace vx
