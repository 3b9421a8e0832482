// Builds without the eight-lane shapers: the four-lane loop does all the work.
#include "dsp/shaper_kernel.h"

int shape_wide(bool, bool, bool, const ShaperSettings&, float*, int, float) {
    return 0;
}
