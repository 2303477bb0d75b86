#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An image as a host hands it over: three planes (red, green, blue) of
// height rows of rowBytes bytes, 8-bit samples or 16-bit samples 0..32768,
// and the file's ICC profile.
class HostImage {
public:
    // Reads an image file; answers false with the reason in error().
    bool read(const std::string &path, bool sixteenBits);
    // Writes planes of this image's size and depth; 16-bit samples are
    // scaled from 0..32768 to 0..65535. The ICC profile goes with them.
    bool write(const std::string &path, const unsigned char *const planes[3]) const;

    // Whether the file has more than 8 bits per sample (without reading pixels).
    static bool fileIsDeep(const std::string &path, std::string &error);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBytes() const { return m_rowBytes; }
    bool sixteenBits() const { return m_sixteenBits; }
    const std::vector<unsigned char> &plane(int index) const { return m_planes[index]; }
    const std::vector<unsigned char> &iccProfile() const { return m_icc; }
    const std::string &error() const { return m_error; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
    bool m_sixteenBits = false;
    std::vector<unsigned char> m_planes[3];
    std::vector<unsigned char> m_icc;
    mutable std::string m_error;
};
