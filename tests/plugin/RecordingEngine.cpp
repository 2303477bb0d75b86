/*
 * Answers the engine's C entry points without processing pictures: the step functions hand their
 * arguments to record(), which appends a snapshot to one list and returns the result chosen for
 * that name. A test sets results and the error text first, lets the plug-in run, then reads the
 * snapshots back by index in call order. All of that state is global to the library and lasts
 * until recorderReset, so a test that needs a fresh start resets first. The state has no locking,
 * so calls and queries must not overlap between threads.
 */
#include "RecordingEngine.h"

#include <vximaging.h>
#include <vxsteps.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// recorderCall hands out pointers into this vector. The next recorded call may move the elements
// and a reset destroys them, so a test should finish its calls before it keeps such a pointer.
std::vector<RecordedCall> calls;
// Results set for single functions; an entry here wins over defaultResult, even when its value is
// 0.
std::map<std::string, int> results;
int defaultResult = 1;
std::string errorText;

// Takes the snapshot before it looks up the answer, so a call that is told to fail is recorded as
// well. Pointers are kept as bare addresses, while the parameter record is copied, because the
// caller's struct may be gone when the test looks.
int record(const char *function, void **slot, const VXProgressPart *progress, const VXPImage *first,
           std::initializer_list<const void *> pointers, const void *rec, int size,
           std::initializer_list<int32_t> ints = {})
{
    RecordedCall call;
    // Zeroing first gives unused pointers and ints a defined value and leaves the terminator that
    // strncpy does not write for a name that fills its limit.
    std::memset(&call, 0, sizeof call);
    std::strncpy(call.function, function, sizeof call.function - 1);
    call.slot = slot;
    call.progress = progress;
    // RecordedCall has room for four pointers, which vxbMergeBrush and vxbLayerBlend use up. A
    // null argument still takes its place and is counted, so the position of the arguments after
    // it stays the same.
    for (const void *p : pointers)
        call.pointers[call.pointerCount++] = p;
    int n = 0;
    for (int32_t i : ints)
        call.ints[n++] = i;
    // Copied by value, since the image behind the pointer may have changed by the time the test
    // reads the call.
    call.firstImageFlags = first ? first->flags : 0;
    call.recordSize = size;
    // With a null record the bytes stay zero, although recordSize still holds the size passed in.
    // A parameter struct larger than RECORDER_MAX_RECORD needs that constant raised.
    if (rec && size > 0)
        std::memcpy(call.record, rec, static_cast<size_t>(size));
    calls.push_back(call);
    const auto found = results.find(function);
    return found == results.end() ? defaultResult : found->second;
}

} // namespace

