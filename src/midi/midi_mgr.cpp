/*
 * Holds the controller-to-parameter map and sends MIDI out. Incoming controller keys go through
 * map_controller, which may first learn a binding for the armed autobind target and then scales
 * the 14-bit value to 0..1. echo_param goes the other way: it turns a parameter value back into
 * the messages of its binding and sends them through forward to the linked output device. Every
 * change to the map runs under WriteGuard on writing_; editor calls wait for it, while
 * map_controller only tries. The map is saved and restored as id_/cc_/rpn_/nrpn_ text under the
 * "midi" settings key.
 */
#include "midi/midi_mgr.h"

#include "config/conf_key.h"
#include "framework/controller_key.h"
#include "framework/dsp_interface.h"
#include "framework/nearest_int.h"
#include "framework/normalized_param_interface.h"
#include "framework/text_buffer.h"
#include "midi/midi_dev_interface.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "sys/persistent_key_list.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <thread>

namespace zevu {

namespace {

// Scales a 14-bit controller value to 0..1: 16383 gives 1.0 and 8192 gives about 0.50003.
constexpr double PerStep = 6.103888176768602e-5; // 1 / 16383

// "prefix" (any case) followed by at least one decimal digit; what follows the digits is
// ignored. False also when the number does not fit an int.
bool parse_prefixed(const std::string& text, const char* prefix, int& number) {
    const std::string_view p(prefix);
    // The prefix is compared case-blind from the first character, so "ID_12" matches "id_", but
    // "nrpn_5" never matches "rpn_".
    if (text.size() < p.size() || !equals_no_case(std::string_view(text).substr(0, p.size()), p))
        return false;
    std::size_t i = p.size();
    long long n = 0;
    std::size_t digits = 0;
    // Digits stop at the first non-digit, so "id_12x" yields 12 while "id_" alone fails.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        n = n * 10 + (text[i] - '0');
        // The value is checked after each digit, so a long digit run such as "id_99999999999"
        // fails before n can overflow.
        if (n > INT_MAX) return false;
    }
    if (digits == 0) return false;
    number = static_cast<int>(n);
    return true;
}

// A stored "0" or "1" wins; anything else, including a missing value, makes the current mode the
// stored one. Returns whether the mode ended up in the store.
bool read_mode(sys::PersistentKeyList& store, const char* name, std::atomic<int>& mode) {
    std::string value;
    if (store.read_value(name, value) == 0 && (value == "0" || value == "1")) {
        mode.store(value == "1" ? 1 : 0, std::memory_order_relaxed);
        return true;
    }
    return store.write_value(name, mode.load(std::memory_order_relaxed) != 0 ? "1" : "0") == 0;
}

// For a CC key the type field holds the controller number itself, so CC 7 is written as "cc_7".
// RPN and NRPN keys carry their number separately.
std::string key_text(std::int32_t key) {
    const int type = controller_key::type_of(key);
    if (type == controller_key::TypeNrpn)
        return MidiMgr::NrpnPrefix + std::to_string(controller_key::number_of(key));
    if (type == controller_key::TypeRpn)
        return MidiMgr::RpnPrefix + std::to_string(controller_key::number_of(key));
    return MidiMgr::CcPrefix + std::to_string(type);
}

constexpr const char* NrpnOption = "NRPN Compatibility";
constexpr const char* AutobindOption = "Autobind Mode";

} // namespace

// One writer of the map at a time. The editor waits; the MIDI thread only tries.
class MidiMgr::WriteGuard {
public:
    // The exchange returns the old flag, so the guard is held only when the flag was false before.
    // A guard that does not wait makes a single attempt.
    WriteGuard(std::atomic<bool>& flag, bool wait) : flag_(flag) {
        held_ = !flag_.exchange(true, std::memory_order_acquire);
        while (!held_ && wait) {
            std::this_thread::yield();
            held_ = !flag_.exchange(true, std::memory_order_acquire);
        }
    }
    ~WriteGuard() {
        // Only the holder clears the flag, so a guard that failed its attempt cannot release a
        // writer it never excluded.
        if (held_) flag_.store(false, std::memory_order_release);
    }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
    bool held() const { return held_; }

private:
    std::atomic<bool>& flag_;
    bool held_ = false;
};

