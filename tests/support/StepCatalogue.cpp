/*
 * Builds a list of engine calls, each wrapped with its parameter record as a function from an
 * input to an output picture, so that tests can run them all in one loop. The constructor adds the
 * main stage variants first and the other steps after them, with sizes worked out from the
 * picture's extent. Records are captured by the steps, so copies of the list stay usable on their
 * own. The blend steps also share one kept partner, which keepBlendInputsFor fills in advance for
 * a given input.
 */
#include "StepCatalogue.h"
#include "FacetraRecords.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A size that grows with the picture, never below what a small test picture needs.
float sized(float extent, float share, float least)
{
    // With a share of 1/160 and a least value of 6, an extent of 1600 gives 10, while an extent of
    // 320 would give 2 and is raised to 6.
    return std::max(least, extent * share);
}

VXAdjustParams adjustRecord(float extent)
{
    VXAdjustParams p{};
    p.regionSize = sized(extent, 1.0f / 16, 16);
    p.contrast = 0.2f;
    p.brightness = 0.1f;
    p.highlight = 0.2f;
    p.shadow = 0.2f;
    p.threshold = 0.15f;
    p.radius = sized(extent, 1.0f / 160, 6);
    p.boostCurve = 0.5f;
    p.strength = 1;
    p.sharpen = 1;
    p.adaptSat = 0.3f;
    // A quarter of the picture, but at least 64, so the floor holds for extents up to 256.
    p.satRegionSize = sized(extent, 1.0f / 4, 64);
    p.saturation = 1.2f;
    p.satBoostCurve = 1;
    p.hue = 10;
    p.suppression = 0.3f;
    p.keepInput = 0.25f;
    return p;
}

VXCurveParams sCurve()
{
    VXCurveParams p{};
    // The points are written on a 0 to 255 scale and multiplied by 128 for the record: 64 becomes
    // 8192 and 255 becomes 32640. Taking 64 down to 40 and 192 up to 215 darkens the shadows and
    // lightens the highlights, which makes the S.
    const int xs[] = {0, 64, 192, 255}, ys[] = {0, 40, 215, 255};
    // The same four points go to all three curves, and each curve carries its own count.
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 4; ++i) {
            p.x[c][i] = uint16_t(xs[i] * 128);
            p.y[c][i] = uint16_t(ys[i] * 128);
        }
        p.count[c] = 4;
    }
    p.channelMask = 7;
    return p;
}

VXVignetteParams vignetteRecord()
{
    VXVignetteParams p{};
    for (int i = 0; i < 4; ++i) {
        p.strength[i] = 0.5f;
        p.size[i] = 0.2f;
        p.transition[i] = 0.5f;
    }
    p.posX = 0.5f;
    p.posY = 0.5f;
    p.vignetteStrength = 0.6f;
    p.vignetteSize = 0.5f;
    p.roundness = 0.5f;
    return p;
}

VXQuadToneParams quadToneRecord()
{
    return VXQuadToneParams{{240, 200, 40, 30}, {0.8f, 0.5f, 0.5f, 0.2f}, {0.1f, 0.4f, 0.8f, 1.0f},
                            {0, 0.3f, 0.7f, 1}, 4, 0};
}

std::shared_ptr<VXGrayParams> greyRecord()
{
    auto p = std::make_shared<VXGrayParams>();
    // Clears the whole record, so that everything but the two fields set below is zero.
    std::memset(p.get(), 0, sizeof *p);
    p->filterStrength = 0.5f;
    p->gain = 0.2f;
    return p;
}

} // namespace

std::vector<EngineStep> StepCatalogue::stepsWithLooks() const
{
    const float extent = m_extent;
    // The script's "Adjust" sliders at their defaults, over the step's defaults.
    VXAdjustParams look{};
    // A quarter of the extent, never below 8: an extent of 4000 gives 1000.
    look.regionSize = std::max(8.0f, extent / 4);
    look.highlight = 0.02f;
    look.shadow = 0.02f;
    look.threshold = 0.15f;
    look.radius = 25;
    look.boostCurve = 1;
    look.strength = 0.15f;
    look.satRegionSize = extent;
    look.saturation = 1;
    look.satBoostCurve = 1;
    // "Dynamic Boost Cool": Dynamics 0.8, Saturation 1.2, Saturation Boost 1.6, Structure 1.8.
    VXAdjustParams heaviest = look;
    // Dynamics scales a base of 0.75, so 0.8 gives 0.6.
    heaviest.adaptExp = 0.75f * 0.8f;
    heaviest.saturation = 1.2f;
    // The boost enters as its reciprocal: 1.6 gives 0.625, and a stronger boost gives a smaller
    // value.
    heaviest.satBoostCurve = 1 / 1.6f;
    // Structure scales the default look's strength of 0.15, so 1.8 gives 0.27.
    heaviest.strength = 0.15f * 1.8f;
    // Works on a copy, so steps() never shows the two looks and repeated calls do not pile them
    // up.
    std::vector<EngineStep> steps = m_steps;
    // The records live in a temporary list, so each step takes its own copy in the capture.
    for (const auto &[name, record] : {std::pair{"adjust (default look)", look},
                                       std::pair{"adjust (heaviest preset)", heaviest}})
        steps.push_back({name, false, true, 9.0, [p = record](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                             return vxAdjustTnv50(nullptr, pr, in, out, &p);
                         }});
    return steps;
}

