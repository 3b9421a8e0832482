#pragma once

#include <cstdint>

// Gliding reads eight samples at a time, for processors with wide vector units: the same
// arithmetic as the four-lane loops of TapUnit and DelayLine, lane for lane, so the bits are
// the same.

// A gliding tap's mix.
struct TapGlideMix {
    const float* ring;  // interleaved frames, a copy of the first after the last
    unsigned mask;      // frames in the ring, less one
    std::int64_t pos;   // fixed-point ring position of frame 0 (index above 32 bits)
    std::int64_t step;  // and its step per frame
    float gain[4];      // LL, LR, RL, RR at the block position of frame 0 ...
    float increment[4]; // ... and their steps per frame (unused when steady)
    float k;            // the block position of frame 0
    float* left;
    float* right;
    bool first;  // write the sums, else add to them
    bool steady; // the gains do not ramp
};

// Audio thread, never allocates: mixes the longest run of whole eight-frame groups of len
// where the processor has AVX2; answers how many frames it did (0 elsewhere).
int tap_glide_wide(const TapGlideMix& m, int len);

// Audio thread, never allocates: a delay line's gliding read, out[j] interpolated at ring
// position pos + j step (fixed point, index above 32 bits) from a ring of mask + 1 samples
// with a copy of its first after its last; the longest run of whole eight-sample groups of len
// where the processor has AVX2. Answers how many samples it did (0 elsewhere).
int line_glide_wide(const float* ring, unsigned mask, std::int64_t pos, std::int64_t step,
                    float* out, int len);
