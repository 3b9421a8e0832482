// Builds without the eight-lane reads: the four-lane loops do all the work.
#include "dsp/glide_wide.h"

int tap_glide_wide(const TapMixTarget&, const float*, unsigned, std::int64_t, std::int64_t, int) {
    return 0;
}

int tap_steady_wide(const TapMixTarget&, const float*, int) {
    return 0;
}

int tap_fade_wide(const float*, const float*, const float (&)[4], const float (&)[4], float, float*,
                  float*, bool, int) {
    return 0;
}

int line_glide_wide(const float*, unsigned, std::int64_t, std::int64_t, float*, int) {
    return 0;
}
