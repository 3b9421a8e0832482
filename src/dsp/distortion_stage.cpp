/*
 * Shapes a delay line's return with a saturator, a folder or a type-weighted blend of both, then
 * scales it so its RMS follows the input's, capped at RmsCeiling. control_update moves the current
 * type, level, drive and fold into their prev_ copies and reads new values only when a parameter
 * raised the flag; recompute derives drive, fold and the compensating gains and starts a one-block
 * gain crossfade when type or level changed. process runs once per piece, picks the shape variant
 * for the active shapers, then sets the output gain from the two RMS followers and ramps to it
 * across the piece.
 */
#include "dsp/distortion_stage.h"

#include "dsp/control_block.h"
#include "dsp/shaper_kernel.h"
#include "dsp/take_flag.h"
#include "dsp/waveshapers.h"
#include "dsp/wide_loops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int TypeLevel = 8, LevelLevel = 8;
// 16 table units per full turn, so this converts radians to table units.
constexpr float SineUnitsPerRadian = static_cast<float>(16.0 / (2.0 * std::numbers::pi));

} // namespace

DistortionStage::DistortionStage() {
    // The shapers' tables are built with the first stage, never in the audio path.
    (void)waveshapers::saturator_table();
    (void)waveshapers::fold_table();
}

DistortionStage::~DistortionStage() = default;

void DistortionStage::initialise(zevu::PluginInternal& plugin, int line_index) {
    type_param_ = make_numbered_param<ParamDlyDistType>(0.0, TypeLevel, line_index);
    type_param_->listener = this;
    plugin.add_param(type_param_);
    level_lfo_ = std::make_unique<zevu::FullLfoParam<LvlModifier>>(
        plugin, make_numbered_param<ParamDlyDistLvl>(0.0, LevelLevel, line_index), this,
        zevu::lfo_automation_level(LevelLevel));
    // Reads the type and level and settles every prev_ value on them, so no crossfade follows.
    clear();
}

void DistortionStage::reset_to_defaults() {
    type_param_->change_value(0.0);
    level_lfo_->use_main()->change_value(0.0);
    level_lfo_->reset_to_defaults();
    clear();
}

void DistortionStage::set_sample_rate(float rate) {
    level_lfo_->set_sample_rate(rate);
    in_rms_.set_sample_rate(rate);
    out_rms_.set_sample_rate(rate);
}

void DistortionStage::notify(zevu::NotifierInterface*) {
    dirty_.store(true, std::memory_order_release);
}

void DistortionStage::control_update(int n) {
    // Last block's values become prev_ so this block can crossfade from them; without a flag, prev
    // equals current and nothing fades.
    prev_type_ = type_;
    prev_level_ = level_;
    prev_drive_ = drive_;
    prev_fold_ = fold_;
    level_lfo_->control_update(n);
    if (take_flag(dirty_)) {
        type_ = static_cast<float>(type_param_->get_value());
        level_ = static_cast<float>(level_lfo_->get_output());
        recompute(false);
    }
}

void DistortionStage::recompute(bool force) {
    // 0.25 at level 0, 4 at level 0.5 and 64 at level 1.
    drive_ = std::exp2(8.0f * level_ - 2.0f);
    // From 0.25 radians at level 0 to 4.25 at level 1, scaled to table units.
    fold_ = (4.0f * level_ + 0.25f) * SineUnitsPerRadian;
    // Drive and fold are always rederived, but the gains and the crossfade restart only when type
    // or level changed, or on force.
    if (!force && type_ == prev_type_ && level_ == prev_level_) return;
    prev_sat_gain_ = sat_gain_;
    prev_fold_gain_ = fold_gain_;
    // Gains that keep small signals at unity through either shaper.
    sat_gain_ = (1.0f - type_) * std::max(1.0f / drive_, 1.0f);
    fold_gain_ = type_ * std::max(1.0f / (4.0f * level_ + 0.25f), 1.0f);
    xfade_pos_ = 0;
    // Per-position steps for the crossfade, which starts at position 0 of the next block.
    new_sat_step_ = sat_gain_ / ControlBlock;
    new_fold_step_ = fold_gain_ / ControlBlock;
    old_sat_step_ = prev_sat_gain_ / ControlBlock;
    old_fold_step_ = prev_fold_gain_ / ControlBlock;
}

void DistortionStage::clear_signal() {
    in_rms_.clear();
    out_rms_.clear();
    // The next process then starts its gain ramp from unity.
    out_gain_ = prev_out_gain_ = 1.0f;
}

