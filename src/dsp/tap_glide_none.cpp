// Builds without the eight-lane tap mix: the four-lane loop does all the work.
#include "dsp/tap_glide_wide.h"

int tap_glide_wide(const TapGlideMix&, int) {
    return 0;
}
