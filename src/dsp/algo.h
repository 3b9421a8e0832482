#pragma once

#include "dsp/control_block.h"
#include "dsp/delay_line.h"
#include "dsp/feedback_matrix.h"
#include "dsp/full_lfo_param.h"
#include "dsp/global_params.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/stereo_tap_delay.h"
#include "framework/dsp_interface.h"
#include "framework/midi_receiver_interface.h"
#include "framework/plugin_internal.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The whole effect: the parameter list the host sees, the tap pre-delay, the two feedback
// delay lines and the matrix joining them, run on a control grid of its own so that
// the output does not depend on how the host cuts its blocks.
class Algo : public zevu::DspInterface,
             public zevu::MidiReceiverInterface,
             public zevu::NotifiedInterface,
             public zevu::NotifierInterface,
             public zevu::PluginInternal {
public:
    using FdbkSepModifier = LfoOffsetModifier<UnitLimits>;
    static constexpr int ParamCount = 121;
    static constexpr int FlagsIndex = 0, TempoIndex = 1, PredelayIndex = 2;

    Algo();
    ~Algo() override;

    void init() override;
    void reset_params() override;
    void shutdown() override {}
    zevu::HostDspInterface* get_host() override { return host_; }
    void set_host(zevu::HostDspInterface* host) override { host_ = host; }
    zevu::GuiInterface* get_gui() override { return gui_; }
    void set_gui(zevu::GuiInterface* gui) override { gui_ = gui; }
    int get_nbr_in_buses() const override { return 1; }
    const zevu::AudioBus& use_in_bus(int) const override { return in_bus_; }
    int get_nbr_out_buses() const override { return 1; }
    const zevu::AudioBus& use_out_bus(int) const override { return out_bus_; }
    void set_sample_rate(float rate) override;
    int get_nbr_params() const override { return ParamCount; }
    zevu::NormalizedParamInterface* use_param(int index) override { return param_at(index); }
    void set_program_name(const std::string& name) override { program_name_ = name; }
    std::string get_program_name() const override { return program_name_; }
    void set_meta_param(int index, float value) override;
    double get_num_property(const char* name) const override;
    std::string get_str_property(const char* name) const override;
    void reset() override;
    void set_tempo(float bpm) override;
    void editor_closed() override {}
    void load_program(const zevu::ProgramValuesInterface& slot) override;
    void store_program(zevu::ProgramValuesInterface& slot) override;
    int process_replacing(float** outputs, float** inputs, int frames, int) override;
    int process_adding(float** outputs, float** inputs, int frames, int) override;

    void notify(zevu::NotifierInterface* source) override;

    // Host tempos outside 60..240 BPM are folded in by octaves.
    static double fold_tempo(double bpm);

    float get_sample_rate() const { return sample_rate_; }
    StereoTapDelay& taps() { return taps_; }
    DelayLine& line(int i) { return lines_[static_cast<std::size_t>(i)]; }
    const FeedbackMatrix& matrix() const { return matrix_; }
    // Audio thread (or between its calls): the effect idles, its input silent and everything
    // inside died away, so it keeps only its control grid running and its output is silence.
    bool idle() const { return idle_; }
    // Returns below this level count as died away.
    static constexpr float QuietLevel = 1e-13f;

private:
    template <bool Adding> int process(float** outputs, float** inputs, int frames);
    void apply_global_state();
    void run_lines(int at, int len);
    // At a control block's start, after its returns were rendered: counts the blocks that
    // leave the effect with nothing but decayed content, and idles once they span the rings.
    void watch_for_quiet();
    void wake();
    // The block-start control update: LFOs, settings, targets and ramps of every part.
    void control_block();
    // Nothing but the LFOs' oscillators would move in the next control update. While idling
    // deep only a parameter change can undo that: `changes_only` looks at nothing else.
    bool settled(bool changes_only = false) const;
    // Back from reduced control updates: the LFOs are taken back and the last control updates
    // (the current block's too when `passed` frames into it) replayed in full, holding back the
    // changes that arrived since, which belong to the next one.
    void leave_deep_idle(bool mid_block, int passed);
    // Moves every LFO's oscillator on by `blocks` of the control blocks still behind.
    void catch_up_idle(int blocks);
    // Audio thread: len frames of silent input while idle (none of them are written).
    void idle_pass(float* out_l, float* out_r, int len, bool stereo_out, bool adding);
    // Audio thread, at a control block: every ring and stage memory back to silence.
    void clear_signal();
    int flags() const;
    bool ask_can_tempo();

    zevu::HostDspInterface* host_ = nullptr;
    zevu::GuiInterface* gui_ = nullptr;
    std::shared_ptr<ParamFlags> flags_;
    std::shared_ptr<ParamTempo> tempo_;
    std::shared_ptr<ParamDryLvl> predelay_;
    std::unique_ptr<zevu::FullLfoParam<FdbkSepModifier>> fdbk_sep_;

    std::atomic<bool> apply_pending_{true};
    std::atomic<bool> resync_pending_{false};
    std::atomic<bool> reset_pending_{true};
    std::atomic<bool> host_has_no_tempo_{true};
    bool two_lines_ = false;
    // Line 2 runs in the current control block: two-line mode, or line 2 still fading out
    // (audio thread only).
    bool line2_runs_ = false;
    // The last output held a non-finite sample (audio thread only).
    bool signal_fault_ = false;
    // The idle state (audio thread only): frames of silent input in a row (capped), control
    // blocks in a row whose returns stayed quiet since the tap ring fell silent, and whether
    // line 2 ran when the idling began.
    bool idle_ = false;
    int silent_frames_ = 0;
    int quiet_blocks_ = 0;
    bool idle_line2_ = false;
    // Idling settled (audio thread only): the control updates move the LFOs' oscillators and
    // nothing else, for deep_blocks_ blocks now. The oscillators are moved in batches:
    // idle_behind_ blocks are still to be applied, never fewer than a replay takes back.
    bool deep_idle_ = false;
    int deep_blocks_ = 0;
    int idle_behind_ = 0;
    std::vector<zevu::FullLfoParamBase*> lfos_;
    // Every flag a change raises; the first watched_flags_ of them tell of any change.
    std::vector<std::atomic<bool>*> change_flags_;
    std::size_t watched_flags_ = 0;
    std::vector<char> held_flags_;

    StereoTapDelay taps_;
    std::array<DelayLine, 2> lines_;
    FeedbackMatrix matrix_;

    float sample_rate_ = 44100.0f;
    int countdown_ = 0;
    float work_l_[ControlBlock] = {};
    float work_r_[ControlBlock] = {};

    std::string name_;
    std::string program_name_;
    zevu::AudioBus in_bus_{"Input", "Left input", "Right input"};
    zevu::AudioBus out_bus_{"Output", "Left output", "Right output"};
};
