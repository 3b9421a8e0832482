#pragma once

// Plain sample loops eight lanes at a time, for processors with wide vector units: each does
// what its four-lane loop does, lane for lane, so the bits are the same. Each does the longest
// run of whole eight-sample groups of n where the processor has AVX2 and answers how many
// samples it did (0 elsewhere). Audio thread; none allocates.

// Interleaves l and r into dst (left, right, left, ...), non-finite samples as silence.
int interleave_finite_wide(const float* l, const float* r, float* dst, int n);

// Adds x[i]^2 w[i] (squares below 1e-15 in magnitude counting as 0) into running sum i % 8.
int weighted_squares_wide(const float* x, const float* w, int n, float (&sums)[8]);

// ORs, for each sample, its exponent plus one in the exponent's lowest place into bad: the
// sign bit of bad ends up set when a sample was infinite or NaN.
int nonfinite_scan_wide(const float* x, int n, unsigned& bad);

// x[i] *= start + i step: a gain ramp from sample 0.
int gain_ramp_wide(float* x, int n, float start, float step);

// Frames from 0 on, in whole groups of 32, where both channels hold nothing but zeros of either
// sign; stops at the first group with anything else (the caller looks into it).
int silent_groups_wide(const float* l, const float* r, int n);
