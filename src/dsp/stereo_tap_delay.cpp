/*
 * Keeps a power-of-two ring of interleaved stereo frames; each block's input is written into it
 * before the four taps read from it into L and R. set_sample_rate sizes the ring and must run
 * before process, and initialise calls it with DefaultRate. write_ wraps by mask_, and block_pos_
 * counts frames since the last control update, which resets it.
 */
#include "dsp/stereo_tap_delay.h"

#include "dsp/control_block.h"
#include "dsp/finite_guard.h"
#include "dsp/float4.h"
#include "dsp/wide_loops.h"

#include <algorithm>
#include <cmath>

int StereoTapDelay::max_delay(float rate) {
    return static_cast<int>(std::ceil(4.0 * rate));
}

int StereoTapDelay::ring_length(float rate) {
    // At 44100, with a control block under 85744 frames, need lies between 176400 and 262144, so p
    // is 262144.
    const int need = std::max(max_delay(rate) + ControlBlock, 44100);
    int p = 1;
    while (p < need)
        p <<= 1;
    return p;
}

void StereoTapDelay::initialise(zevu::PluginInternal& plugin) {
    for (int i = 0; i < TapCount; ++i) {
        taps_[static_cast<std::size_t>(i)].initialise(plugin, i);
        taps_[static_cast<std::size_t>(i)].listener = this;
    }
    set_sample_rate(DefaultRate);
}

void StereoTapDelay::reset_to_defaults() {
    for (TapUnit& t : taps_)
        t.reset_to_defaults();
}

void StereoTapDelay::set_sample_rate(float rate) {
    const int p = ring_length(rate);
    // One frame more than the ring: a copy of its first frame, so that any frame and the one
    // after it are four consecutive samples.
    if (static_cast<int>(ring_.size()) != 2 * p + 2)
        ring_.assign(static_cast<std::size_t>(2 * p + 2), 0.0f);
    mask_ = p - 1;
    max_delay_ = max_delay(rate);
    for (TapUnit& t : taps_)
        t.set_sample_rate(rate, max_delay_);
    clear();
}

void StereoTapDelay::clear() {
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    write_ = 0;
    block_pos_ = 0;
    for (TapUnit& t : taps_)
        t.reset();
}

void StereoTapDelay::clear_signal() {
    std::fill(ring_.begin(), ring_.end(), 0.0f);
}

void StereoTapDelay::resync() {
    for (TapUnit& t : taps_)
        t.resync();
}

void StereoTapDelay::control_update(int n) {
    block_pos_ = 0;
    for (TapUnit& t : taps_)
        t.control_update(n);
}

void StereoTapDelay::process(float* L, float* R, const float* inL, const float* inR, int len) {
    float* ring = ring_.data();
    // Two linear runs at most, interleaved four frames at a time.
    for (int at = 0; at < len;) {
        // n stops at the ring's end: with 8 frames, write_ + at at 6 and len 5, the first pass
        // writes 2 frames and the second writes 3 from frame 0.
        const int start = (write_ + at) & mask_;
        const int n = std::min(len - at, mask_ + 1 - start);
        float* dst = ring + 2 * start;
        const float* l = inL + at;
        const float* r = inR + at;
        int j = interleave_finite_wide(l, r, dst, n);
        for (; j + 4 <= n; j += 4) {
            const Float4 a = finite_or_zero(load4(l + j)), b = finite_or_zero(load4(r + j));
            store4(dst + 2 * j, __builtin_shufflevector(a, b, 0, 4, 1, 5));
            store4(dst + 2 * j + 4, __builtin_shufflevector(a, b, 2, 6, 3, 7));
        }
        for (; j < n; ++j) {
            dst[2 * j] = finite_or_zero(l[j]);
            dst[2 * j + 1] = finite_or_zero(r[j]);
        }
        at += n;
    }
    // The copy frame is refreshed after the writes, since frame 0 may just have changed.
    ring[2 * (mask_ + 1)] = ring[0];
    ring[2 * (mask_ + 1) + 1] = ring[1];
    bool any = false;
    // Each tap is told whether no tap before it has returned true; when none has, L and R are
    // filled with zeros.
    for (TapUnit& t : taps_)
        if (t.process(ring, mask_, write_, block_pos_, len, L, R, !any)) any = true;
    if (!any) {
        std::fill(L, L + len, 0.0f);
        std::fill(R, R + len, 0.0f);
    }
    write_ = (write_ + len) & mask_;
    block_pos_ += len;
}
