#include "dsp/algo.h"

#include "dsp/finite_guard.h"
#include "dsp/silence_scan.h"
#include "dsp/take_flag.h"
#include "dsp/wide_unit.h"
#include "framework/controller_key.h"
#include "framework/host_dsp_interface.h"
#include "framework/midi_map_setup_interface.h"
#include "framework/program_values_interface.h"
#include "framework/property_table.h"
#include "framework/time_unit_converter.h"
#include "framework/version.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FlagsLevel = 1, TempoLevel = 1, PredelayLevel = 9, FdbkSepLevel = 7;
constexpr double DefaultPredelay = 1.0;
// Control blocks of deep idling whose oscillator steps are applied together: a few keep the
// catching up cheap, and it never grows with the length of the silence.
constexpr int IdleBatch = 16;

} // namespace

Algo::Algo() {
    name_ = get_str_property("plugin_name");
}

Algo::~Algo() = default;

double Algo::get_num_property(const char* name) const {
    return zevu::find_num_property(
        {{"can_mono", 1.0}, {"can_scaled_val", 0.0}, {"plugin_version", zevu::PluginVersion}},
        name);
}

std::string Algo::get_str_property(const char* name) const {
    return zevu::find_str_property({{"plugin_name", "Moxidel"}, {"plugin_category", "effect"}},
                                   name);
}

bool Algo::ask_can_tempo() {
    // Without a host adapter nobody supplies a tempo: "Tempo" drives the times itself.
    return host_ != nullptr && host_->get_num_property("can_tempo") != 0.0;
}

void Algo::init() {
    // The processor's vector width is asked here, on the host's thread, so that the audio
    // thread never waits on the first asking.
    (void)wide_unit();
    TimeUnitConverter* conv = use_time_unit_converter();
    flags_ = std::make_shared<ParamFlags>(conv);
    flags_->init(ParamFlags::Default, FlagsLevel, "Flags");
    tempo_ = std::make_shared<ParamTempo>(conv);
    tempo_->init(ParamTempo::DefaultBpm, TempoLevel, "Tempo");
    predelay_ = std::make_shared<ParamDryLvl>();
    predelay_->init(DefaultPredelay, PredelayLevel, "Predly lvl");
    for (const auto& p :
         {zevu::ParamRef(flags_), zevu::ParamRef(tempo_), zevu::ParamRef(predelay_)}) {
        p->listener = this;
        add_param(p);
    }
    auto sep = std::make_shared<ParamFdbkSeparation>();
    sep->init(0.0, FdbkSepLevel, "Fdbk sep.");
    fdbk_sep_ = std::make_unique<zevu::FullLfoParam<FdbkSepModifier>>(
        *this, sep, this, zevu::lfo_automation_level(FdbkSepLevel));
    taps_.initialise(*this);
    for (int i = 0; i < 2; ++i)
        lines_[static_cast<std::size_t>(i)].initialise(*this, i, &matrix_);

    // What the idle state moves on and watches.
    lfos_ = {fdbk_sep_.get()};
    for (int t = 0; t < StereoTapDelay::TapCount; ++t) {
        TapUnit& tap = taps_.tap(t);
        lfos_.insert(lfos_.end(), {tap.use_time(), tap.use_level(), tap.use_pan()});
        change_flags_.push_back(&tap.change_flag());
    }
    for (DelayLine& l : lines_) {
        lfos_.insert(lfos_.end(),
                     {l.use_pan(), l.use_time(), l.use_fdbk(), l.filter().use_cutoff(),
                      l.filter().use_reso(), l.filter().use_q(), l.distortion().use_level()});
        for (std::atomic<bool>* f : {&l.change_flag(), &l.filter().change_flag(),
                                     &l.distortion().change_flag(), &l.shelf().change_flag()})
            change_flags_.push_back(f);
    }
    change_flags_.insert(change_flags_.end(), {&apply_pending_, &resync_pending_});
    // A change to an LFO unit's parameters raises its owner's flag too (the feedback
    // separation's owner is this): of the units' own flags only the phase requests need
    // watching. All are held back in a replay.
    for (zevu::FullLfoParamBase* u : lfos_)
        change_flags_.push_back(u->change_flags(zevu::FullLfoParamBase::PhaseRequestFlag));
    watched_flags_ = change_flags_.size();
    for (zevu::FullLfoParamBase* u : lfos_)
        for (int k = 0; k < zevu::FullLfoParamBase::ChangeFlagCount; ++k)
            if (k != zevu::FullLfoParamBase::PhaseRequestFlag)
                change_flags_.push_back(u->change_flags(k));
    held_flags_.assign(change_flags_.size(), 0);

    const bool can_tempo = ask_can_tempo();
    host_has_no_tempo_.store(!can_tempo, std::memory_order_relaxed);
    tempo_->set_host_supplies_tempo(can_tempo);
    flags_->update();
    tempo_->update();

    if (zevu::MidiMapSetupInterface* midi = host_ != nullptr ? host_->use_midi_mgr() : nullptr) {
        midi->load_options(name_);
        midi->reset_control_map();
        // NRPN 121 + k positions LFO k.
        for (int k = 0; k < meta_control_count(); ++k)
            midi->bind(ParamCount + k, zevu::controller_key::TypeNrpn, ParamCount + k);
    }
}

