#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {

// Converts rows of planar RGB samples (8 bits, or 16 bits with white 32768)
// to BGRA bytes from a source profile to a display profile. 16-bit samples
// between two matrix-shaper profiles go through the profiles' own curves and
// matrices in float, looked up per sample; everything else through a Little
// CMS transform. Safe to use from several threads at once.
class DisplayTransform {
public:
    // Null with error set when the profiles cannot be used.
    static std::unique_ptr<DisplayTransform> create(cmsHPROFILE source, cmsHPROFILE display, bool sixteen,
                                                    std::string &error);
    ~DisplayTransform();

    // scratch: a per-thread buffer the call may resize.
    void convertRow(const uint8_t *const planes[3], int count, uint8_t *bgra, std::vector<uint16_t> &scratch) const;

private:
    DisplayTransform() = default;
    bool buildMatrixShaper(cmsHPROFILE source, cmsHPROFILE display);

    bool m_sixteen = false;
    cmsHTRANSFORM m_transform = nullptr;
    // Matrix-shaper path: linear light per 16-bit sample, source-to-display
    // matrix, and display-encoded bytes over [0, 1]. Channels with the same
    // curve share one table, so the tables stay in the cache.
    std::vector<float> m_linearStore[3];
    std::vector<uint8_t> m_encodeStore[3];
    const float *m_linear[3] = {};
    const uint8_t *m_encode[3] = {};
    float m_matrix[3][3] = {};
};

} // namespace vx
