// The eight-lane shapers built for AVX2, and the choice between them and the AVX-512 build by
// what the processor has.
#include "dsp/shaper_wide_lanes.h"
#include "dsp/wide_unit.h"

int shape_wide_avx512(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf,
                      int len, float start);

int shape_wide(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf, int len,
               float start) {
    const int width = wide_unit();
    if (width == 512) return shape_wide_avx512(sat, fold, crossfade, s, buf, len, start);
    if (width == 256) return wide_shapers::shape(sat, fold, crossfade, s, buf, len, start);
    return 0;
}
