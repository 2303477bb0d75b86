#pragma once

#include "ModalBoxCloser.h"
#include "engine/VXFiltersAndEffectsModule.h"

#include <vxifacetra40.h>

#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

// A module over the installed effect scripts and the real plug-in of this build.
class ProfileModule {
public:
    ProfileModule();

    VXFiltersAndEffectsModule &module() { return *m_module; }
    QFileInfo script(const QString &filterName);
    // Sets up the named effect; answers the set-up's status.
    int setup(const QString &filterName);
    const VXFilterParamDetails *param(const QString &groupKey, const QString &name);

    ModalBoxCloser boxes;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
};

// An 8-bit three-plane picture on planes of its own, as the image document builds them.
class PlanePicture {
public:
    explicit PlanePicture(const QImage &image);
    PlanePicture(int width, int height);
    PlanePicture(const PlanePicture &) = delete;
    PlanePicture &operator=(const PlanePicture &) = delete;

    VXPImage *record() { return &m_record; }
    int width() const { return m_record.width; }
    int height() const { return m_record.height; }
    uint8_t at(int plane, int x, int y) const { return m_planes[size_t(plane)][size_t(y * width() + x)]; }
    // Mean absolute difference per sample, 0..255.
    double meanDifference(const PlanePicture &other) const;
    // Share of samples of plane-average brightness below (above) the level.
    double shareDarkerThan(int level) const;
    double shareLighterThan(int level) const;
    // Share of pixels that equal their right neighbour in all three planes.
    double flatShare() const;
    QImage toImage() const;
    // Mean of all samples inside the rectangle [x0, x1) x [y0, y1).
    double meanIn(int x0, int y0, int x1, int y1) const;

private:
    void bind(int width, int height);
    std::array<std::vector<uint8_t>, 3> m_planes;
    VXPImage m_record{};
};

// A painted 8-bit mask as the main window hands it over: one plane, 0 unpainted.
class PaintedMask {
public:
    PaintedMask(int width, int height);
    PaintedMask(const PaintedMask &) = delete;
    PaintedMask &operator=(const PaintedMask &) = delete;
    void paint(int x0, int y0, int x1, int y1, uint8_t value);
    VXPImage *record() { return &m_record; }

private:
    std::vector<uint8_t> m_plane;
    VXPImage m_record{};
};

// The test photograph, as a picture.
QImage testPhotograph();
