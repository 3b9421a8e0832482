/*
 * Runs one delay line of the feedback network on the control grid: control_update turns the time,
 * pan, feedback and level parameters into matrix settings and a target delay, then render_block
 * (or render_blocks for both lines at once) reads the whole block from the ring and passes it
 * through filter, distortion and shelf into stage_. The matrix writes the ring through
 * write_position and advance. A changed delay is glided, by an interpolated read whose position
 * moves across the block, or crossfaded, by rewriting the ring once around the new read point. The
 * ring is indexed with & mask_ and carries one guard sample past its end that copies its first.
 */
#include "dsp/delay_line.h"

#include "dsp/feedback_matrix.h"
#include "dsp/float4.h"
#include "dsp/glide_wide.h"
#include "dsp/gliding_read.h"
#include "dsp/round_half_away.h"
#include "dsp/silence_scan.h"
#include "dsp/stereo_tap_delay.h"
#include "dsp/take_flag.h"
#include "dsp/time_glide.h"
#include "framework/time_unit_converter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int LevelLevel = 6, PanLevel = 6, TimeLevel = 3, FdbkLevel = 3;
// DefaultTime is in the units the time parameter outputs, which delay_from_beats reads as beats.
constexpr double DefaultTime = 0.75, DefaultFdbk = 0.5, DefaultLevel = 1.0;

} // namespace

DelayLine::DelayLine() = default;
DelayLine::~DelayLine() = default;

void DelayLine::initialise(zevu::PluginInternal& plugin, int index, FeedbackMatrix* matrix) {
    index_ = index;
    matrix_ = matrix;
    converter_ = plugin.use_time_unit_converter();
    level_ = make_numbered_param<ParamDlyLvl>(DefaultLevel, LevelLevel, index);
    level_->listener = this;
    plugin.add_param(level_);
    pan_ = std::make_unique<zevu::FullLfoParam<PanModifier>>(
        plugin, make_numbered_param<ParamDlyPan>(0.0, PanLevel, index), this,
        zevu::lfo_automation_level(PanLevel));
    time_ = std::make_unique<zevu::FullLfoParam<TimeModifier>>(
        plugin, make_numbered_param<ParamDlyTime>(DefaultTime, TimeLevel, index, converter_), this,
        zevu::lfo_automation_level(TimeLevel), TimeGlideSeconds);
    fdbk_ = std::make_unique<zevu::FullLfoParam<FdbkModifier>>(
        plugin, make_numbered_param<ParamDlyFdbk>(DefaultFdbk, FdbkLevel, index), this,
        zevu::lfo_automation_level(FdbkLevel));
    filter_.initialise(plugin, index);
    distortion_.initialise(plugin, index);
    shelf_.initialise(plugin, index);
    // Sizes the ring and resets the line; it has to come after the LFO parameters are made, since
    // set_sample_rate calls into each of them.
    set_sample_rate(sample_rate_);
}

void DelayLine::reset_to_defaults(bool two_lines) {
    level_->change_value(DefaultLevel);
    pan_->use_main()->change_value(two_lines ? (index_ == 0 ? -1.0 : 1.0) : 0.0);
    time_->use_main()->change_value(DefaultTime);
    fdbk_->use_main()->change_value(DefaultFdbk);
    for (zevu::FullLfoParamBase* lfo : {use_pan(), use_time(), use_fdbk()})
        lfo->reset_to_defaults();
    filter_.reset_to_defaults();
    distortion_.reset_to_defaults();
    shelf_.reset_to_defaults();
    reset();
}

void DelayLine::set_sample_rate(float rate) {
    sample_rate_ = rate;
    max_delay_ = StereoTapDelay::max_delay(rate);
    const int p = StereoTapDelay::ring_length(rate);
    // One more than the ring: a copy of its first sample after its last.
    if (static_cast<int>(ring_.size()) != p + 1)
        ring_.assign(static_cast<std::size_t>(p) + 1, 0.0f);
    // Wrapping with & works only for a power-of-two length; e.g. 65536 frames give a mask of
    // 65535.
    mask_ = p - 1;
    for (zevu::FullLfoParamBase* lfo : {use_pan(), use_time(), use_fdbk()})
        lfo->set_sample_rate(rate);
    filter_.set_sample_rate(rate);
    distortion_.set_sample_rate(rate);
    shelf_.set_sample_rate(rate);
    // Restarts the LFOs and sets the delay for the new rate at once, with no glide.
    reset();
}

void DelayLine::notify(zevu::NotifierInterface*) {
    // control_update acts on this flag through take_flag: only then are the matrix settings pushed
    // and the target delay recomputed.
    dirty_.store(true, std::memory_order_release);
}

int DelayLine::delay_from_time() const {
    return delay_from_beats(time_->get_output());
}

int DelayLine::delay_from_beats(double beats) const {
    const double samples = converter_->seconds_from_beats(beats) * sample_rate_;
    // Out of range (or not a number) before rounding, which needs a 32-bit value.
    const int n = samples >= max_delay_ ? max_delay_
                  : samples >= MinDelay ? round_half_away(samples)
                                        : MinDelay;
    // Keeps MinDelay as the floor even when max_delay_ is below it.
    return std::max(n, MinDelay);
}

void DelayLine::push_to_matrix() {
    matrix_->set_level(index_, static_cast<float>(level_->get_value()));
    matrix_->set_pan(index_, static_cast<float>(pan_->get_output()));
    matrix_->set_feedback(index_, static_cast<float>(fdbk_->get_output()));
}

void DelayLine::control_update(int n) {
    // The last block's glide or crossfade has reached its target, so this block starts there; with
    // no change below, current equals target and the move is Steady.
    current_delay_ = target_delay_;
    pan_->control_update(n);
    time_->control_update(n);
    end_time_glide_if_too_far(
        *time_, [this](double beats) { return delay_from_beats(beats); }, MaxGlideSpeed);
    fdbk_->control_update(n);
    filter_.control_update(n);
    distortion_.control_update(n);
    shelf_.control_update(n);
    if (take_flag(dirty_)) {
        push_to_matrix();
        // Only a raised flag changes the target, so a delay change always starts at a block
        // boundary and spans one control block.
        target_delay_ = delay_from_time();
        if (target_delay_ != current_delay_) {
            jump_pending_ = true;
            fractional_delay_ = current_delay_;
            // E.g. 1000 to 1128 samples gives 0.5 per sample, a read speed of 0.5, which glides;
            // 1000 to 500 gives about -1.95, a speed of 2.95, beyond MaxGlideSpeed, so it
            // crossfades.
            delay_increment_ = static_cast<double>(target_delay_ - current_delay_) / ControlBlock;
        }
    }
}

void DelayLine::resync() {
    for (zevu::FullLfoParamBase* lfo : {use_pan(), use_time(), use_fdbk()})
        lfo->update_period();
    filter_.resync();
    distortion_.resync();
    // The next control_update then recomputes the target delay from the re-timed time LFO.
    dirty_.store(true, std::memory_order_release);
}

void DelayLine::clear_signal() {
    // Unlike reset, the write position, the delays and any pending crossfade are kept.
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    std::fill(std::begin(stage_), std::end(stage_), 0.0f);
    filter_.clear_signal();
    distortion_.clear_signal();
    shelf_.clear_signal();
}

void DelayLine::reset() {
    for (zevu::FullLfoParamBase* lfo : {use_pan(), use_time(), use_fdbk()})
        lfo->restart();
    push_to_matrix();
    // No glide: the delay jumps straight to the parameter's value, and clearing the flag drops
    // changes raised before the reset.
    target_delay_ = current_delay_ = delay_from_time();
    delay_increment_ = 0.0;
    fractional_delay_ = current_delay_;
    jump_pending_ = false;
    dirty_.store(false, std::memory_order_relaxed);
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    write_ = 0;
    filter_.clear();
    distortion_.clear();
    shelf_.clear();
}

// E.g. with 65536 frames, w = 65500 and a target delay of 300, the write side has 36 samples left
// and the read at 65200 has 336, so the piece is 36 long.
int DelayLine::max_piece(int at) const {
    const int size = mask_ + 1;
    const int w = (write_ + at) & mask_;
    int n = std::min(size - w, size - ((w - target_delay_) & mask_));
    if (current_delay_ != target_delay_) n = std::min(n, size - ((w - current_delay_) & mask_));
    return n;
}

void DelayLine::render_block() {
    read_block();
    filter_.process_in_place(stage_, ControlBlock);
    distort_block();
    shelf_.process(stage_, ControlBlock);
}

void DelayLine::render_blocks(DelayLine& a, DelayLine& b) {
    a.read_block();
    b.read_block();
    FilterStage::process_pair(a.filter_, a.stage_, b.filter_, b.stage_, ControlBlock);
    a.distort_block();
    b.distort_block();
    ShelfStage::process_pair(a.shelf_, a.stage_, b.shelf_, b.stage_, ControlBlock);
}

void DelayLine::read_block() {
    piece_count_ = 0;
    for (int at = 0; at < ControlBlock;) {
        // Within a piece neither the write nor the read positions pass the ring's end, so the
        // Steady and Crossfade copies run straight.
        const int len = std::min(ControlBlock - at, max_piece(at));
        read_piece(at, len);
        at += len;
        // piece_ends_ holds at most four ends; distort_block reuses them so the level match sees
        // the same pieces.
        piece_ends_[piece_count_++] = at;
    }
}

void DelayLine::distort_block() {
    // The level match works per piece, and the pieces fall where the rings wrap: the same
    // places whatever the host's blocks.
    for (int k = 0, start = 0; k < piece_count_; ++k) {
        distortion_.process(stage_ + start, piece_ends_[k] - start);
        start = piece_ends_[k];
    }
}

