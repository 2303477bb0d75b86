#pragma once

#include <vxifacetra40.h>

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// Planes the test owns, wrapped in an engine record (program planes).
class TestImage {
public:
    // rgb: CV_32FC3 values 0..1, or CV_32FC1 for a one-plane mask.
    TestImage(const cv::Mat &values, bool sixteen);
    TestImage(const TestImage &other);
    TestImage &operator=(const TestImage &) = delete;

    VXPImage *record() { return &m_record; }
    // The record as a region: full-resolution origin, decimation, full size.
    void place(int originX, int originY, int decimation, int fullWidth, int fullHeight);

private:
    void bind();
    std::vector<cv::Mat> m_planes;
    VXPImage m_record{};
};

// An output record whose buffers the engine allocates; released on destruction.
class EngineImage {
public:
    EngineImage() = default;
    ~EngineImage();
    EngineImage(const EngineImage &) = delete;
    EngineImage &operator=(const EngineImage &) = delete;
    VXPImage *record() { return &m_record; }

private:
    VXPImage m_record{};
};

// The planes of any record as CV_32FC3 (or CV_32FC1) values 0..1.
cv::Mat valuesOf(const VXPImage &image);
// Raw samples of one plane (CV_8U or CV_16U).
cv::Mat samplesOf(const VXPImage &image, int plane);

// A colourful test picture: gradients, a red, a blue and a grey patch, fine stripes.
cv::Mat testPicture(int width, int height);
cv::Mat flatPicture(int width, int height, float r, float g, float b);
// Every decimation-th pixel of the region at (x, y).
cv::Mat sampled(const cv::Mat &full, int x, int y, int width, int height, int decimation);
// Largest absolute difference of two float images, in levels of 255.
double maxLevelDiff(const cv::Mat &a, const cv::Mat &b);
double meanLevelDiff(const cv::Mat &a, const cv::Mat &b);

// A case's description as a test name: every character but letters and digits becomes '_'.
std::string caseName(const char *what);

// Progress callbacks: count the calls; the stopping one answers 0.
struct ProgressCounter {
    int calls = 0;
    bool stop = false;
    VXProgressPart part();
};
