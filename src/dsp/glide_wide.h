#pragma once

#include <cstdint>

// A tap's mix and a delay line's gliding read eight samples at a time, for processors with
// wide vector units: the same arithmetic as the four-lane loops of TapUnit and DelayLine, lane
// for lane, so the bits are the same. Each call does the longest run of whole eight-sample
// groups of len where the processor has AVX2 and answers how many samples it did (0
// elsewhere). Audio thread; none allocates.

// Where a tap's mix goes and its gains.
struct TapMixTarget {
    float gain[4];      // LL, LR, RL, RR at the block position of frame 0 ...
    float increment[4]; // ... and their steps per frame (unused when steady)
    float k;            // the block position of frame 0
    float* left;
    float* right;
    bool first;  // write the sums, else add to them
    bool steady; // the gains do not ramp
};

// Frames read at ring position pos + j step (fixed point, index above 32 bits) from an
// interleaved ring of mask + 1 frames with a copy of its first after its last.
int tap_glide_wide(const TapMixTarget& m, const float* ring, unsigned mask, std::int64_t pos,
                   std::int64_t step, int len);

// Frames read one after another from src (interleaved; no wrap).
int tap_steady_wide(const TapMixTarget& m, const float* src, int len);

// A crossfade over the control block from the frames at old_src (with gains from) to those at
// new_src (with gains to), both interleaved with no wrap; k is frame 0's block position.
int tap_fade_wide(const float* old_src, const float* new_src, const float (&from)[4],
                  const float (&to)[4], float k, float* left, float* right, bool first, int len);

// A delay line's gliding read: out[j] interpolated at ring position pos + j step from a ring
// of mask + 1 samples with a copy of its first after its last.
int line_glide_wide(const float* ring, unsigned mask, std::int64_t pos, std::int64_t step,
                    float* out, int len);