void Algo::reset_params() {
    flags_->change_value(ParamFlags::Default);
    tempo_->change_value(ParamTempo::DefaultBpm);
    predelay_->change_value(DefaultPredelay);
    fdbk_sep_->use_main()->change_value(0.0);
    fdbk_sep_->reset_to_defaults();
    fdbk_sep_->restart();
    taps_.reset_to_defaults();
    const bool two = (ParamFlags::Default & ParamFlags::TwoLines) != 0;
    for (DelayLine& l : lines_)
        l.reset_to_defaults(two);
}

void Algo::set_sample_rate(float rate) {
    if (!(rate > 0.0f)) return;
    sample_rate_ = rate;
    fdbk_sep_->set_sample_rate(rate);
    matrix_.set_sample_rate(rate);
    taps_.set_sample_rate(rate);
    for (DelayLine& l : lines_)
        l.set_sample_rate(rate);
}

void Algo::set_meta_param(int index, float value) {
    const int k = index - ParamCount;
    if (k < 0 || k >= meta_control_count()) return;
    meta_control(k)->set_phase(value == 1.0f ? 0.0f : value);
}

void Algo::reset() {
    reset_pending_.store(true, std::memory_order_release);
    const bool can_tempo = ask_can_tempo();
    host_has_no_tempo_.store(!can_tempo, std::memory_order_relaxed);
    tempo_->set_host_supplies_tempo(can_tempo);
}

double Algo::fold_tempo(double bpm) {
    if (!(bpm > 0.0) || !std::isfinite(bpm)) return ParamTempo::DefaultBpm;
    while (bpm < ParamTempo::MinBpm)
        bpm *= 2.0;
    while (bpm > ParamTempo::MaxBpm)
        bpm *= 0.5;
    return bpm;
}

void Algo::set_tempo(float bpm) {
    use_time_unit_converter()->set_tempo(fold_tempo(bpm));
    tempo_->update();
}

void Algo::load_program(const zevu::ProgramValuesInterface& slot) {
    const bool skip_tempo = !host_has_no_tempo_.load(std::memory_order_relaxed);
    const int n = std::min(slot.get_nbr_params(), param_count());
    for (int i = 0; i < n; ++i) {
        if (i == TempoIndex && skip_tempo) continue;
        const float x = slot.get_param(i);
        zevu::NormalizedParamInterface* p = param_at(i);
        if (x != p->get_normalized()) p->change_normalized(x);
    }
}

void Algo::store_program(zevu::ProgramValuesInterface& slot) {
    slot.resize_params(param_count());
    for (int i = 0; i < param_count(); ++i)
        slot.set_param(i, param_at(i)->get_normalized());
}

void Algo::notify(zevu::NotifierInterface* source) {
    apply_pending_.store(true, std::memory_order_release);
    if (source == tempo_.get()) resync_pending_.store(true, std::memory_order_release);
}

int Algo::flags() const {
    return ParamFlags::bits(flags_->get_value());
}

void Algo::apply_global_state() {
    if (take_flag(resync_pending_)) {
        fdbk_sep_->update_period();
        taps_.resync();
        lines_[0].resync();
        if (two_lines_) lines_[1].resync();
        update_meta_controls();
    }
    const int f = flags();
    two_lines_ = (f & ParamFlags::TwoLines) != 0;
    matrix_.set_two_lines(two_lines_);
    matrix_.set_sustain((f & ParamFlags::Sustain) != 0);
    matrix_.set_mute(0, (f & ParamFlags::Flag1Mute) != 0);
    matrix_.set_mute(1, (f & ParamFlags::Flag2Mute) != 0);
    if (f & ParamFlags::Flag1Reset) lines_[0].reset();
    if (f & ParamFlags::Flag2Reset) lines_[1].reset();
    matrix_.set_predelay_gain(static_cast<float>(predelay_->get_value()));
    matrix_.set_cross(static_cast<float>(fdbk_sep_->get_output()));
}

