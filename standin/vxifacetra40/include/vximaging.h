/* Image-record, conversion, drawing and mask functions of the engine. */
#ifndef VXIMAGING_H
#define VXIMAGING_H

#include "vxrecords.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The last error text; engine-owned, valid until the next failing call. */
const char *getErrMsg(void);
void clearErrMsg(void);

/* Releases the engine's buffers of the record when width, height and depth are 0;
 * otherwise (re)allocates them for width x height at depth 8 or 16. */
int vxVXPImageReAlloc(VXPImage *image, uint32_t format, int width, int height, int depth);
int vxVXPImageROIcopy(const VXPImage *source, const VXROI *roi, VXPImage *target);
int vxVXPImage2QImage(const VXICCInfo *icc, const VXPImage *source, VXQtImage *target);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif
