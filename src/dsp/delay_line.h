#pragma once

#include "dsp/control_block.h"
#include "dsp/delay_move.h"
#include "dsp/distortion_stage.h"
#include "dsp/filter_stage.h"
#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/network_params.h"
#include "dsp/shelf_stage.h"

#include <atomic>
#include <memory>
#include <vector>

class FeedbackMatrix;
class TimeUnitConverter;

// One feedback delay line: its ring, its read with gliding or crossfaded delay changes, and the
// return path filter, distortion and shelf. The FeedbackMatrix writes its input.
class DelayLine : public zevu::NotifiedInterface, public zevu::NotifierInterface {
public:
    using PanModifier = LfoPanModifier;
    struct TimeLimits {
        static constexpr double lo = 0.0078125, hi = 4.0;
    };
    using TimeModifier = LfoScaleModifier<TimeLimits>;
    using FdbkModifier = LfoOffsetModifier<UnitLimits>;
    // A block's return is read whole at its start, so every read lies at least a block back.
    static constexpr int MinDelay = ControlBlock;
    static constexpr double MaxGlideSpeed = 2.0;

    DelayLine();
    ~DelayLine() override;

    // Registers level; pan, time and feedback with their LFO parameters; then the stages'.
    void initialise(zevu::PluginInternal& plugin, int index, FeedbackMatrix* matrix);
    void reset_to_defaults(bool two_lines);
    void set_sample_rate(float rate);
    void control_update(int n);
    // Re-times every LFO of the line and its stages; the delay follows at the control update.
    void resync();
    // Everything back to silence at the current settings, with no glide.
    void reset();
    // Audio thread, between control blocks; silences the ring and the stages' memories but
    // keeps every LFO, glide and setting, as if the line had been fed silence for long.
    void clear_signal();

    // Computes the whole control block's return (filter, distortion, shelf) at its start. Every
    // read lies at least a block back (MinDelay), so it is all written already; working on the
    // block rather than on the host's pieces keeps the sound independent of the host's block
    // size. Internal pieces are cut only where a ring wraps.
    void render_block();
    // Both lines' blocks at once: their recursive filters and shelves run interleaved.
    static void render_blocks(DelayLine& a, DelayLine& b);
    // Instead of render_block while the effect idles (the ring and every stage have died
    // away): leaves the line's glides, fades and level match where a block of silence would,
    // and the returns as they are.
    void skip_block();
    // The largest magnitude among the current block's returns.
    float return_peak() const;
    // The return of the current control block, ControlBlock samples.
    const float* returns() const { return stage_; }
    // Samples that can be written from the write position before the ring wraps.
    int write_room() const { return mask_ + 1 - write_; }
    int ring_frames() const { return mask_ + 1; }
    float* write_position() { return ring_.data() + write_; }
    // After the matrix wrote len samples (up to the ring's end at most).
    void advance(int len) {
        if (write_ == 0) ring_[static_cast<std::size_t>(mask_) + 1] = ring_[0];
        write_ = (write_ + len) & mask_;
    }

    int target_delay() const { return target_delay_; }
    int current_delay() const { return current_delay_; }

    ParamDlyLvl* use_level() const { return level_.get(); }
    zevu::FullLfoParamBase* use_pan() const { return pan_.get(); }
    zevu::FullLfoParamBase* use_time() const { return time_.get(); }
    zevu::FullLfoParamBase* use_fdbk() const { return fdbk_.get(); }
    FilterStage& filter() { return filter_; }
    bool filter_settled() const { return filter_.settled(); }
    DistortionStage& distortion() { return distortion_; }
    ShelfStage& shelf() { return shelf_; }

    void notify(zevu::NotifierInterface* source) override;
    // What a parameter change raises for the next control update (the idle state watches it).
    std::atomic<bool>& change_flag() { return dirty_; }

private:
    void push_to_matrix();
    int delay_from_time() const;
    int delay_from_beats(double beats) const;
    void jump_crossfade();
    // The longest piece at offset `at` into the block that wraps no ring.
    int max_piece(int at) const;
    // The delayed samples of the block into the stage buffer, piece by piece.
    void read_block();
    void read_piece(int at, int len);
    // The delay change of the current block; a crossfade takes its ring rewrite on the first call.
    DelayMove take_move();
    void distort_block();

    int index_ = 0;
    FeedbackMatrix* matrix_ = nullptr;
    const TimeUnitConverter* converter_ = nullptr;
    float stage_[ControlBlock] = {};
    FilterStage filter_;
    DistortionStage distortion_;
    ShelfStage shelf_;
    std::shared_ptr<ParamDlyLvl> level_;
    std::unique_ptr<zevu::FullLfoParam<PanModifier>> pan_;
    std::unique_ptr<zevu::FullLfoParam<TimeModifier>> time_;
    std::unique_ptr<zevu::FullLfoParam<FdbkModifier>> fdbk_;

    std::vector<float> ring_;
    int mask_ = 0;
    int write_ = 0;
    float sample_rate_ = 44100.0f;
    int max_delay_ = 176400;
    int target_delay_ = MinDelay, current_delay_ = MinDelay;
    double delay_increment_ = 0.0;
    double fractional_delay_ = 0.0;
    bool jump_pending_ = false;
    // Where the block's pieces end (a ring wraps inside a block at most three times).
    int piece_ends_[4] = {};
    int piece_count_ = 0;
    std::atomic<bool> dirty_{false};
};
