#include "dsp/tap_unit.h"

#include "dsp/control_block.h"
#include "dsp/delay_move.h"
#include "dsp/float4.h"
#include "dsp/glide_wide.h"
#include "dsp/gliding_read.h"
#include "dsp/round_half_away.h"
#include "dsp/take_flag.h"
#include "dsp/time_glide.h"
#include "framework/time_unit_converter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

constexpr int TimeLevel = 5, LevelLevel = 5, PanLevel = 7;

} // namespace

TapUnit::TapUnit() = default;
TapUnit::~TapUnit() = default;

void TapUnit::initialise(zevu::PluginInternal& plugin, int index) {
    index_ = index;
    converter_ = plugin.use_time_unit_converter();
    const double level = index == 0 ? 1.0 : 0.0;
    time_ = std::make_unique<zevu::FullLfoParam<TimeModifier>>(
        plugin, make_numbered_param<ParamTapTime>(0.0, TimeLevel, index, converter_), this,
        zevu::lfo_automation_level(TimeLevel), TimeGlideSeconds);
    level_lfo_ = std::make_unique<zevu::FullLfoParam<LvlModifier>>(
        plugin, make_numbered_param<ParamTapLvl>(level, LevelLevel, index), this,
        zevu::lfo_automation_level(LevelLevel));
    pan_lfo_ = std::make_unique<zevu::FullLfoParam<PanModifier>>(
        plugin, make_numbered_param<ParamTapPan>(0.0, PanLevel, index), this,
        zevu::lfo_automation_level(PanLevel));
    reset();
}

void TapUnit::reset_to_defaults() {
    time_->use_main()->change_value(0.0);
    level_lfo_->use_main()->change_value(index_ == 0 ? 1.0 : 0.0);
    pan_lfo_->use_main()->change_value(0.0);
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()})
        lfo->reset_to_defaults();
    reset();
}

void TapUnit::set_sample_rate(float rate, int max_delay) {
    sample_rate_ = rate;
    max_delay_ = max_delay;
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()})
        lfo->set_sample_rate(rate);
    reset();
}

void TapUnit::notify(zevu::NotifierInterface*) {
    dirty_.store(true, std::memory_order_release);
}

void TapUnit::resync() {
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()})
        lfo->update_period();
    dirty_.store(true, std::memory_order_release);
}

void TapUnit::reset() {
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()})
        lfo->restart();
    dirty_.store(false, std::memory_order_relaxed);
    compute_targets();
    prev_delay_ = target_delay_;
    current_delay_ = target_delay_;
    delay_increment_ = 0.0;
    prev_level_ = level_;
    prev_pan_ = pan_;
    std::copy(target_, target_ + 4, current_);
    std::fill(increment_, increment_ + 4, 0.0f);
}

int TapUnit::delay_from_beats(double beats) const {
    const double samples = converter_->seconds_from_beats(beats) * sample_rate_;
    // Out of range (or not a number) before rounding, which needs a 32-bit value.
    if (!(samples > 0.0)) return 0;
    if (samples >= max_delay_) return max_delay_;
    return round_half_away(samples);
}

void TapUnit::compute_targets() {
    target_delay_ = delay_from_beats(time_->get_output());
    level_ = static_cast<float>(level_lfo_->get_output());
    pan_ = static_cast<float>(pan_lfo_->get_output());
    // Both channels stay at full level in the middle; towards one side the other input is
    // moved over, so a hard-panned tap carries both inputs on one side.
    target_[0] = level_ * std::min(1.0f - pan_, 1.0f);
    target_[1] = level_ * std::max(pan_, 0.0f);
    target_[2] = level_ * std::max(-pan_, 0.0f);
    target_[3] = level_ * std::min(1.0f + pan_, 1.0f);
}

void TapUnit::control_update(int n) {
    prev_delay_ = target_delay_;
    prev_level_ = level_;
    prev_pan_ = pan_;
    std::copy(target_, target_ + 4, current_);
    time_->control_update(n);
    end_time_glide_if_too_far(
        *time_, [this](double beats) { return delay_from_beats(beats); }, MaxGlideSpeed);
    level_lfo_->control_update(n);
    pan_lfo_->control_update(n);
    if (take_flag(dirty_)) compute_targets();
    if (level_ != prev_level_ || pan_ != prev_pan_)
        for (int g = 0; g < 4; ++g)
            increment_[g] = (target_[g] - current_[g]) / ControlBlock;
    else
        std::fill(increment_, increment_ + 4, 0.0f);
    if (target_delay_ != prev_delay_) {
        current_delay_ = prev_delay_;
        delay_increment_ = static_cast<double>(target_delay_ - prev_delay_) / ControlBlock;
    } else {
        delay_increment_ = 0.0;
    }
}

