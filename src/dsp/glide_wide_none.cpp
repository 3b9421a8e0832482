// Builds without the eight-lane gliding reads: the four-lane loops do all the work.
#include "dsp/glide_wide.h"

int tap_glide_wide(const TapGlideMix&, int) {
    return 0;
}

int line_glide_wide(const float*, unsigned, std::int64_t, std::int64_t, float*, int) {
    return 0;
}
