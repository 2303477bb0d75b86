#pragma once

#include <vxifacetra40.h>

#include <opencv2/core.hpp>

#include <vector>

// A photograph as an engine input record over planes this object owns.
class PhotoRecord {
public:
    // bgr: an 8-bit colour picture. The record shows the part `region` (full
    // size when empty) of it, reduced by `decimation`, at 8 or 16 bits.
    PhotoRecord(const cv::Mat &bgr, bool sixteen, int decimation = 1, cv::Rect region = cv::Rect());
    PhotoRecord(const PhotoRecord &) = delete;
    PhotoRecord &operator=(const PhotoRecord &) = delete;

    VXPImage *record() { return &m_record; }
    const VXPImage *record() const { return &m_record; }

private:
    std::vector<cv::Mat> m_planes;
    VXPImage m_record{};
};

// An engine-filled output record that frees its buffers when it goes.
class EngineOutput {
public:
    EngineOutput() = default;
    EngineOutput(const EngineOutput &) = delete;
    EngineOutput &operator=(const EngineOutput &) = delete;
    ~EngineOutput();

    VXPImage *record() { return &m_record; }
    // The output as an 8-bit BGR picture (16-bit samples scaled down).
    cv::Mat toBgr() const;

private:
    VXPImage m_record{};
};
