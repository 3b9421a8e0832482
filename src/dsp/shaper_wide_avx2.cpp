// The eight-lane shapers built for AVX2, and the choice between them and the AVX-512 build by
// what the processor has.
#include "dsp/shaper_wide_lanes.h"

int shape_wide_avx512(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf,
                      int len, float start);

int shape_wide(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf, int len,
               float start) {
    static const int width = __builtin_cpu_supports("avx512vl") ? 512
                             : __builtin_cpu_supports("avx2")   ? 256
                                                                : 0;
    if (width == 512) return shape_wide_avx512(sat, fold, crossfade, s, buf, len, start);
    if (width == 256) return wide_shapers::shape(sat, fold, crossfade, s, buf, len, start);
    return 0;
}
