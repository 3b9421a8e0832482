/*
 * Probes the processor once and caches 512, 256 or 0 on x86; other architectures always answer 0.
 */
#include "dsp/wide_unit.h"

int wide_unit() {
#if defined(__x86_64__) || defined(__i386__)
    static const int width = __builtin_cpu_supports("avx512vl") ? 512
                             : __builtin_cpu_supports("avx2")   ? 256
                                                                : 0;
    return width;
#else
    return 0;
#endif
}