MidiMgr::MidiMgr() = default;
MidiMgr::~MidiMgr() = default;

void MidiMgr::init(MidiReceiverInterface* receiver, DspInterface* algo,
                   MidiDevSelDispatcher* dispatcher, PluginCmdInterface* cmd) {
    receiver_ = receiver;
    algo_ = algo;
    dispatcher_ = dispatcher;
    cmd_ = cmd;
    // Until init runs, the dispatcher has no owner to call back.
    if (dispatcher_ != nullptr) dispatcher_->set_owner(this);
}

void MidiMgr::start() {
    if (dispatcher_ != nullptr) dispatcher_->start();
}

void MidiMgr::begin_block() {
    // Each device gets the block call only while a device is linked.
    if (auto in = in_.use()) in->begin_block();
    if (auto out = out_.use()) out->begin_block();
}

void MidiMgr::end_block() {
    if (auto in = in_.use()) in->end_block();
    if (auto out = out_.use()) out->end_block();
}

int MidiMgr::param_count() const {
    return algo_ != nullptr ? algo_->get_nbr_params() : 0;
}

// --- options ------------------------------------------------------------------------------

void MidiMgr::load_options(const std::string& plugin_name) {
    // The store path is per plug-in name, so each plug-in keeps its own options.
    options_.key_path = "Veltrax/" + plugin_name;
    try {
        sys::PersistentKeyList store(options_.key_path, true);
        // Both reads also write the default back when nothing valid is stored. An exception from
        // the store leaves the defaults 0 and 1 in place.
        read_mode(store, NrpnOption, options_.nrpn_mode);
        read_mode(store, AutobindOption, options_.autobind_mode);
    } catch (...) {
        // Without a store the defaults hold.
    }
}

bool MidiMgr::set_nrpn_mode(int mode) {
    // Any nonzero mode counts as 1; for example 5 is stored as "1".
    mode = mode != 0 ? 1 : 0;
    try {
        sys::PersistentKeyList store(options_.key_path, true);
        if (store.write_value(NrpnOption, mode != 0 ? "1" : "0") != 0) return false;
    } catch (...) {
        return false;
    }
    // The store is written first, so the live mode never differs from what was stored.
    options_.nrpn_mode.store(mode, std::memory_order_relaxed);
    return true;
}

// --- the map --------------------------------------------------------------------------------

void MidiMgr::reset_control_map() {
    // The editor waits for the writer flag. Look-ups go on meanwhile.
    const WriteGuard guard(writing_, true);
    map_.clear();
    // Default map: parameter i answers to NRPN i, so a freshly reset plug-in has every parameter
    // on the NRPN with its own index.
    for (int i = 0; i < param_count(); ++i)
        map_.bind(controller_key::nrpn(i), i);
}

bool MidiMgr::bind_locked(int target, int type, int number) {
    // Callers must hold the writer guard. An invalid controller or target returns false before the
    // map is touched.
    if (!controller_key::valid(type, number) || !MidiControlMap::valid_target(target)) return false;
    return map_.bind(controller_key::make(type, number), target);
}

bool MidiMgr::bind(int target, int type, int number) {
    const WriteGuard guard(writing_, true);
    return bind_locked(target, type, number);
}

void MidiMgr::unbind_index(int target) {
    const WriteGuard guard(writing_, true);
    map_.unbind_target(target);
}