namespace {

// Frames of the interleaved ring, four at a time: left and right of frames i..i+3.
inline void load_frames4(const float* ring, int i, Float4& l, Float4& r) {
    const Float4 a = load4(ring + 2 * i), b = load4(ring + 2 * i + 4);
    l = __builtin_shufflevector(a, b, 0, 2, 4, 6);
    r = __builtin_shufflevector(a, b, 1, 3, 5, 7);
}

} // namespace

template <bool First, bool Steady, class Read, class Read4>
void TapUnit::mix(Read read, Read4 read4, int k, int len, float* L, float* R) {
    constexpr bool steady = Steady;
    const float ll = current_[0], lr = current_[1], rl = current_[2], rr = current_[3];
    const float dll = steady ? 0.0f : increment_[0], dlr = steady ? 0.0f : increment_[1];
    const float drl = steady ? 0.0f : increment_[2], drr = steady ? 0.0f : increment_[3];
    // One body for one frame and for four: gains ramp with the position in the control block.
    auto emit = [&](auto inL, auto inR, auto t, float* outL, float* outR) {
        // Steady gains need no ramp: ll + 0 * t is ll to the bit.
        const auto l = Steady ? ll * inL + rl * inR : (ll + dll * t) * inL + (rl + drl * t) * inR;
        const auto r = Steady ? lr * inL + rr * inR : (lr + dlr * t) * inL + (rr + drr * t) * inR;
        if constexpr (std::is_same_v<decltype(l), const Float4>) {
            store4(outL, First ? l : load4(outL) + l);
            store4(outR, First ? r : load4(outR) + r);
        } else {
            *outL = First ? l : *outL + l;
            *outR = First ? r : *outR + r;
        }
    };
    int j = 0;
    // Positions in the block are small whole numbers: stepping them by four is exact.
    Float4 t = splat4(static_cast<float>(k)) + Float4{0.0f, 1.0f, 2.0f, 3.0f};
    for (; j + 4 <= len; j += 4, t += 4.0f) {
        Float4 inL, inR;
        read4(j, inL, inR);
        emit(inL, inR, t, L + j, R + j);
    }
    for (; j < len; ++j) {
        float inL, inR;
        read(j, inL, inR);
        emit(inL, inR, static_cast<float>(k + j), L + j, R + j);
    }
}