DelayMove DelayLine::take_move() {
    const DelayMove move = delay_move(current_delay_, target_delay_, MaxGlideSpeed);
    // The rewrite happens once per delay change, on the first piece; later pieces read the
    // rewritten ring at the target delay.
    if (move == DelayMove::Crossfade && jump_pending_) {
        jump_crossfade();
        jump_pending_ = false;
    }
    return move;
}

void DelayLine::skip_block() {
    // A glide's position is set afresh with the next delay change, so only a crossfade's
    // pending rewrite is state to keep.
    (void)take_move();
    filter_.skip(ControlBlock);
    distortion_.skip_silence(ControlBlock);
}

float DelayLine::return_peak() const {
    return peak_magnitude(stage_, ControlBlock);
}

void DelayLine::read_piece(int at, int len) {
    float* out = stage_ + at;
    const int w = (write_ + at) & mask_;
    switch (take_move()) {
    case DelayMove::Steady:
        // A straight copy from target_delay_ samples behind the write position, kept inside the
        // ring by max_piece.
        std::copy_n(ring_.data() + ((w - target_delay_) & mask_), len, out);
        break;
    case DelayMove::Glide: {
        // An interpolated read that moves at speed: a brief pitch change.
        const GlidingRead glide(w, fractional_delay_, mask_, 1.0 - delay_increment_);
        const float* ring = ring_.data();
        // Eight at a time where the processor has the wide unit, then four at a time: the same
        // arithmetic as one sample, in lanes. Each lane's two samples are one load, the ring's
        // first sample following its last.
        int j = line_glide_wide(ring, static_cast<unsigned>(mask_), glide.fixed_at(0),
                                glide.fixed_step(), out, len);
        using Float2 = float __attribute__((vector_size(8)));
        // Loads ring[i] and ring[i+1] together; at i = mask_ the second is the guard sample at
        // ring_[mask_ + 1].
        auto pair = [&](unsigned i) {
            Float2 v;
            __builtin_memcpy(&v, ring + i, sizeof v);
            return v;
        };
        for (GlidingRead::Lanes q = glide.lanes(j); j + 4 <= len; j += 4, q.next()) {
            const UInt4 i = q.indices();
            const Float4 p01 = __builtin_shufflevector(pair(i[0]), pair(i[1]), 0, 1, 2, 3);
            const Float4 p23 = __builtin_shufflevector(pair(i[2]), pair(i[3]), 0, 1, 2, 3);
            // a gathers each lane's first sample and b its second, for linear interpolation by the
            // lane's weight.
            const Float4 a = __builtin_shufflevector(p01, p23, 0, 2, 4, 6);
            const Float4 b = __builtin_shufflevector(p01, p23, 1, 3, 5, 7);
            store4(out + j, a + q.weight() * (b - a));
        }
        for (; j < len; ++j)
            out[j] = glide.sample(ring, j);
        // The next piece continues the same glide; after the whole block the fractional delay has
        // reached target_delay_.
        fractional_delay_ += len * delay_increment_;
        break;
    }
    case DelayMove::Crossfade:
        // After jump_crossfade the ring at the target read point already holds the fade from the
        // old stream, so a plain copy plays the crossfade.
        std::copy_n(ring_.data() + ((w - target_delay_) & mask_), len, out);
        break;
    }
}

void DelayLine::jump_crossfade() {
    // Rewrites the ring around the new read point so that reading on from it starts with what
    // the old read point would have given and fades into the new stream over the control block
    // that reads it. The order makes every old sample be read before it is overwritten where
    // the regions overlap.
    float* r = ring_.data();
    const int m = mask_;
    // n and o are the read points of the new and old delays at the block's start.
    const int n = (write_ - target_delay_) & m, o = (write_ - current_delay_) & m;
    auto at = [&](int base, int j) -> float& { return r[(base + j) & m]; };
    constexpr int Fade = ControlBlock;
    constexpr float step = 1.0f / Fade;
    if (target_delay_ > current_delay_) {
        for (int k = 0; k < Fade; ++k) {
            const float w = static_cast<float>(k) * step;
            // Samples just before n lean further toward the old stream the nearer they are to n,
            // so the ring leading into n has no step either.
            at(n, -Fade + k) = w * at(o, -Fade + k) + (1.0f - w) * at(n, -Fade + k);
            at(n, k) = (1.0f - w) * at(o, k) + w * at(n, k);
        }
    } else {
        for (int k = 0; k < Fade; ++k) {
            const float w = static_cast<float>(k) * step;
            // Shorter delay: n lies after o, so both regions are walked downwards to keep each old
            // sample read before it is overwritten.
            at(n, Fade - k) = w * at(o, Fade - k) + (1.0f - w) * at(n, Fade - k);
            at(n, -k) = (1.0f - w) * at(o, -k) + w * at(n, -k);
        }
    }
    // Refreshes the guard copy, since the rewrite may have changed ring_[0].
    r[m + 1] = r[0];
}