void Algo::clear_signal() {
    taps_.clear_signal();
    for (DelayLine& l : lines_)
        l.clear_signal();
    signal_fault_ = false;
    wake();
}

void Algo::catch_up_idle(int blocks) {
    if (blocks <= 0) return;
    for (zevu::FullLfoParamBase* u : lfos_)
        u->idle_advance(ControlBlock, blocks);
    idle_behind_ -= blocks;
}

void Algo::wake() {
    catch_up_idle(idle_behind_);
    idle_ = false;
    deep_idle_ = false;
    deep_blocks_ = 0;
    quiet_blocks_ = 0;
}

void Algo::control_block() {
    fdbk_sep_->control_update(ControlBlock);
    if (take_flag(apply_pending_)) apply_global_state();
    if (signal_fault_) clear_signal();
    line2_runs_ = matrix_.line2_runs_next();
    taps_.control_update(ControlBlock);
    lines_[0].control_update(ControlBlock);
    if (line2_runs_) lines_[1].control_update(ControlBlock);
    matrix_.control_update();
}

bool Algo::settled(bool changes_only) const {
    for (std::size_t i = 0; i < watched_flags_; ++i)
        if (change_flags_[i]->load(std::memory_order_relaxed)) return false;
    if (changes_only) return true;
    for (const zevu::FullLfoParamBase* u : lfos_)
        if (u->is_base_gliding()) return false;
    return lines_[0].filter_settled() && lines_[1].filter_settled() && matrix_.settled() &&
           !signal_fault_;
}

void Algo::leave_deep_idle(bool mid_block, int passed) {
    // The oscillators are left behind by the blocks to replay, which move them in full.
    const int replay = std::min(deep_blocks_, mid_block ? 2 : 1);
    catch_up_idle(idle_behind_ - replay);
    idle_behind_ = 0;
    deep_idle_ = false;
    deep_blocks_ = 0;
    if (replay == 0) return;
    for (std::size_t i = 0; i < change_flags_.size(); ++i)
        held_flags_[i] = change_flags_[i]->exchange(false, std::memory_order_acquire);
    for (int r = 0; r < replay; ++r) {
        control_block();
        lines_[0].skip_block();
        if (line2_runs_) lines_[1].skip_block();
    }
    for (std::size_t i = 0; i < change_flags_.size(); ++i)
        if (held_flags_[i] != 0) change_flags_[i]->store(true, std::memory_order_release);
    if (mid_block) {
        taps_.resume_at(passed);
        matrix_.resume_at(passed);
    }
}

void Algo::watch_for_quiet() {
    // The tap ring holds nothing but silence once a whole ring of silent input went in; from
    // then on the lines' rings take only their own returns, so when those stay quiet for a
    // whole ring length every ring, and every stage fed from them, is quiet.
    if (silent_frames_ < taps_.ring_frames()) {
        quiet_blocks_ = 0;
        return;
    }
    float peak = lines_[0].return_peak();
    if (line2_runs_) peak = std::max(peak, lines_[1].return_peak());
    if (!(peak < QuietLevel)) {
        quiet_blocks_ = 0;
        return;
    }
    const int ring = std::max(lines_[0].ring_frames(), lines_[1].ring_frames());
    if (++quiet_blocks_ * ControlBlock > ring + ControlBlock) {
        idle_ = true;
        idle_line2_ = line2_runs_;
    }
}

void Algo::idle_pass(float* out_l, float* out_r, int len, bool stereo_out, bool adding) {
    taps_.skip(len);
    matrix_.skip(len);
    lines_[0].advance(len);
    if (line2_runs_) lines_[1].advance(len);
    if (adding) return;
    std::fill(out_l, out_l + len, 0.0f);
    if (stereo_out) std::fill(out_r, out_r + len, 0.0f);
}

void Algo::run_lines(int at, int len) {
    // The returns of the whole block are ready; the matrix writes the lines' inputs and builds
    // the output piece by piece, cut where a ring wraps.
    const float* x0 = lines_[0].returns() + at;
    const bool two = line2_runs_;
    const float* x1 = two ? lines_[1].returns() + at : nullptr;
    for (int p = 0; p < len;) {
        int piece = std::min(len - p, lines_[0].write_room());
        if (two) piece = std::min(piece, lines_[1].write_room());
        float* y0 = lines_[0].write_position();
        float* y1 = two ? lines_[1].write_position() : nullptr;
        matrix_.write_pass(x0 + p, two ? x1 + p : nullptr, y0, y1, work_l_ + p, work_r_ + p, piece);
        matrix_.output_pass(x0 + p, two ? x1 + p : nullptr, work_l_ + p, work_r_ + p, piece);
        lines_[0].advance(piece);
        if (two) lines_[1].advance(piece);
        p += piece;
    }
}