MidiMgr::Mapping MidiMgr::map_controller(std::int32_t key, int value) {
    // A non-negative target means learning is armed; -1 means disarmed.
    const int t = autobind_target_.load(std::memory_order_acquire);
    // NRPN keys never learn, which keeps the default NRPN bindings from being taken over.
    if (t >= 0 && controller_key::type_of(key) != controller_key::TypeNrpn) {
        // Only one attempt is made on this thread. If the editor is writing, learning waits for
        // the next controller message while the look-up below still runs.
        const WriteGuard guard(writing_, false);
        if (guard.held() && map_.bind(key, t)) {
            last_binding_.store((static_cast<std::int64_t>(t) << 32) |
                                    static_cast<std::uint32_t>(key),
                                std::memory_order_release);
            // The target goes into the high 32 bits and the key into the low bits, so the editor
            // reads both from one atomic load.
            if (get_autobind_mode() == 0) {
                int expected = t;
                // In one-shot mode the target is disarmed only if it is still t. If the editor
                // armed another target meanwhile, the compare fails and that target stays armed.
                autobind_target_.compare_exchange_strong(expected, -1, std::memory_order_acq_rel);
            }
        }
    }
    Mapping m;
    m.target = map_.find(key);
    // An unmapped key keeps the defaults target -1 and value -1.0.
    if (m.target >= 0) m.value = value * PerStep;
    return m;
}

MidiMgr::Binding MidiMgr::get_last_binding() const {
    const std::int64_t b = last_binding_.load(std::memory_order_acquire);
    Binding out;
    // Shifting right by 32 gives back the target; the low 32 bits give back the key.
    if (b == NoBinding) return out;
    out.valid = true;
    out.target = static_cast<int>(b >> 32);
    out.key = static_cast<std::int32_t>(b & 0xFFFFFFFF);
    return out;
}

int MidiMgr::echo_param(int channel, int index, float value) {
    const std::int32_t key = map_.key_of(index);
    // No binding for this index gives -2, and nothing is sent.
    if (key < 0) return -2;
    // NaN becomes 0, and values are clamped to 0..1 before scaling. For example, 0.25 gives x =
    // nearest of 4095.75 = 4096.
    const double v = std::isnan(value) ? 0.0 : std::fmin(std::fmax(value, 0.0), 1.0);
    const int x = nearest_int(v * 16383.0);
    const int type = controller_key::type_of(key), number = controller_key::number_of(key);
    bool ok = false;
    // RPN and NRPN carry all 14 bits in one call. A CC carries the coarse 7 bits, x >> 7 (32 for x
    // = 4096).
    if (type == controller_key::TypeNrpn) {
        ok = nrpn(channel, number, x) != 0;
    } else if (type == controller_key::TypeRpn) {
        ok = rpn(channel, number, x) != 0;
    } else {
        // Status type 11 is a control change; the key's type field is the controller number.
        ok = channel_message(channel, 11, type, x >> 7) != 0;
        // The fine half of the first 32 controllers.
        if (ok && type < 32) ok = channel_message(channel, 11, type + 32, x & 127) != 0;
    }
    // Without an output device, forward returns 0, so the echo reports -1.
    return ok ? 0 : -1;
}

// --- the way out ------------------------------------------------------------------------------

template <typename... Params, typename... Args>
int MidiMgr::forward(int (MidiReceiverInterface::*op)(Params...), Args... args) {
    // The call goes through the receiver interface of the linked output device. With no device it
    // returns 0 and nothing is sent.
    auto out = out_.use();
    return out ? (static_cast<MidiReceiverInterface*>(out.get())->*op)(args...) : 0;
}

int MidiMgr::set_time(int sample_offset) {
    return forward(&MidiReceiverInterface::set_time, sample_offset);
}

int MidiMgr::note_on(int channel, int note, float pitch, int reserved, float velocity, int count) {
    return forward(&MidiReceiverInterface::note_on, channel, note, pitch, reserved, velocity,
                   count);
}

int MidiMgr::note_off(int channel, int note, float velocity) {
    return forward(&MidiReceiverInterface::note_off, channel, note, velocity);
}

int MidiMgr::key_pressure(int channel, int note, float pressure) {
    return forward(&MidiReceiverInterface::key_pressure, channel, note, pressure);
}

int MidiMgr::pitch_bend(int channel, float amount) {
    return forward(&MidiReceiverInterface::pitch_bend, channel, amount);
}

int MidiMgr::program_change(int channel, int program) {
    return forward(&MidiReceiverInterface::program_change, channel, program);
}

