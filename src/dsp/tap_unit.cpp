#include "dsp/tap_unit.h"

#include "dsp/delay_move.h"
#include "dsp/time_unit_converter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int TimeLevel = 5, LevelLevel = 5, PanLevel = 7, LfoLevelOffset = 100;

template <class P, class... A> std::shared_ptr<P> make_param(double v, int level, int index, A... a) {
    auto p = std::make_shared<P>(a...);
    p->init(v, level, index);
    return p;
}

// An interpolated read position: integer frame index and a 32-bit fraction in one word.
using Fixed = std::int64_t;
constexpr double FixedOne = 4294967296.0;

} // namespace

TapUnit::TapUnit() = default;
TapUnit::~TapUnit() = default;

void TapUnit::initialise(zevu::PluginInternal& plugin, int index) {
    index_ = index;
    converter_ = plugin.use_time_unit_converter();
    const double level = index == 0 ? 1.0 : 0.0;
    time_ = std::make_unique<zevu::FullLfoParam<TimeModifier>>(
        plugin, make_param<ParamTapTime>(0.0, TimeLevel, index, converter_), this,
        TimeLevel + LfoLevelOffset);
    level_lfo_ = std::make_unique<zevu::FullLfoParam<LvlModifier>>(
        plugin, make_param<ParamTapLvl>(level, LevelLevel, index), this, LevelLevel + LfoLevelOffset);
    pan_lfo_ = std::make_unique<zevu::FullLfoParam<PanModifier>>(
        plugin, make_param<ParamTapPan>(0.0, PanLevel, index), this, PanLevel + LfoLevelOffset);
    restart();
}

void TapUnit::reset_to_defaults() {
    time_->use_main()->change_value(0.0);
    level_lfo_->use_main()->change_value(index_ == 0 ? 1.0 : 0.0);
    pan_lfo_->use_main()->change_value(0.0);
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()}) lfo->reset_lfo_params();
    restart();
}

void TapUnit::set_sample_rate(float rate, int max_delay) {
    sample_rate_ = rate;
    max_delay_ = max_delay;
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()}) lfo->set_sample_rate(rate);
    restart();
}

void TapUnit::notify(zevu::NotifierInterface*) { dirty_.store(true, std::memory_order_release); }

void TapUnit::resync() {
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()}) lfo->update_period();
    dirty_.store(true, std::memory_order_release);
}

void TapUnit::restart() {
    for (zevu::FullLfoParamBase* lfo : {use_time(), use_level(), use_pan()}) lfo->restart();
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

void TapUnit::compute_targets() {
    const double seconds = converter_->seconds_from_beats(time_->get_output());
    target_delay_ = static_cast<int>(std::min<double>(std::lround(seconds * sample_rate_), max_delay_));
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
    level_lfo_->control_update(n);
    pan_lfo_->control_update(n);
    if (dirty_.load(std::memory_order_relaxed) && dirty_.exchange(false, std::memory_order_acquire))
        compute_targets();
    if (level_ != prev_level_ || pan_ != prev_pan_)
        for (int g = 0; g < 4; ++g) increment_[g] = (target_[g] - current_[g]) / Block;
    else
        std::fill(increment_, increment_ + 4, 0.0f);
    if (target_delay_ != prev_delay_) {
        current_delay_ = prev_delay_;
        delay_increment_ = static_cast<double>(target_delay_ - prev_delay_) / Block;
    } else {
        delay_increment_ = 0.0;
    }
}

template <bool First, class Reader>
void TapUnit::mix(Reader read, int k, int len, bool steady, float* L, float* R) {
    const float ll0 = current_[0], lr0 = current_[1], rl0 = current_[2], rr0 = current_[3];
    const float dll = steady ? 0.0f : increment_[0], dlr = steady ? 0.0f : increment_[1];
    const float drl = steady ? 0.0f : increment_[2], drr = steady ? 0.0f : increment_[3];
    for (int j = 0; j < len; ++j) {
        const float t = static_cast<float>(k + j);
        float inL, inR;
        read(j, inL, inR);
        const float outL = (ll0 + dll * t) * inL + (rl0 + drl * t) * inR;
        const float outR = (lr0 + dlr * t) * inL + (rr0 + drr * t) * inR;
        if constexpr (First) {
            L[j] = outL;
            R[j] = outR;
        } else {
            L[j] += outL;
            R[j] += outR;
        }
    }
}

bool TapUnit::process(const float* ring, int mask, int wi, int k, int len, float* L, float* R,
                      bool first) {
    const bool steady = level_ == prev_level_ && pan_ == prev_pan_;
    if (level_ == 0.0f && steady) return false;

    auto run = [&](auto read) {
        if (first)
            mix<true>(read, k, len, steady, L, R);
        else
            mix<false>(read, k, len, steady, L, R);
    };

    const DelayMove move = delay_move(prev_delay_, target_delay_, MaxGlideSpeed);
    if (move == DelayMove::Steady) {
        const int start = wi - target_delay_;
        run([&](int j, float& l, float& r) {
            const int i = (start + j) & mask;
            l = ring[2 * i];
            r = ring[2 * i + 1];
        });
        return true;
    }

    if (move == DelayMove::Glide) {
        const int size = mask + 1;
        Fixed pos = static_cast<Fixed>(std::llround((wi + size - current_delay_) * FixedOne));
        const Fixed step = static_cast<Fixed>(std::llround((1.0 - delay_increment_) * FixedOne));
        run([&](int j, float& l, float& r) {
            const Fixed p = pos + step * j;
            const int i0 = static_cast<int>(p >> 32) & mask;
            const int i1 = (i0 + 1) & mask;
            const float w = static_cast<float>(static_cast<std::uint32_t>(p) * (1.0 / FixedOne));
            l = ring[2 * i0] + w * (ring[2 * i1] - ring[2 * i0]);
            r = ring[2 * i0 + 1] + w * (ring[2 * i1 + 1] - ring[2 * i0 + 1]);
        });
        current_delay_ += len * delay_increment_;
        return true;
    }

    // Too fast to glide: fade from the old reading to the new one over the control block.
    const int old_start = wi - prev_delay_, new_start = wi - target_delay_;
    const float c[4] = {current_[0], current_[1], current_[2], current_[3]};
    for (int j = 0; j < len; ++j) {
        const float f = static_cast<float>(k + j) * (1.0f / Block);
        const int o = (old_start + j) & mask, n = (new_start + j) & mask;
        const float oL = ring[2 * o], oR = ring[2 * o + 1], nL = ring[2 * n], nR = ring[2 * n + 1];
        const float outL = (1.0f - f) * (c[0] * oL + c[2] * oR) + f * (target_[0] * nL + target_[2] * nR);
        const float outR = (1.0f - f) * (c[1] * oL + c[3] * oR) + f * (target_[1] * nL + target_[3] * nR);
        L[j] = first ? outL : L[j] + outL;
        R[j] = first ? outR : R[j] + outR;
    }
    return true;
}