template <bool Adding> int Algo::process(float** outputs, float** inputs, int frames) {
    if (take_flag(reset_pending_)) {
        // Woken first: the oscillators catch up on the timing they idled with.
        wake();
        resync_pending_.store(true, std::memory_order_relaxed);
        apply_global_state();
        countdown_ = 0;
        silent_frames_ = 0;
        fdbk_sep_->restart();
        taps_.clear();
        for (DelayLine& l : lines_)
            l.reset();
        matrix_.reset();
    }
    const bool stereo_out = host_ == nullptr || host_->is_output_connected(0, 1);
    const float* in_l = inputs[0];
    const float* in_r = inputs[1];
    float* out_l = outputs[0];
    float* out_r = outputs[1];

    // While idling deep, changes are looked for at the first control block of a call only:
    // they come between calls, and one raised during a call is as if raised after it.
    bool looked = false;
    for (int p = 0; p < frames;) {
        if (countdown_ == 0) {
            countdown_ = ControlBlock;
            if (deep_idle_ && !looked && !settled(true)) leave_deep_idle(false, 0);
            looked = true;
            if (deep_idle_) {
                // In batches, always two blocks behind: a replay may take them.
                ++deep_blocks_;
                if (++idle_behind_ == IdleBatch) catch_up_idle(IdleBatch - 2);
            } else {
                control_block();
                // Line 2 starting up while idle may bring back what it held when it stopped.
                if (idle_ && line2_runs_ && !idle_line2_) wake();
            }
            if (deep_idle_) {
                // Only the oscillators moved.
            } else if (idle_) {
                lines_[0].skip_block();
                if (line2_runs_) lines_[1].skip_block();
                deep_idle_ = settled();
            } else {
                if (line2_runs_)
                    DelayLine::render_blocks(lines_[0], lines_[1]);
                else
                    lines_[0].render_block();
                watch_for_quiet();
            }
        }
        const int len = std::min(countdown_, frames - p);
        if (idle_) {
            // The first sound ends the idling at its own sample: the returns of this block are
            // quiet, so the taps and the lines take over from there.
            const int quiet = first_sound(in_l + p, in_r + p, len);
            if (quiet > 0) {
                idle_pass(out_l + p, out_r + p, quiet, stereo_out, Adding);
                p += quiet;
                countdown_ -= quiet;
                continue;
            }
            if (deep_idle_) leave_deep_idle(true, ControlBlock - countdown_);
            wake();
            silent_frames_ = 0;
        }
        const int tail = silent_tail(in_l + p, in_r + p, len);
        silent_frames_ = tail == len ? std::min(silent_frames_ + len, 1 << 30) : tail;
        taps_.process(work_l_, work_r_, in_l + p, in_r + p, len);
        run_lines(ControlBlock - countdown_, len);
        // The input is cleaned on the way in, so this only catches a runaway inside: its
        // samples leave as silence and the signal state is cleared at the next control block.
        const bool bad_l = zero_nonfinite(work_l_, len);
        const bool bad_r = zero_nonfinite(work_r_, len);
        if (bad_l || bad_r) signal_fault_ = true;
        if (stereo_out) {
            if constexpr (Adding) {
                for (int j = 0; j < len; ++j) {
                    out_l[p + j] += work_l_[j];
                    out_r[p + j] += work_r_[j];
                }
            } else {
                std::copy_n(work_l_, len, out_l + p);
                std::copy_n(work_r_, len, out_r + p);
            }
        } else {
            for (int j = 0; j < len; ++j) {
                if constexpr (Adding)
                    out_l[p + j] += work_l_[j] + work_r_[j];
                else
                    out_l[p + j] = work_l_[j] + work_r_[j];
            }
        }
        p += len;
        countdown_ -= len;
    }
    return frames;
}

int Algo::process_replacing(float** outputs, float** inputs, int frames, int) {
    return process<false>(outputs, inputs, frames);
}

int Algo::process_adding(float** outputs, float** inputs, int frames, int) {
    return process<true>(outputs, inputs, frames);
}
