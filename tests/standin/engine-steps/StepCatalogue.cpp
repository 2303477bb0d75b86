/*
 * Builds the list of image steps that tests can run through one common call of progress, input and
 * output. Each entry holds a lambda that fills in fixed parameters, calls its step and returns the
 * result code. The blending steps need a second picture, which is made from the input as its
 * negative. The list is built on the first call of allSteps and shared from then on.
 */
#include "StepCatalogue.h"
#include "StepImages.h"

#include <cstring>
#include <memory>

namespace {

// The negative of an image: the second input of the blending steps. A
// spoilt record (the error tests) is passed on as it is.
std::unique_ptr<TestImage> makeNegative(const VXPImage &in)
{
    // Works on values scaled to 0 to 1, so 0.25 turns into 0.75 at either sample depth.
    cv::Mat values = cv::Scalar::all(1.0) - valuesOf(in);
    auto image = std::make_unique<TestImage>(values, (in.flags & VXP_FLAG_16BIT) != 0);
    // Gives the negative the same position, decimation and full size as the input, so the two
    // describe the same part of the picture.
    image->place(in.originX, in.originY, in.decimation, in.fullWidth, in.fullHeight);
    return image;
}

struct Negative {
    // Owns the picture behind record, or is null when record is the caller's own. Keep the whole
    // struct alive until the step has returned.
    std::unique_ptr<TestImage> image;
    VXPImage *record;
};

bool readable(const VXPImage *in)
{
    // Bytes per sample; the null check comes first because this line runs before the one that
    // rejects a null record.
    const int sample = (in && (in->flags & VXP_FLAG_16BIT)) ? 2 : 1;
    // Guards the reading in makeNegative. A 16-bit row of 16 pixels needs at least 32 bytes, so
    // rowBytes of 31 is refused.
    return in && in->width > 0 && in->height > 0 && in->planeCount >= 3 && in->planes[0] && in->planes[1]
           && in->planes[2] && in->rowBytes >= in->width * sample;
}

Negative negativeOf(VXPImage *in)
{
    if (!readable(in))
        return {nullptr, in};
    Negative negative{makeNegative(*in), nullptr};
    // The picture is on the heap, so this pointer stays valid when the struct is returned and its
    // unique_ptr moves.
    negative.record = negative.image->record();
    return negative;
}

VXAdjustParams adjustRecord()
{
    // Starts from zero, so fields not named below have a defined value.
    VXAdjustParams p{};
    p.regionSize = 16;
    p.contrast = 0.2f;
    p.brightness = 0.1f;
    p.highlight = 0.2f;
    p.shadow = 0.2f;
    p.threshold = 0.15f;
    p.radius = 6;
    p.boostCurve = 0.5f;
    p.strength = 1;
    p.sharpen = 1;
    p.adaptSat = 0.3f;
    p.satRegionSize = 64;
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
    // Two inner points pull the dark part down, 64 to 40, and the light part up, 192 to 215, while
    // both ends stay fixed.
    const int xs[] = {0, 64, 192, 255}, ys[] = {0, 40, 215, 255};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 4; ++i) {
            // Scales 8-bit levels by 128: 64 becomes 8192 and 255 becomes 32640, which fits the
            // 16-bit field.
            p.x[c][i] = uint16_t(xs[i] * 128);
            p.y[c][i] = uint16_t(ys[i] * 128);
        }
        p.count[c] = 4;
    }
    // Sets the lowest three bits, one for each of the curves filled above.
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
    // Values are matched to fields by position, so a change in the order of the struct's fields
    // has to be followed here.
    return VXQuadToneParams{{240, 200, 40, 30}, {0.8f, 0.5f, 0.5f, 0.2f}, {0.1f, 0.4f, 0.8f, 1.0f},
                            {0, 0.3f, 0.7f, 1}, 4, 0};
}

VXGrayParams greyRecord()
{
    VXGrayParams p;
    // Clears padding bytes along with the fields, so the record has the same bytes on each run.
    std::memset(&p, 0, sizeof p);
    p.filterStrength = 0.5f;
    p.gain = 0.2f;
    return p;
}

std::vector<StepCase> makeSteps()
{
    std::vector<StepCase> steps;
    steps.push_back({"Adjust", true, 9.0, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         // The parameters live on the stack of the lambda, which is enough because
                         // the step is called before it returns.
                         const VXAdjustParams p = adjustRecord();
                         return vxAdjustTnv50(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"Curving", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXCurveParams p = sCurve();
                         return vxbCurving(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"Temperature", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXTemperatureParams p{0.5f, 0.2f};
                         return vxcTemperature(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"Vignette", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXVignetteParams p = vignetteRecord();
                         return vxbBurnEdgeAndVignette(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"Border", true, 1.0, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXBorderParams p{1, 4, 3, 0.5f, 7, 250, 240, 200};
                         return vxbAddBorder(nullptr, pr, in, out, &p);
                     }});
    // This step takes no progress part, so the lambda ignores the one it is given and the flag is
    // false, unlike in the other entries.
    steps.push_back({"Finish", false, 0.01, [](VXProgressPart *, VXPImage *in, VXPImage *out) {
                         const int32_t options = 0;
                         return vxcFinish(nullptr, in, out, &options);
                     }});
    steps.push_back({"QuadTone", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXQuadToneParams p = quadToneRecord();
                         return vxcQuadTone(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"SimGrain", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXSimGrainParams p{0.5f, 2, 0.3f, 0.3f, 0.5f};
                         return vxcAddSimGrain(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"Diffusion", true, 2.0, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXDiffusionParams p{3, {0.6f, 0.6f, 0.6f}, {0.3f, 0.3f, 0.3f}, 0.6f, 0};
                         return vxcDiffusion(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"RGB2Gray", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXGrayParams p = greyRecord();
                         return vxRGB2Gray(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"Gray2RGB", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const float share = 0.5f;
                         return vxGray2RGB(nullptr, pr, in, out, &share);
                     }});
    steps.push_back({"MergeBrush", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         // Must be a named variable: the record points into the picture it owns,
                         // and a temporary would be destroyed before the step runs.
                         const Negative b = negativeOf(in);
                         const float value = 0.4f;
                         return vxbMergeBrush(nullptr, pr, in, b.record, nullptr, out, &value);
                     }});
    steps.push_back({"LayerBlend", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const Negative b = negativeOf(in);
                         // Zeroed first, so that opacity is the one setting that differs from
                         // zero.
                         VXLayerBlendParams p{};
                         p.opacity = 0.7f;
                         return vxbLayerBlend(nullptr, pr, in, b.record, nullptr, out, &p);
                     }});
    steps.push_back({"Adjustment", true, 0.01, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXAdjustmentParams p{0.3f, 0.2f, 0.3f};
                         return vxcAdjustment(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"BoostDetails", true, 6.0, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         const VXDetailsParams p{0.8f, 0.5f};
                         return vxgDetails(nullptr, pr, in, out, &p);
                     }});
    steps.push_back({"SmoothDetails", true, 4.0, [](VXProgressPart *pr, VXPImage *in, VXPImage *out) {
                         // The same values as in BoostDetails; the two entries differ in the
                         // function they call.
                         const VXDetailsParams p{0.8f, 0.5f};
                         return vxcDetails(nullptr, pr, in, out, &p);
                     }});
    return steps;
}

} // namespace

const std::vector<StepCase> &allSteps()
{
    // A local static is built on first use, so the list is ready even when tests ask for it during
    // static initialisation of another source file. The reference stays valid until the program
    // ends.
    static const std::vector<StepCase> steps = makeSteps();
    return steps;
}
