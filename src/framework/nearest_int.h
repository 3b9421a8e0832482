#pragma once

#include <cmath>

namespace zevu {

// The nearest integer, halves upward, as the host and MIDI sides both round: 2x + 0.5 taken to
// the nearest integer, then halved by an arithmetic shift.
inline int nearest_int(double x) {
    return static_cast<int>(std::llrint(2.0 * x + 0.5) >> 1);
}

} // namespace zevu
