#pragma once

#include "dsp/tap_unit.h"

#include <array>
#include <vector>

// The four-tap stereo pre-delay, which also carries the direct sound (tap 1 at time 0).
class StereoTapDelay : public zevu::NotifiedInterface {
public:
    static constexpr int TapCount = 4;
    // The rate the ring is sized for until the host sets one, so processing is always safe.
    static constexpr float DefaultRate = 44100.0f;

    // Ring length for a sample rate: four seconds of delay plus a control block, at least a
    // second, as a power of two.
    static int ring_length(float rate);
    static int max_delay(float rate);

    // Builds the taps' parameters and sizes the ring for the default rate.
    void initialise(zevu::PluginInternal& plugin);
    void reset_to_defaults();
    // Sizes the ring (reallocating only when its length changes) and clears it.
    void set_sample_rate(float rate);
    void control_update(int n);
    // Writes len input frames and leaves the tap sum in L and R (zeros when no tap sounds).
    void process(float* L, float* R, const float* inL, const float* inR, int len);
    // In place of process for len frames of silent input while the ring is silent throughout:
    // the write position and the control block move on.
    void skip(int len) {
        write_ = (write_ + len) & mask_;
        block_pos_ += len;
    }
    // After a control update replayed k frames into the block.
    void resume_at(int k) { block_pos_ = k; }
    // Frames of silent input that leave the whole ring silent.
    int ring_frames() const { return mask_ + 1; }
    void clear();
    // Audio thread; silences the ring and nothing else, so the taps keep their glides and LFOs.
    void clear_signal();
    void resync();

    TapUnit& tap(int i) { return taps_[static_cast<std::size_t>(i)]; }

    void notify(zevu::NotifierInterface*) override {}

private:
    std::array<TapUnit, TapCount> taps_;
    std::vector<float> ring_; // interleaved left, right
    int mask_ = 0;
    int max_delay_ = 0;
    int write_ = 0;
    int block_pos_ = 0;
};