StepCatalogue::StepCatalogue(float extent) : m_extent(extent)
{
    // The main stages must be added first if callers are to find them at the front of steps().
    addMainStages(extent);
    addOtherSteps(extent);
}

void StepCatalogue::keepBlendInputsFor(VXPImage *in)
{
    // Only the address is remembered. After changing the samples behind the same record, call this
    // again, or the blend steps go on using the partner made from the old picture.
    m_kept->input = in;
    m_kept->partner = std::make_unique<BlendPartner>(in);
}

void StepCatalogue::addMainStages(float extent)
{
    struct Variant {
        const char *name;
        int mode;
        bool invert;
        int edgeStyle;
        int colourSpace;
        // Lines a few pixels wide fall differently on a decimated region.
        double regionTolerance;
    };
    // The tolerances follow how much of the result is thin lines: regions alone are allowed 5
    // levels, edges alone 25.
    static const Variant variants[] = {
        {"main-regions-edges", 0, false, 0, 0, 12},
        {"main-regions", 1, false, 0, 0, 5},
        {"main-edges", 2, false, 1, 0, 25},
        {"main-edges-inverted", 2, true, 1, 0, 25},
        {"main-regions-edges-ycbcr-crisp", 0, false, 3, 1, 6},
    };
    for (const Variant &v : variants) {
        // A new record for each variant, captured by value, so no step depends on the loop
        // variable after the loop ends.
        VXFacetraParams p = facetraRecord(extent, v.mode, v.invert, v.edgeStyle);
        p.colorSpace = v.colourSpace;
        m_steps.push_back({v.name, true, true, v.regionTolerance,
                           [p](VXProgressPart *progress, VXPImage *in, VXPImage *out) {
                               return vxRGBFacetra2(nullptr, progress, in, out, &p);
                           }});
    }
}

void StepCatalogue::addBlend(const char *name, BlendRun run)
{
    // The step captures the shared pointer, not the catalogue, so copies of the step also see a
    // partner that is kept later.
    m_steps.push_back({name, false, true, 0.01,
                       [kept = m_kept, run](VXProgressPart *progress, VXPImage *in, VXPImage *out) {
                           // The null check matters: before anything is kept, kept->input is null
                           // too, so a null input would match and the empty partner would be
                           // dereferenced.
                           if (in && kept->input == in)
                               return run(progress, in, *kept->partner, out);
                           // For any other input the partner is made for this run alone and is
                           // gone when it returns, so its making counts in the run's time.
                           BlendPartner partner(in);
                           return run(progress, in, partner, out);
                       }});
}

