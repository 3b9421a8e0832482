// The eight-lane shapers built for AVX-512 (used only where the processor has it): a coefficient
// is one two-table permute from the 16 segments instead of two permutes and a blend.
#include "dsp/shaper_wide_lanes.h"

int shape_wide_avx512(bool sat, bool fold, bool crossfade, const ShaperSettings& s, float* buf,
                      int len, float start) {
    return wide_shapers::shape(sat, fold, crossfade, s, buf, len, start);
}
