#pragma once

#include "config/setting_client_interface.h"
#include "framework/midi_map_setup_interface.h"
#include "framework/midi_receiver_interface.h"
#include "midi/midi_control_map.h"
#include "midi/midi_dev_link.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace zevu {

class DspInterface;
class MidiDevSelDispatcher;
class MidiInInterface;
class MidiOutInterface;
class PluginCmdInterface;

// The options the user keeps across sessions in the per-user store.
struct MidiOptions {
    // 0: the old behaviour, which swaps the halves of (N)RPN number controllers.
    std::atomic<int> nrpn_mode{0};
    // 0: one binding per arming; 1: stays armed.
    std::atomic<int> autobind_mode{1};
    std::string key_path;
};

// Maps MIDI controllers to parameters and meta controls, learns bindings, echoes parameter
// changes as controllers, and keeps the map in settings files. As a MIDI receiver it is the
// way out: every message goes to the current output device.
//
// Threads: controllers are mapped on whichever thread delivers MIDI (the host's event call, or
// the audio thread for queued port input), echoes run on whichever thread changed a parameter,
// and the editor thread rebinds, loads settings and selects devices. Look-ups never wait (see
// MidiControlMap); changes to the map are made by one writer at a time. The editor thread
// waits for the writer flag; the MIDI thread only tries it, and a learning step that finds it
// taken is left to the next controller message.
class MidiMgr : public MidiReceiverInterface,
                public MidiMapSetupInterface,
                public basic::SettingClientInterface {
public:
    static constexpr const char* IdPrefix = "id_";
    static constexpr const char* CcPrefix = "cc_";
    static constexpr const char* RpnPrefix = "rpn_";
    static constexpr const char* NrpnPrefix = "nrpn_";

    struct Mapping {
        int target = -1;
        double value = -1.0;
    };
    struct Binding {
        bool valid = false;
        int target = -1;
        std::int32_t key = 0;
    };

    MidiMgr();
    ~MidiMgr() override;
    MidiMgr(const MidiMgr&) = delete;
    MidiMgr& operator=(const MidiMgr&) = delete;

    void init(MidiReceiverInterface* receiver, DspInterface* algo, MidiDevSelDispatcher* dispatcher,
              PluginCmdInterface* cmd);
    void start();
    void shutdown() {}
    void begin_block();
    void end_block();

    void set_midi_out(MidiOutInterface* device) { out_.replace(device); }
    MidiOutInterface* get_midi_out() const { return out_.peek(); }
    void set_midi_in(MidiInInterface* device) { in_.replace(device); }
    MidiInInterface* get_midi_in() const { return in_.peek(); }

    DspInterface* use_algo() const { return algo_; }
    MidiReceiverInterface* use_receiver() const { return receiver_; }
    MidiDevSelDispatcher* use_dispatcher() const { return dispatcher_; }
    PluginCmdInterface* use_cmd() const { return cmd_; }

    // Options.
    void load_options(const std::string& plugin_name) override;
    int get_nrpn_mode() const { return options_.nrpn_mode.load(std::memory_order_relaxed); }
    int get_autobind_mode() const { return options_.autobind_mode.load(std::memory_order_relaxed); }
    // Stores the mode at once; the mode changes only when the store took it.
    bool set_nrpn_mode(int mode);

    // The map.
    void reset_control_map() override;
    // False when type and number name no controller MIDI can carry, or the target is out of
    // reach; nothing changes then.
    bool bind(int target, int type, int number) override;
    void unbind_index(int target);
    Mapping map_controller(std::int32_t key, int value);
    std::int32_t key_of(int target) const { return map_.key_of(target); }
    int target_of(std::int32_t key) const { return map_.find(key); }

    // 0 sent, -1 a send failed, -2 no binding.
    int echo_param(int channel, int index, float value);

    // Auto-bind.
    void arm_autobind(int target) { autobind_target_.store(target, std::memory_order_release); }
    void disarm_autobind() { autobind_target_.store(-1, std::memory_order_release); }
    int get_autobind_target() const { return autobind_target_.load(std::memory_order_acquire); }
    Binding get_last_binding() const;
    void clear_last_binding() { last_binding_.store(NoBinding, std::memory_order_release); }

    // The way out.
    int set_time(int sample_offset) override;
    int note_on(int channel, int note, float pitch, int reserved, float velocity,
                int count) override;
    int note_off(int channel, int note, float velocity) override;
    int key_pressure(int channel, int note, float pressure) override;
    int pitch_bend(int channel, float amount) override;
    int program_change(int channel, int program) override;
    int rpn(int channel, int number, int value) override;
    int nrpn(int channel, int number, int value) override;
    int channel_message(int channel, int status, int data1, int data2) override;
    int one_byte(int byte) override;
    int raw_message(int status, int data1, int data2) override;

    // Settings: the "midi" key with the control map and the device choices.
    int write_settings(basic::ConfKeyMulti& root) override;
    int read_settings(basic::ConfKeyMulti& root) override;

private:
    class WriteGuard;
    // A receiver message to the current output device; 0 without one.
    template <typename... Params, typename... Args>
    int forward(int (MidiReceiverInterface::*op)(Params...), Args... args);
    static constexpr std::int64_t NoBinding = -1;
    int param_count() const;
    void read_control_map(const basic::ConfKeyMulti& map);
    bool bind_locked(int target, int type, int number);

    MidiControlMap map_;
    DspInterface* algo_ = nullptr;
    MidiReceiverInterface* receiver_ = nullptr;
    MidiDevLink<MidiOutInterface> out_;
    MidiDevLink<MidiInInterface> in_;
    MidiDevSelDispatcher* dispatcher_ = nullptr;
    PluginCmdInterface* cmd_ = nullptr;
    MidiOptions options_;
    std::atomic<int> autobind_target_{-1};
    // Target in the high half, key in the low; -1 when none. One word, so it is read whole.
    std::atomic<std::int64_t> last_binding_{NoBinding};
    std::atomic<bool> writing_{false};
};

} // namespace zevu