void StepCatalogue::addOtherSteps(float extent)
{
    // Everything added through this helper is marked as not being a main stage.
    auto add = [this](const char *name, bool reportsProgress, double regionTolerance,
                      std::function<int(VXProgressPart *, VXPImage *, VXPImage *)> run) {
        m_steps.push_back({name, false, reportsProgress, regionTolerance, std::move(run)});
    };

    const VXAdjustParams adjust = adjustRecord(extent);
    add("adjust", true, 9.0, [adjust](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxAdjustTnv50(nullptr, pr, in, out, &adjust);
    });

    const VXCurveParams curve = sCurve();
    add("curve", true, 0.01, [curve](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxbCurving(nullptr, pr, in, out, &curve);
    });

    const VXTemperatureParams temperature{0.5f, 0.2f};
    add("temperature", true, 0.01, [temperature](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcTemperature(nullptr, pr, in, out, &temperature);
    });

    const VXVignetteParams vignette = vignetteRecord();
    add("vignette", true, 0.01, [vignette](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxbBurnEdgeAndVignette(nullptr, pr, in, out, &vignette);
    });

    // At an extent of 2000 the two sizes are 30 and 10; small pictures get the floors of 4 and 3.
    const VXBorderParams border{1, sized(extent, 0.015f, 4), sized(extent, 1.0f / 200, 3), 0.5f, 7, 250, 240, 200};
    add("border", true, 1.0, [border](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxbAddBorder(nullptr, pr, in, out, &border);
    });

    // Marked as not reporting progress because vxcFinish is called without the progress part.
    add("finish", false, 0.01, [](VXProgressPart *, VXPImage *in, VXPImage *out) {
        const int32_t options = 0;
        return vxcFinish(nullptr, in, out, &options);
    });

    const VXQuadToneParams tone = quadToneRecord();
    add("quad-tone", true, 0.01, [tone](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcQuadTone(nullptr, pr, in, out, &tone);
    });

    // The size stays at its floor of 2 up to an extent of 2666 and grows only beyond that.
    const VXSimGrainParams grain{0.5f, sized(extent, 1.0f / 1333, 2), 0.3f, 0.3f, 0.5f};
    add("grain", true, 0.01, [grain](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcAddSimGrain(nullptr, pr, in, out, &grain);
    });

    const VXDiffusionParams diffusion{sized(extent, 1.0f / 200, 3), {0.6f, 0.6f, 0.6f}, {0.3f, 0.3f, 0.3f}, 0.6f, 0};
    add("diffusion", true, 2.0, [diffusion](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcDiffusion(nullptr, pr, in, out, &diffusion);
    });

    // Over 6 KB: shared by the copies of the step rather than copied with it.
    const std::shared_ptr<VXGrayParams> grey = greyRecord();
    // The captured shared pointer keeps the record alive for as long as a copy of the step exists.
    add("rgb-to-gray", true, 0.01, [grey](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxRGB2Gray(nullptr, pr, in, out, grey.get());
    });

    add("gray-to-rgb", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        const float share = 0.5f;
        return vxGray2RGB(nullptr, pr, in, out, &share);
    });

    // Passes null in the place where layer-blend passes the partner's mask, so between them the
    // two steps cover blending with and without one.
    addBlend("merge", [](VXProgressPart *pr, VXPImage *in, BlendPartner &partner, VXPImage *out) {
        const float value = 0.4f;
        return vxbMergeBrush(nullptr, pr, in, partner.second(in), nullptr, out, &value);
    });

    addBlend("layer-blend", [](VXProgressPart *pr, VXPImage *in, BlendPartner &partner, VXPImage *out) {
        VXLayerBlendParams p{};
        p.opacity = 0.7f;
        return vxbLayerBlend(nullptr, pr, in, partner.second(in), partner.mask(), out, &p);
    });

    const VXAdjustmentParams adjustment{0.3f, 0.2f, 0.3f};
    add("adjustment", true, 0.01, [adjustment](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcAdjustment(nullptr, pr, in, out, &adjustment);
    });

    // The media lay the picture down as its own painting.
    struct Medium {
        const char *name;
        int32_t medium;
        double regionTolerance;
    };
    static const Medium media[] = {{"medium-pencil", VX_MEDIUM_PENCIL, 6.0},
                                   {"medium-chalk", VX_MEDIUM_CHALK, 6.0},
                                   {"medium-oil", VX_MEDIUM_OIL, 4.0},
                                   {"medium-watercolour", VX_MEDIUM_WATERCOLOUR, 3.0}};
    for (const Medium &m : media) {
        // The third field of the record is tied to this width: an extent of 1000 gives 5 and 20,
        // and a small picture gets 2 and 8.
        const float width = sized(extent, 1.0f / 200, 2);
        const VXMediumParams p{m.medium, width, 4 * width, 0.8f, 0.5f, 0};
        add(m.name, true, m.regionTolerance, [p](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
            return vxMediumPaint(nullptr, pr, in, in, out, &p);
        });
    }

    // One record serves both details steps; they differ in the engine function they call and in
    // their tolerance.
    const VXDetailsParams details{0.8f, 0.5f};
    add("details-boost", true, 6.0, [details](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxgDetails(nullptr, pr, in, out, &details);
    });
    add("details-smooth", true, 4.0, [details](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcDetails(nullptr, pr, in, out, &details);
    });

    // Specks of a hundredth of the picture, and sharpening at a four-hundredth.
    const VXCleanupParams cleanup{sized(extent, 1.0f / 100, 3), 0.1f, 0.8f, sized(extent, 1.0f / 400, 1.5f), 3};
    // At an extent of 1000 the record's two sizes are 10 and 2.5; at 200 both shares fall below
    // their floors and it holds 3 and 1.5.
    add("cleanup", true, 6.0, [cleanup](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcCleanup(nullptr, pr, in, out, &cleanup);
    });
    // Specks alone take their own way through the step.
    VXCleanupParams specks = cleanup;
    specks.detailAmount = 0;
    add("cleanup-specks", true, 6.0, [specks](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
        return vxcCleanup(nullptr, pr, in, out, &specks);
    });
}
