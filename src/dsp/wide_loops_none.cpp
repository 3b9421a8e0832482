// Builds without the eight-lane loops: the four-lane loops do all the work.
#include "dsp/wide_loops.h"

int interleave_finite_wide(const float*, const float*, float*, int) {
    return 0;
}

int weighted_squares_wide(const float*, const float*, int, float (&)[8]) {
    return 0;
}

int nonfinite_scan_wide(const float*, int, unsigned&) {
    return 0;
}

int gain_ramp_wide(float*, int, float, float) {
    return 0;
}

int silent_groups_wide(const float*, const float*, int) {
    return 0;
}
