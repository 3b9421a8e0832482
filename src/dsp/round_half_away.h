#pragma once

// The nearest integer to x, halves away from zero: what std::lround gives for |x| < 2^31, bit
// for bit, without the call. The 32-bit Windows runtime's lround switches the x87 control word
// twice a call, and the control-rate code rounds many times a block. Any thread; |x| < 2^31.
inline int round_half_away(double x) {
    const int whole = static_cast<int>(x); // towards zero
    const double rest = x - whole;         // exact: the fraction, with x's sign
    return whole + (rest >= 0.5) - (rest <= -0.5);
}
