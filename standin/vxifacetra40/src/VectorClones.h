#pragma once

// Pixel loops marked with this are built twice, for the baseline vector
// unit and for AVX2, and the loader picks the one the processor runs. FMA is
// left out on purpose: fused multiply-adds round differently, and both
// builds must give the same pictures to the last bit.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VX_VECTOR_CLONES
#endif

// A helper of such a loop that is not small enough to be inlined on its own
// would be built for the baseline only: this makes it part of each build.
#define VX_INLINE_IN_CLONES inline __attribute__((always_inline))