extern "C" {

void recorderReset(void)
{
    calls.clear();
    results.clear();
    defaultResult = 1;
    errorText.clear();
}

// Order matters: a null name also drops the named results. Setting vxcQuadTone to 0 and then null
// to 5 makes vxcQuadTone answer 5; the other way round it answers 0 and the rest 5.
void recorderSetResult(const char *function, int result)
{
    if (function) {
        results[function] = result;
    } else {
        results.clear();
        defaultResult = result;
    }
}

void recorderSetErrorText(const char *text)
{
    errorText = text ? text : "";
}

int recorderCallCount(void)
{
    return static_cast<int>(calls.size());
}

const RecordedCall *recorderCall(int index)
{
    return index >= 0 && index < recorderCallCount() ? &calls[static_cast<size_t>(index)] : nullptr;
}

const char *getErrMsg(void)
{
    // An empty text is reported as null. The pointer otherwise belongs to errorText and holds only
    // until the text is set again or reset.
    return errorText.empty() ? nullptr : errorText.c_str();
}

int vxVXPImageReAlloc(VXPImage *image, uint32_t format, int width, int height, int depth)
{
    // Only the request is recorded. The image gets no planes and keeps its old fields, even when
    // the answer is 1.
    return record("vxVXPImageReAlloc", nullptr, nullptr, image, {image}, nullptr, 0,
                  {static_cast<int32_t>(format), width, height, depth});
}

int vxVXPImage2QImage(const VXICCInfo *icc, const VXPImage *source, VXQtImage *target)
{
    return record("vxVXPImage2QImage", nullptr, nullptr, source, {icc, source, target}, target,
                  target ? int(sizeof(VXQtImage)) : 0);
}

// Stands in for the mask library too (the test tree links its name to this file):
// records the path's bytes, the mode and the reference's size, and on success
// hands back a one-pixel mask for the caller to release.
int vxCustomMaskLoad(void *, const VXPImage *reference, VXPImage *result, const char *path, int mode)
{
    // The length leaves out the terminator, so "a.png" gives a recordSize of 5. The ints are mode,
    // width and height in that order, with both sizes 0 when there is no reference.
    const int answer = record("vxCustomMaskLoad", nullptr, nullptr, reference, {reference, result}, path,
                              path ? int(std::strlen(path)) : 0,
                              {mode, reference ? reference->width : 0, reference ? reference->height : 0});
    // Only the answer 1 fills the mask; after any other result the caller's image is untouched.
    if (answer == 1 && result) {
        // Static, so the plane outlives the call; the masks handed out all point at this same
        // byte.
        static uint8_t plane[1] = {255};
        *result = VXPImage{};
        result->format = VXP_FORMAT_MASK;
        result->planeCount = 1;
        result->planes[0] = plane;
        result->rowBytes = 1;
        result->width = 1;
        result->height = 1;
    }
    return answer;
}

int vxcQuadTone(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXQuadToneParams *p)
{
    // sizeof does not evaluate its operand, so a null p is recorded with the full struct size and
    // zero bytes.
    return record("vxcQuadTone", slot, progress, in, {in, out}, p, sizeof *p);
}

// The variant without steps keeps only the quad tone, so that every other step
// and the blend after the toning miss their function.
#ifndef RECORDER_WITHOUT_STEPS

int vxRGBFacetra2(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXFacetraParams *p)
{
    return record("vxRGBFacetra2", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxAdjustTnv50(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXAdjustParams *p)
{
    return record("vxAdjustTnv50", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxbCurving(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXCurveParams *p)
{
    return record("vxbCurving", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxcTemperature(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXTemperatureParams *p)
{
    return record("vxcTemperature", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxMediumPaint(void **slot, VXProgressPart *progress, VXPImage *photo, VXPImage *painted, VXPImage *out,
                  const VXMediumParams *p)
{
    // The photo comes first, so firstImageFlags describes it and not the painted picture.
    return record("vxMediumPaint", slot, progress, photo, {photo, painted, out}, p, sizeof *p);
}

int vxbBurnEdgeAndVignette(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out,
                           const VXVignetteParams *p)
{
    return record("vxbBurnEdgeAndVignette", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxbAddBorder(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXBorderParams *p)
{
    return record("vxbAddBorder", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxcFinish(void **slot, VXPImage *in, VXPImage *out, const int32_t *options)
{
    // This function has no progress argument, so the snapshot holds null there. Only the first
    // option value is copied.
    return record("vxcFinish", slot, nullptr, in, {in, out}, options, sizeof *options);
}

int vxbMergeBrush(void **slot, VXProgressPart *progress, VXPImage *a, VXPImage *b, VXPImage *mask, VXPImage *out,
                  const float *value)
{
    return record("vxbMergeBrush", slot, progress, a, {a, b, mask, out}, value, sizeof *value);
}

int vxcAddSimGrain(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXSimGrainParams *p)
{
    return record("vxcAddSimGrain", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxcDiffusion(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDiffusionParams *p)
{
    return record("vxcDiffusion", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxRGB2Gray(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXGrayParams *p)
{
    return record("vxRGB2Gray", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxGray2RGB(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const float *colorFromSource)
{
    return record("vxGray2RGB", slot, progress, in, {in, out}, colorFromSource, sizeof *colorFromSource);
}

int vxbLayerBlend(void **slot, VXProgressPart *progress, VXPImage *a, VXPImage *b, VXPImage *mask, VXPImage *out,
                  const VXLayerBlendParams *p)
{
    return record("vxbLayerBlend", slot, progress, a, {a, b, mask, out}, p, sizeof *p);
}

int vxcAdjustment(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXAdjustmentParams *p)
{
    return record("vxcAdjustment", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxgDetails(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDetailsParams *p)
{
    return record("vxgDetails", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxcDetails(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDetailsParams *p)
{
    return record("vxcDetails", slot, progress, in, {in, out}, p, sizeof *p);
}

int vxcCleanup(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXCleanupParams *p)
{
    return record("vxcCleanup", slot, progress, in, {in, out}, p, sizeof *p);
}

#endif

} // extern "C"
