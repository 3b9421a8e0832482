#pragma once

#include <cstdint>

// A gliding tap's mix, eight frames at a time, for processors with wide vector units: the
// same arithmetic as the four-lane loop of TapUnit, lane for lane, so the bits are the same.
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
