/* Mask-loading library: mask files into engine image records. */
#ifndef VXIEFFECTA11_H
#define VXIEFFECTA11_H

#include <vxrecords.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    VX_MASK_LOAD_SAME_SIZE = 1,   /* the file must have the reference's size */
    VX_MASK_LOAD_FIT = 2          /* the file is resized to the reference's size */
};

/* Reads the first channel of the image file at path into result as one 8-bit
 * plane (format VXP_FORMAT_MASK) of the reference's width and height. result
 * must be empty or an earlier result; release it with vxVXPImageReAlloc.
 * handle is reserved (null). Returns 1, or a negative code with the text in
 * the engine's getErrMsg(). */
int vxCustomMaskLoad(void *handle, const VXPImage *reference, VXPImage *result, const char *path, int mode);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif
