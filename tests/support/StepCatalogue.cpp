#include "StepCatalogue.h"
#include "FacetraRecords.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

StepCatalogue::StepCatalogue(const cv::Mat &bgr, bool sixteen, int decimation, cv::Rect region)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(grey, grey, cv::COLOR_GRAY2BGR);
    m_second = std::make_unique<PhotoRecord>(grey, sixteen, decimation, region);
    const VXPImage &shape = *m_second->record();

    m_maskPlane.create(shape.height, shape.width, CV_8U);
    for (int x = 0; x < shape.width; ++x)
        m_maskPlane.col(x).setTo(255 * x / std::max(1, shape.width - 1));
    m_mask = shape;
    m_mask.format = VXP_FORMAT_MASK;
    m_mask.planeCount = 1;
    std::memset(m_mask.planes, 0, sizeof m_mask.planes);
    m_mask.planes[0] = m_maskPlane.data;
    m_mask.rowBytes = int32_t(m_maskPlane.step[0]);
    m_mask.flags = VXP_FLAG_PROGRAM_PLANES;

    addMainStages(float(std::max(bgr.cols, bgr.rows)));
    addOtherSteps();
}

void StepCatalogue::addMainStages(float extent)
{
    struct Variant {
        const char *name;
        int mode;
        bool invert;
        int edgeStyle;
        int colourSpace;
    };
    static const Variant variants[] = {
        {"main-regions-edges", 0, false, 0, 0},
        {"main-regions", 1, false, 0, 0},
        {"main-edges", 2, false, 1, 0},
        {"main-edges-inverted", 2, true, 1, 0},
        {"main-regions-edges-ycbcr-crisp", 0, false, 3, 1},
    };
    for (const Variant &v : variants) {
        VXFacetraParams p = facetraRecord(extent, v.mode, v.invert, v.edgeStyle);
        p.colorSpace = v.colourSpace;
        m_steps.push_back({v.name, true, [p](VXProgressPart *progress, VXPImage *in, VXPImage *out) {
                               return vxRGBFacetra2(nullptr, progress, in, out, &p);
                           }});
    }
}

void StepCatalogue::addOtherSteps()
{
    VXPImage *second = m_second->record();
    VXPImage *mask = &m_mask;
    auto add = [this](const char *name, std::function<int(VXProgressPart *, VXPImage *, VXPImage *)> run) {
        m_steps.push_back({name, false, std::move(run)});
    };

    VXAdjustParams adjust{};
    adjust.regionSize = 250;
    adjust.contrast = 0.3f;
    adjust.highlight = 0.3f;
    adjust.shadow = 0.3f;
    adjust.threshold = 0.15f;
    adjust.radius = 25;
    adjust.boostCurve = 1;
    adjust.strength = 1;
    adjust.sharpen = 1;
    adjust.satRegionSize = 1000;
    adjust.saturation = 1.3f;
    adjust.satBoostCurve = 1;
    adjust.keepInput = 0.25f;
    add("adjust", [adjust](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxAdjustTnv50(nullptr, pr, in, out, &adjust);
    });

    VXCurveParams curve{};
    const uint16_t xs[3] = {0, 16384, 32767}, ys[3] = {0, 24000, 32767};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 3; ++i) {
            curve.x[c][i] = xs[i];
            curve.y[c][i] = c == 2 ? uint16_t(xs[i]) : ys[i];
        }
        curve.count[c] = 3;
    }
    curve.channelMask = 7;
    add("curve", [curve](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxbCurving(nullptr, pr, in, out, &curve);
    });

    const VXTemperatureParams temperature{0.6f, 0.2f};
    add("temperature", [temperature](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcTemperature(nullptr, pr, in, out, &temperature);
    });

    VXVignetteParams vignette{};
    vignette.strength[0] = 0.5f;
    vignette.size[0] = 0.2f;
    vignette.transition[0] = 1.0f;
    vignette.posX = 0.5f;
    vignette.posY = 0.5f;
    vignette.vignetteStrength = 0.7f;
    vignette.vignetteSize = 0.5f;
    vignette.roundness = 0.5f;
    add("vignette", [vignette](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxbBurnEdgeAndVignette(nullptr, pr, in, out, &vignette);
    });

    const VXBorderParams border{1, 60.0f, 20.0f, 0.3f, 7, 250, 245, 235};
    add("border", [border](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxbAddBorder(nullptr, pr, in, out, &border);
    });

    add("finish", [](VXProgressPart *, VXPImage *in, VXPImage *out) {
        const int32_t options = 0;
        return vxcFinish(nullptr, in, out, &options);
    });

    add("merge", [second](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        const float opacity = 0.6f;
        return vxbMergeBrush(nullptr, pr, in, second, nullptr, out, &opacity);
    });

    VXQuadToneParams tone{};
    const float hues[4] = {240, 200, 40, 50}, sats[4] = {0.6f, 0.4f, 0.3f, 0.1f}, vals[4] = {0.1f, 0.4f, 0.75f, 1};
    for (int i = 0; i < 4; ++i) {
        tone.hue[i] = hues[i];
        tone.sat[i] = sats[i];
        tone.val[i] = vals[i];
        tone.pos[i] = i / 3.0f;
    }
    tone.numOfColors = 4;
    add("quad-tone", [tone](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcQuadTone(nullptr, pr, in, out, &tone);
    });

    const VXSimGrainParams grain{0.5f, 3.0f, 0.3f, 0.3f, 0.0f};
    add("grain", [grain](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcAddSimGrain(nullptr, pr, in, out, &grain);
    });

    const VXDiffusionParams diffusion{20.0f, {0.6f, 0.6f, 0.6f}, {0.3f, 0.3f, 0.3f}, 0.7f, 0};
    add("diffusion", [diffusion](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcDiffusion(nullptr, pr, in, out, &diffusion);
    });

    auto gray = std::make_shared<VXGrayParams>();
    std::memset(gray.get(), 0, sizeof *gray);
    gray->filterHue = 0;
    gray->filterStrength = 0.7f;
    add("rgb-to-gray", [gray](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxRGB2Gray(nullptr, pr, in, out, gray.get());
    });

    add("gray-to-rgb", [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        const float share = 0.5f;
        return vxGray2RGB(nullptr, pr, in, out, &share);
    });

    add("layer-blend", [second, mask](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        VXLayerBlendParams blend{};
        blend.opacity = 1.0f;
        blend.roi = VXROI{in->decimation, in->originX, in->originY, in->width, in->height};
        return vxbLayerBlend(nullptr, pr, in, second, mask, out, &blend);
    });

    const VXAdjustmentParams adjustment{0.15f, 0.3f, 0.5f};
    add("adjustment", [adjustment](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcAdjustment(nullptr, pr, in, out, &adjustment);
    });

    const VXDetailsParams details{1.0f, 1.0f};
    add("details-boost", [details](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxgDetails(nullptr, pr, in, out, &details);
    });
    add("details-smooth", [details](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcDetails(nullptr, pr, in, out, &details);
    });
}