void DistortionStage::clear() {
    in_rms_.clear();
    out_rms_.clear();
    level_lfo_->restart();
    type_ = static_cast<float>(type_param_->get_value());
    level_ = static_cast<float>(level_lfo_->get_output());
    out_gain_ = 1.0f;
    recompute(true);
    prev_type_ = type_;
    prev_level_ = level_;
    prev_drive_ = drive_;
    prev_fold_ = fold_;
    prev_sat_gain_ = sat_gain_;
    prev_fold_gain_ = fold_gain_;
    prev_out_gain_ = out_gain_;
    dirty_.store(false, std::memory_order_relaxed);
}

template <bool Sat, bool Fold, bool Crossfade> void DistortionStage::shape(float* buf, int len) {
    const ShaperSettings s{&waveshapers::saturator_table(),
                           &waveshapers::fold_table(),
                           drive_,
                           prev_drive_,
                           fold_,
                           prev_fold_,
                           sat_gain_,
                           fold_gain_,
                           prev_sat_gain_,
                           prev_fold_gain_,
                           new_sat_step_,
                           old_sat_step_,
                           new_fold_step_,
                           old_fold_step_};
    // The crossfade gains come from the position in the block, not from a running sum, so
    // every width gives the same bits.
    const float start = static_cast<float>(xfade_pos_);
    // shape_wide handles what it can in wide lanes and returns where it stopped; the four-lane and
    // scalar loops finish the rest.
    int i = shape_wide(Sat, Fold, Crossfade, s, buf, len, start);
    for (; i + 4 <= len; i += 4) {
        const Float4 t = splat4(start + static_cast<float>(i)) + Float4{0.0f, 1.0f, 2.0f, 3.0f};
        store4(buf + i, shape_lanes<Sat, Fold, Crossfade>(s, load4(buf + i), t));
    }
    for (; i < len; ++i)
        buf[i] = shape_lanes<Sat, Fold, Crossfade>(s, buf[i], start + static_cast<float>(i));
    // The pieces of one block share the crossfade, so its position runs on across them.
    if constexpr (Crossfade) xfade_pos_ += len;
}

void DistortionStage::process(float* buf, int len) {
    // The gain ramps from the previous piece's value to the one set below.
    prev_out_gain_ = out_gain_;
    const float r_in = in_rms_.process(buf, len);
    float r_out = r_in;
    if (level_ == 0.0f && prev_level_ == 0.0f) {
        // Unshaped, r_out equals r_in and the gain is min(r_in, 0.75) / r_in: 0.5 for an RMS of
        // 1.5, 1 at or below 0.75.
        out_rms_.follow(in_rms_);
    } else {
        const bool same_type = type_ == prev_type_;
        const bool sat_only = same_type && type_ == 0.0f;
        const bool fold_only = same_type && type_ == 1.0f;
        // A level change fades the old gains out and the new ones in; a type change alone takes
        // the two-shaper variant without the fade.
        const bool crossfade = level_ != prev_level_;
        if (sat_only)
            crossfade ? shape<true, false, true>(buf, len) : shape<true, false, false>(buf, len);
        else if (fold_only)
            crossfade ? shape<false, true, true>(buf, len) : shape<false, true, false>(buf, len);
        else
            crossfade ? shape<true, true, true>(buf, len) : shape<true, true, false>(buf, len);
        r_out = out_rms_.process(buf, len);
    }
    // A near-silent output gets gain 0 rather than a huge quotient.
    out_gain_ = std::fabs(r_out) < 1e-09f ? 0.0f : std::min(r_in, RmsCeiling) / r_out;
    apply_output_gain(buf, len);
}

void DistortionStage::skip_silence(int len) {
    if (level_ != prev_level_) xfade_pos_ += len; // the crossfade runs on
    in_rms_.clear();
    out_rms_.clear();
    prev_out_gain_ = out_gain_ = 0.0f;
}

void DistortionStage::apply_output_gain(float* buf, int len) {
    const float g = out_gain_, pg = prev_out_gain_;
    // A jump to or from zero is taken at once, not ramped; gain 0 zeroes the piece and gain 1
    // leaves it alone.
    if (g == pg || g == 0.0f || pg == 0.0f) {
        if (g == 1.0f) return;
        if (g == 0.0f) {
            std::fill(buf, buf + len, 0.0f);
            return;
        }
        for (int i = 0; i < len; ++i)
            buf[i] *= g;
        return;
    }
    // Linear from pg, reaching g one sample past the piece's end; e.g. 1 to 0.5 over 256 samples
    // steps by about -0.00195.
    const float step = (g - pg) / static_cast<float>(len);
    int i = gain_ramp_wide(buf, len, pg, step);
    // Positions are small whole numbers: stepping them by four is exact.
    for (Float4 t = splat4(static_cast<float>(i)) + Float4{0.0f, 1.0f, 2.0f, 3.0f}; i + 4 <= len;
         i += 4, t += 4.0f)
        store4(buf + i, load4(buf + i) * (pg + t * step));
    for (; i < len; ++i)
        buf[i] *= pg + static_cast<float>(i) * step;
}
