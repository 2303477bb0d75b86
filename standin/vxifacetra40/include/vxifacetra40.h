/* Public interface of the processing engine libvxifacetra40. */
#ifndef VXIFACETRA40_H
#define VXIFACETRA40_H

#include "vxrecords.h"
#include "vximaging.h"
#include "vxsteps.h"

#endif
