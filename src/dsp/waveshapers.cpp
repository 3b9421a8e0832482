/*
 * Builds the tanh saturator table once, on first use; the fold shaper reuses the LFO's sine table.
 */
#include "dsp/waveshapers.h"

#include "dsp/lfo_sine_table.h"

#include <cmath>

namespace waveshapers {

const HermiteTable16& saturator_table() {
    static const HermiteTable16 table(-8, [](double u) { return std::tanh(u); });
    return table;
}

const HermiteTable16& fold_table() {
    return LfoSineTable::table();
}

} // namespace waveshapers
