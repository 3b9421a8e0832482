#pragma once

#include "dsp/hermite_table.h"

// The LFO sine over the phase 0..16 per period: S(p) ~ sin(2 pi p / 16). Built once for the
// whole library, on first use; the distortion's folder reads the same table.
class LfoSineTable {
public:
    static const HermiteTable16& table();

    // S(p) for 0 <= p < 16.
    static double eval(double p) { return table().eval_segment(static_cast<int>(p) & 15, p); }
};
