#include "dsp/lfo_sine_table.h"

#include <cmath>
#include <numbers>

const HermiteTable16& LfoSineTable::table() {
    // A function-local static is built exactly once even when two instances start together.
    static const HermiteTable16 sine(0,
                                     [](double k) { return std::sin(std::numbers::pi / 8.0 * k); });
    return sine;
}
