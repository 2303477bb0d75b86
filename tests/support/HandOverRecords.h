#pragma once

#include "handover/piParam.h"

// A hand-over parameter record with every field away from its default and
// from zero, each number a whole number of thousandths.
piParam changedRecord();