int MidiMgr::rpn(int channel, int number, int value) {
    return forward(&MidiReceiverInterface::rpn, channel, number, value);
}

int MidiMgr::nrpn(int channel, int number, int value) {
    return forward(&MidiReceiverInterface::nrpn, channel, number, value);
}

int MidiMgr::channel_message(int channel, int status, int data1, int data2) {
    return forward(&MidiReceiverInterface::channel_message, channel, status, data1, data2);
}

int MidiMgr::one_byte(int byte) {
    return forward(&MidiReceiverInterface::one_byte, byte);
}

int MidiMgr::raw_message(int status, int data1, int data2) {
    return forward(&MidiReceiverInterface::raw_message, status, data1, data2);
}

// --- settings ------------------------------------------------------------------------------

int MidiMgr::write_settings(basic::ConfKeyMulti& root) {
    auto midi = std::make_unique<basic::ConfKeyMulti>("midi");
    auto map = std::make_unique<basic::ConfKeyMulti>("control_map");
    map->set_comment(std::string("Bind param with ") + CcPrefix + ", " + RpnPrefix + " or " +
                     NrpnPrefix + " as prefix + CC/(N)RPN #.");
    // Each binding becomes an "id_<target>" entry whose text is the controller, for example "id_3"
    // = "nrpn_3".
    for (const auto& [target, key] : map_.entries()) {
        auto entry =
            std::make_unique<basic::ConfKeyData>(IdPrefix + std::to_string(target), key_text(key));
        // Only targets below the parameter count are parameters with names to add as a comment.
        // Higher targets are written without one.
        if (target < param_count()) {
            // The zeroed buffer and the size passed leave room for a terminator.
            char name[129] = {};
            algo_->use_param(target)->get_name(name, sizeof(name));
            entry->set_comment(name);
        }
        map->append_key(std::move(entry));
    }
    midi->add_key(std::move(map));
    int result = 0;
    // The dispatcher adds its device choices to the same "midi" key. Its result is what this call
    // returns.
    if (dispatcher_ != nullptr) result = dispatcher_->write_settings(*midi);
    root.add_key(std::move(midi));
    return result;
}

void MidiMgr::read_control_map(const basic::ConfKeyMulti& map) {
    const WriteGuard guard(writing_, true);
    // The map is not cleared first, so bindings the file does not name stay as they are.
    for (int i = 0; i < map.get_nbr_children(); ++i) {
        const auto* data = dynamic_cast<const basic::ConfKeyData*>(&map.use_child(i));
        if (data == nullptr) continue;
        const auto* text = dynamic_cast<const basic::ConfKeyContentString*>(&data->use_content());
        if (text == nullptr) continue;
        int target = 0, number = 0;
        // Children that are not string data, or whose name lacks the id_ prefix, are skipped.
        if (!parse_prefixed(data->get_name(), IdPrefix, target)) continue;
        const std::string& value = text->get_string();
        // A CC is bound with the controller number as its type and number 0, the same form
        // key_text writes. Any binding that bind_locked rejects is dropped without a trace.
        if (parse_prefixed(value, CcPrefix, number))
            bind_locked(target, number, 0);
        else if (parse_prefixed(value, RpnPrefix, number))
            bind_locked(target, controller_key::TypeRpn, number);
        else if (parse_prefixed(value, NrpnPrefix, number))
            bind_locked(target, controller_key::TypeNrpn, number);
    }
}

int MidiMgr::read_settings(basic::ConfKeyMulti& root) {
    auto* midi = dynamic_cast<basic::ConfKeyMulti*>(root.find_key("midi"));
    // Without a "midi" key, nothing changes and the result is 0.
    if (midi == nullptr) return 0;
    // A "midi" key without a control map still lets the dispatcher read the devices.
    if (const auto* map = dynamic_cast<const basic::ConfKeyMulti*>(midi->find_key("control_map")))
        read_control_map(*map);
    return dispatcher_ != nullptr ? dispatcher_->read_settings(*midi) : 0;
}

} // namespace zevu