bool TapUnit::process(const float* ring, int mask, int wi, int k, int len, float* L, float* R,
                      bool first) {
    const bool steady = level_ == prev_level_ && pan_ == prev_pan_;
    if (level_ == 0.0f && steady) return false;

    // Whole groups of eight frames go to the wide unit where the processor has one; the rest
    // to the loops here.
    auto wide_target = [&](int at) {
        return TapMixTarget{{current_[0], current_[1], current_[2], current_[3]},
                            {increment_[0], increment_[1], increment_[2], increment_[3]},
                            static_cast<float>(k + at),
                            L + at,
                            R + at,
                            first,
                            steady};
    };
    auto run = [&](auto read, auto read4, int at, int n) {
        if (first && steady)
            mix<true, true>(read, read4, k + at, n, L + at, R + at);
        else if (first)
            mix<true, false>(read, read4, k + at, n, L + at, R + at);
        else if (steady)
            mix<false, true>(read, read4, k + at, n, L + at, R + at);
        else
            mix<false, false>(read, read4, k + at, n, L + at, R + at);
    };

    const DelayMove move = delay_move(prev_delay_, target_delay_, MaxGlideSpeed);
    if (move == DelayMove::Steady) {
        // Two linear runs at most: up to the ring's end, then from its start.
        const int size = mask + 1;
        for (int at = 0; at < len;) {
            const int start = (wi - target_delay_ + at) & mask;
            const int n = std::min(len - at, size - start);
            const int done = tap_steady_wide(wide_target(at), ring + 2 * start, n);
            const float* src = ring + 2 * (start + done);
            run([&](int j, float& l, float& r) { l = src[2 * j], r = src[2 * j + 1]; },
                [&](int j, Float4& l, Float4& r) { load_frames4(src, j, l, r); }, at + done,
                n - done);
            at += n;
        }
        return true;
    }

    if (move == DelayMove::Glide) {
        // Interpolated reads at a moving position: whole groups of eight frames where the
        // processor has the wide unit, the rest here.
        const GlidingRead glide(wi, current_delay_, mask, 1.0 - delay_increment_);
        const int done = tap_glide_wide(wide_target(0), ring, static_cast<unsigned>(mask),
                                        glide.fixed_at(0), glide.fixed_step(), len);
        // Left and right of the two frames around output frame done + j, and the later one's
        // weight.
        auto frames = [&](int j, float* f) {
            const GlidingRead::Point q = glide.at(done + j);
            f[0] = ring[2 * q.i0], f[1] = ring[2 * q.i0 + 1], f[2] = ring[2 * q.i1],
            f[3] = ring[2 * q.i1 + 1];
            return q.weight;
        };
        // The four-frame reads come in order, so one cursor serves them.
        GlidingRead::Lanes q = glide.lanes(done);
        run(
            [&](int j, float& l, float& r) {
                float f[4];
                const float w = frames(j, f);
                l = f[0] + w * (f[2] - f[0]);
                r = f[1] + w * (f[3] - f[1]);
            },
            [&](int, Float4& l, Float4& r) {
                // Each lane's two frames (L0 R0 L1 R1) are one load, the ring's first frame
                // following its last; the rows are turned into one vector per column.
                const Float4 w = q.weight();
                const UInt4 i = q.indices();
                auto frames_at = [&](int k) { return load4(ring + 2 * std::size_t{i[k]}); };
                const Float4 r0 = frames_at(0), r1 = frames_at(1);
                const Float4 r2 = frames_at(2), r3 = frames_at(3);
                q.next();
                const Float4 a = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
                const Float4 b = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
                const Float4 c = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
                const Float4 d = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
                const Float4 l0 = __builtin_shufflevector(a, b, 0, 1, 4, 5);
                const Float4 rr0 = __builtin_shufflevector(a, b, 2, 3, 6, 7);
                const Float4 l1 = __builtin_shufflevector(c, d, 0, 1, 4, 5);
                const Float4 rr1 = __builtin_shufflevector(c, d, 2, 3, 6, 7);
                l = l0 + w * (l1 - l0);
                r = rr0 + w * (rr1 - rr0);
            },
            done, len - done);
        current_delay_ += len * delay_increment_;
        return true;
    }

    // Too fast to glide: fade from the old reading to the new one over the control block.
    const int old_start = wi - prev_delay_, new_start = wi - target_delay_;
    const float c0 = current_[0], c1 = current_[1], c2 = current_[2], c3 = current_[3];
    const float t0 = target_[0], t1 = target_[1], t2 = target_[2], t3 = target_[3];
    // One body for one frame and for four.
    auto fade = [&](auto f, auto oL, auto oR, auto nL, auto nR, float* outL, float* outR) {
        const auto l = (1.0f - f) * (c0 * oL + c2 * oR) + f * (t0 * nL + t2 * nR);
        const auto r = (1.0f - f) * (c1 * oL + c3 * oR) + f * (t1 * nL + t3 * nR);
        if constexpr (std::is_same_v<decltype(l), const Float4>) {
            store4(outL, first ? l : load4(outL) + l);
            store4(outR, first ? r : load4(outR) + r);
        } else {
            *outL = first ? l : *outL + l;
            *outR = first ? r : *outR + r;
        }
    };
    const int size = mask + 1;
    // The wide unit up to where either read meets the ring's end.
    const int o0 = old_start & mask, n0 = new_start & mask;
    const int straight = std::min({len, size - o0, size - n0});
    for (int j = tap_fade_wide(ring + 2 * o0, ring + 2 * n0, current_, target_,
                               static_cast<float>(k), L, R, first, straight);
         j < len;) {
        const int o = (old_start + j) & mask, n = (new_start + j) & mask;
        if (j + 4 <= len && o + 4 <= size && n + 4 <= size) {
            Float4 oL, oR, nL, nR;
            load_frames4(ring, o, oL, oR);
            load_frames4(ring, n, nL, nR);
            const Float4 f = (splat4(static_cast<float>(k + j)) + Float4{0.0f, 1.0f, 2.0f, 3.0f}) *
                             (1.0f / ControlBlock);
            fade(f, oL, oR, nL, nR, L + j, R + j);
            j += 4;
        } else {
            const float f = static_cast<float>(k + j) * (1.0f / ControlBlock);
            fade(f, ring[2 * o], ring[2 * o + 1], ring[2 * n], ring[2 * n + 1], L + j, R + j);
            ++j;
        }
    }
    return true;
}
