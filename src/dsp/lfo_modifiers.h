#pragma once

#include <algorithm>
#include <cmath>

// How an LFO output w (-1..1) at depth d (0..1) bends the glided main value b. The owners name
// their modifiers as instances of these four shapes with their own limits, given as a type with
// `lo` and `hi` (every compiler we build with takes those, not all take floating-point template
// arguments).

struct UnitLimits {
    static constexpr double lo = 0.0, hi = 1.0;
};

// Feedback, feedback separation, distortion level: a swing of up to +-0.5.
template <class Limits> struct LfoOffsetModifier {
    static double apply(double b, double d, double w) {
        return std::clamp(b + 0.5 * d * w, Limits::lo, Limits::hi);
    }
};

// Pans: the swing uses the room left between the base and the nearer side.
struct LfoPanModifier {
    static double apply(double b, double d, double w) {
        return std::clamp(b + (1.0 - std::fabs(b)) * d * w, -1.0, 1.0);
    }
};

// Times and tap levels: up to +-100 % of the base.
template <class Limits> struct LfoScaleModifier {
    static double apply(double b, double d, double w) {
        return std::clamp(b * (1.0 + d * w), Limits::lo, Limits::hi);
    }
};

// Cutoff, resonance, Q: up to two octaves either way.
template <class Limits> struct LfoOctaveModifier {
    static double apply(double b, double d, double w) {
        return std::clamp(b * std::exp2(2.0 * d * w), Limits::lo, Limits::hi);
    }
};
