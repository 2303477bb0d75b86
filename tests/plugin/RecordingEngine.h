/* A stand-in for the processing engine that records every call the plug-in
 * makes and answers with results the test chooses. Tests reach it by name. */
#ifndef RECORDINGENGINE_H
#define RECORDINGENGINE_H

#include <vxrecords.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { RECORDER_MAX_RECORD = 6172 };

typedef struct RecordedCall {
    char function[32];
    void **slot;
    const VXProgressPart *progress;
    const void *pointers[4];     /* image and colour-record arguments, in order */
    int pointerCount;
    uint32_t firstImageFlags;    /* flags of the first image argument at the call */
    int32_t ints[4];             /* integer arguments (vxVXPImageReAlloc) */
    int recordSize;
    unsigned char record[RECORDER_MAX_RECORD];
} RecordedCall;

typedef void (*RecorderResetFn)(void);
typedef void (*RecorderSetResultFn)(const char *function, int result);
typedef void (*RecorderSetErrorTextFn)(const char *text);
typedef int (*RecorderCallCountFn)(void);
typedef const RecordedCall *(*RecorderCallFn)(int index);

void recorderReset(void);
/* The result of the named function; a null name sets every function's. */
void recorderSetResult(const char *function, int result);
void recorderSetErrorText(const char *text);
int recorderCallCount(void);
const RecordedCall *recorderCall(int index);

#ifdef __cplusplus
}
#endif

#endif
