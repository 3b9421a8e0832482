/*
 * Implements the VST 2 plug-in behind the AEffect record. The host calls in through five C
 * callbacks that recover the object from the record, catch every exception and route to dispatch,
 * process, set_parameter and get_parameter. Parameter changes from the host, the editor and
 * programs pass through per-parameter priority records. The last accepted normalized value is
 * mirrored in current_values_, so the current program can be written back into the bank before a
 * program switch, a copy or a chunk save. The factory runs start_stage1 and then start_stage2
 * after construction; effClose deletes the object through the dispatcher.
 */
#include "host/vst2_plugin.h"

#include "framework/nearest_int.h"
#include "framework/text_buffer.h"
#include "host/host_dsp_vst2_win.h"
#include "host/vst2_win_editor.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi/vst2_midi_dev_sel_comp.h"
#include "presets/program_slot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace zevu {

namespace {

// The host-facing callbacks: nothing may unwind into the host.
std::intptr_t VST2_CALL dispatcher_cb(vst2::AEffect* e, std::int32_t op, std::int32_t index,
                                      std::intptr_t value, void* ptr, float opt) {
    // When no object comes back from the record, every opcode answers 0.
    Vst2Plugin* p = Vst2Plugin::from(e);
    if (p == nullptr) return 0;
    // Deleting the plug-in also destroys the AEffect record it contains, so nothing touches p or e
    // afterwards. It answers 1.
    if (op == vst2::effClose) {
        try {
            delete p;
        } catch (...) {
        }
        return 1;
    }
    try {
        return p->dispatch(op, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

// Accumulating and replacing processing share one path; the flag tells process which one to use.
void VST2_CALL process_cb(vst2::AEffect* e, float** in, float** out, std::int32_t n) {
    try {
        Vst2Plugin::from(e)->process(in, out, n, true);
    } catch (...) {
    }
}

void VST2_CALL process_replacing_cb(vst2::AEffect* e, float** in, float** out, std::int32_t n) {
    try {
        Vst2Plugin::from(e)->process(in, out, n, false);
    } catch (...) {
    }
}

void VST2_CALL set_parameter_cb(vst2::AEffect* e, std::int32_t index, float value) {
    try {
        Vst2Plugin::from(e)->set_parameter(index, value);
    } catch (...) {
    }
}

float VST2_CALL get_parameter_cb(vst2::AEffect* e, std::int32_t index) {
    try {
        return Vst2Plugin::from(e)->get_parameter(index);
    } catch (...) {
        return 0.0f;
    }
}

} // namespace

// Fills the AEffect record the host reads: callbacks, back-pointer, counts, flags and id. The
// parameter count sizes both the priority list and the current-value array.
Vst2Plugin::Vst2Plugin(vst2::HostCallback host, std::unique_ptr<DspInterface> algo,
                       std::unique_ptr<GuiInterface> gui, MidiReceiverInterface* midi,
                       const BankManager& bank, std::int32_t unique_id,
                       ParamPriorityList::Clock clock)
    : host_(host), bank_(bank), priorities_(std::move(clock)), algo_(std::move(algo)),
      gui_(std::move(gui)), midi_(midi) {
    effect_.magic = vst2::Magic;
    effect_.dispatcher = dispatcher_cb;
    effect_.process = process_cb;
    effect_.setParameter = set_parameter_cb;
    effect_.getParameter = get_parameter_cb;
    effect_.processReplacing = process_replacing_cb;
    effect_.processDoubleReplacing = nullptr;
    effect_.ioRatio = 1.0f;
    // Each callback finds this instance through this pointer in the record.
    effect_.object = this;
    effect_.version = Version;

    effect_.numPrograms = bank_.get_nbr_programs();
    effect_.numParams = algo_->get_nbr_params();
    priorities_.resize(effect_.numParams);
    current_values_ =
        std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(effect_.numParams));
    build_bus_maps();
    // Replacing processing is always offered. The mono and synth flags follow the algorithm's
    // properties.
    effect_.flags = vst2::effFlagsCanReplacing;
    if (algo_->get_num_property("can_mono") != 0.0) effect_.flags |= vst2::effFlagsCanMono;
    if (equals_no_case(algo_->get_str_property("plugin_category"), "instrument"))
        effect_.flags |= vst2::effFlagsIsSynth;
    effect_.uniqueID = unique_id;
    // MIDI parts exist only when a receiver is given, and the code below tests midi_mgr_ before
    // using them. The VST MIDI component is tied to the host callback and to this record.
    if (midi_ != nullptr) {
        midi_mgr_ = std::make_unique<MidiMgr>();
        vst_midi_ = std::make_unique<Vst2MidiDevSelComp>();
        midi_dispatcher_ = std::make_unique<MidiDevSelDispatcher>();
        midi_mgr_->init(midi_, algo_.get(), midi_dispatcher_.get(), this);
        midi_dispatcher_->add_component(vst_midi_.get());
        vst_midi_->set_host(host_, &effect_);
    }
}

Vst2Plugin::~Vst2Plugin() {
    // The algorithm first, then the editor's stop stage, then deletion: the editor binding, the
    // algorithm, the GUI.
    try {
        // All three shutdowns share one try: if one throws, the later ones are skipped, but the
        // resets below still run.
        algo_->shutdown();
        if (midi_mgr_) midi_mgr_->shutdown();
        if (gui_ != nullptr) gui_->shutdown();
    } catch (...) {
    }
    // MIDI parts go before the algorithm they were given. The window goes after the GUI that draws
    // into it, and the host adapters, which the algorithm and GUI point at, go last.
    midi_dispatcher_.reset();
    vst_midi_.reset();
    midi_mgr_.reset();
    editor_.reset();
    algo_.reset();
    gui_.reset();
    editor_window_.reset();
    host_gui_.reset();
    host_dsp_.reset();
}

void Vst2Plugin::adopt_gui_parts(std::unique_ptr<HostGuiInterface> host_gui,
                                 std::unique_ptr<diviva::WindowInterface> window) {
    host_gui_ = std::move(host_gui);
    editor_window_ = std::move(window);
}

// A non-null editor also sets effFlagsHasEditor for the host; a null editor clears nothing.
void Vst2Plugin::set_editor(std::unique_ptr<Vst2WinEditor> editor) {
    editor_ = std::move(editor);
    if (editor_) effect_.flags |= vst2::effFlagsHasEditor;
}

// Numbers host pins consecutively across buses, at most two per bus; unused slots stay -1.
// Example: a stereo input bus then a mono one give in_map_ {0,1},{2,-1} and numInputs 3.
void Vst2Plugin::build_bus_maps() {
    int counter = 0;
    for (int b = 0; b < algo_->get_nbr_in_buses(); ++b) {
        std::array<int, 2> entry{-1, -1};
        for (int k = 0; k < std::min(algo_->use_in_bus(b).get_nbr_channels(), 2); ++k)
            entry[k] = counter++;
        in_map_.push_back(entry);
    }
    effect_.numInputs = counter;
    counter = 0;
    for (int b = 0; b < algo_->get_nbr_out_buses(); ++b) {
        std::array<int, 2> entry{-1, -1};
        for (int k = 0; k < std::min(algo_->use_out_bus(b).get_nbr_channels(), 2); ++k)
            entry[k] = counter++;
        out_map_.push_back(entry);
    }
    effect_.numOutputs = counter;
}

// Maps a bus and a channel (0 or 1) to its host pin. Returns -1 when either is out of range or the
// slot is unmapped.
int Vst2Plugin::host_channel(bool input, int bus, int channel) const {
    const auto& map = input ? in_map_ : out_map_;
    if (bus < 0 || bus >= static_cast<int>(map.size()) || channel < 0 || channel > 1) return -1;
    return map[static_cast<std::size_t>(bus)][static_cast<std::size_t>(channel)];
}

void Vst2Plugin::start_stage1() {
    algo_->init();
    // Chunks are offered only when the first program has extra data.
    if (bank_.use_program(0).get_extra_size() > 0) effect_.flags |= vst2::effFlagsProgramChunks;
    if (midi_mgr_) {
        // Whatever fails here leaves the plug-in without that port, not without sound.
        midi_mgr_->start();
        midi_dispatcher_->init_components();
        midi_dispatcher_->open_default(true);
    }
    if (gui_ != nullptr) gui_->init();
}

void Vst2Plugin::start_stage2() {
    // Seeds current_values_ from the reset values. A slot shorter than the parameter count
    // therefore leaves the remaining values at their defaults.
    algo_->reset_params();
    for (int i = 0; i < num_params(); ++i)
        current_values_[static_cast<std::size_t>(i)].store(algo_->use_param(i)->get_normalized(),
                                                           std::memory_order_relaxed);
    // A new instance sounds like its current program, so what the host shows, saves and
    // plays agree from the start. Nobody changed anything: nothing is echoed to MIDI.
    const ProgramSlot first = bank_.use_program(get_current_program());
    // An empty slot is not loaded, and the reset values stay.
    if (first.get_nbr_params() > 0) load_slot(first);
    if (gui_ != nullptr) gui_->set_default_state();
}

// Every query to the host passes this record. With no host callback the answer is 0.
std::intptr_t Vst2Plugin::call_host(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                    void* ptr, float opt) {
    return host_ != nullptr ? host_(&effect_, opcode, index, value, ptr, opt) : 0;
}

// --- parameter arbitration --------------------------------------------------------------

bool Vst2Plugin::can_change_param(int index, int priority) {
    // Tests the priority without claiming; out-of-range indices are refused.
    if (index < 0 || index >= num_params()) return false;
    return priorities_.at(index).test(priority, priorities_.now());
}

bool Vst2Plugin::claim_param(int index, int priority) {
    if (index < 0 || index >= num_params()) return false;
    return priorities_.at(index).claim(priority, priorities_.now());
}

void Vst2Plugin::release_param(int index, int priority) {
    if (index < 0 || index >= num_params()) return;
    priorities_.at(index).release(priority);
}

// Claim and write form one step. A priority that fails the test against the current holder within
// its hold is dropped, and the call returns false. An accepted value is mirrored for syncing, sent
// to the algorithm and shown in the GUI with its priority.
bool Vst2Plugin::change_param(int index, float value, int priority) {
    if (index < 0 || index >= num_params()) return false;
    if (!priorities_.at(index).claim(priority, priorities_.now())) return false;
    current_values_[static_cast<std::size_t>(index)].store(value, std::memory_order_relaxed);
    algo_->use_param(index)->change_normalized(value);
    if (gui_ != nullptr) gui_->param_changed(index, value, priority);
    return true;
}

// Only an accepted change is echoed to MIDI and reported to the host as automation, followed by a
// display refresh.
bool Vst2Plugin::change_param_automated(int index, float value, int priority) {
    const bool changed = change_param(index, value, priority);
    if (changed) {
        if (midi_mgr_) midi_mgr_->echo_param(0, index, value);
        call_host(vst2::audioMasterAutomate, index, 0, nullptr, value);
        call_host(vst2::audioMasterUpdateDisplay);
    }
    return changed;
}

// Stores the slot in the bank at the current program and hands it to the algorithm, then mirrors
// up to num_params values. It claims nothing and notifies no GUI, MIDI or host.
void Vst2Plugin::load_slot(const ProgramSlot& slot) {
    bank_.set_program(get_current_program(), slot);
    algo_->set_program_name(slot.get_name());
    algo_->load_program(slot);
    const int n = std::min(slot.get_nbr_params(), num_params());
    for (int i = 0; i < n; ++i)
        current_values_[static_cast<std::size_t>(i)].store(slot.get_param(i),
                                                           std::memory_order_relaxed);
}

// The whole slot reaches the algorithm through load_slot. Only parameters whose claim succeeds are
// shown in the GUI, echoed to MIDI and, when automate is set, reported to the host. With
// release_after, each claim is released at once, which sets the holder back to 0.
void Vst2Plugin::apply_program(const ProgramSlot& slot, int priority, bool release_after,
                               bool automate) {
    // One timestamp serves the whole pass, so every parameter is claimed at the same instant.
    const double now = priorities_.now();
    const int n = slot.get_nbr_params();
    load_slot(slot);
    for (int i = 0; i < std::min(n, num_params()); ++i) {
        if (!priorities_.at(i).claim(priority, now)) continue;
        const float v = slot.get_param(i);
        if (gui_ != nullptr) gui_->param_changed(i, v, priority);
        if (midi_mgr_) midi_mgr_->echo_param(0, i, v);
        if (automate) call_host(vst2::audioMasterAutomate, i, 0, nullptr, v);
        if (release_after) priorities_.at(i).release(priority);
    }
    call_host(vst2::audioMasterUpdateDisplay);
}

// Copies the mirrored live values into the bank's current program, so edits made since the last
// load survive a program switch, a copy or a chunk save.
void Vst2Plugin::sync_current_program() {
    ProgramSlot& slot = bank_.use_program(get_current_program());
    const int n = std::min(slot.get_nbr_params(), num_params());
    for (int i = 0; i < n; ++i)
        slot.set_param(
            i, current_values_[static_cast<std::size_t>(i)].load(std::memory_order_relaxed));
}

// The outgoing program is saved before the index changes. The new program is applied at program
// priority, released at once, and not reported as automation.
void Vst2Plugin::set_program(int number) {
    sync_current_program();
    current_program_.store(number, std::memory_order_relaxed);
    const ProgramSlot slot = bank_.use_program(number);
    apply_program(slot, PriorityProgram, true, false);
}

// Host writes go through the same arbitration at host priority, so they are dropped while a holder
// the host's priority does not reach is within its hold.
void Vst2Plugin::set_parameter(std::int32_t index, float value) {
    if (index < 0 || index >= num_params()) return;
    change_param(index, value, PriorityHost);
}

// Reads the algorithm's value, not current_values_.
float Vst2Plugin::get_parameter(std::int32_t index) {
    if (index < 0 || index >= num_params()) return 0.0f;
    return algo_->use_param(index)->get_normalized();
}

// --- audio --------------------------------------------------------------------------------

void Vst2Plugin::forward_tempo() {
    // Runs once per block. A missing host adapter, no time record, an invalid tempo or a zero
    // tempo leaves the previous tempo in place.
    if (algo_->get_host() == nullptr) return;
    TempoInfo info;
    info.tempo_wanted = true;
    algo_->get_host()->get_tempo_info(info);
    if (info.no_time_info || !info.tempo_wanted) return;
    const auto tempo = static_cast<float>(info.tempo);
    if (tempo == 0.0f) return;
    algo_->set_tempo(tempo);
    if (editor_) editor_->set_tempo(tempo);
}

void Vst2Plugin::process(float** inputs, float** outputs, std::int32_t frames, bool adding) {
    // Empty blocks and missing buffer arrays are skipped before any tempo or MIDI work.
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) return;
    process_block(inputs, outputs, frames, adding);
}

void Vst2Plugin::process_block(float** inputs, float** outputs, std::int32_t frames, bool adding) {
    forward_tempo();
    // MIDI block handling brackets the algorithm's call: begin_block before it, and set_time(0)
    // then end_block after it.
    if (midi_mgr_) midi_mgr_->begin_block();
    // The algorithm takes the output buffers before the input buffers.
    if (adding)
        algo_->process_adding(outputs, inputs, frames, 0);
    else
        algo_->process_replacing(outputs, inputs, frames, 0);
    if (midi_mgr_) {
        midi_mgr_->set_time(0);
        midi_mgr_->end_block();
    }
}

void Vst2Plugin::process_events(const vst2::VstEvents* events) {
    // Events are dropped unless MIDI parts exist and the VST MIDI input is open.
    if (!midi_mgr_ || events == nullptr || !vst_midi_->use_input().is_open()) return;
    // The list runs past the two pointers the record declares.
    vst2::VstEvent* const* list = events->events;
    for (std::int32_t i = 0; i < events->numEvents; ++i) {
        const vst2::VstEvent* e = list[i];
        // Only MIDI events are passed on; null entries and other event types are skipped.
        if (e == nullptr || e->type != vst2::kVstMidiType) continue;
        vst_midi_->use_input().process_event(*reinterpret_cast<const vst2::VstMidiEvent*>(e));
    }
}

// --- lifecycle ---------------------------------------------------------------------------------

void Vst2Plugin::update_automation_threshold() {
    // Picks the highest automation level at which that level and all lower ones together still fit
    // within the host's automatable count. Example: the host says 3 and the levels are 0,0,1,1;
    // the running totals are 2 then 4, so the threshold becomes 0. A count of 0 or less, or a
    // lowest level that alone exceeds it, leaves the threshold unchanged.
    const auto n = static_cast<long long>(call_host(vst2::audioMasterGetNumAutomatableParameters));
    if (n <= 0) return;
    std::map<int, long long> per_level;
    for (int i = 0; i < num_params(); ++i)
        ++per_level[algo_->use_param(i)->get_automation_level()];
    long long total = 0;
    for (const auto& [level, count] : per_level) {
        total += count;
        if (total > n) break;
        threshold_.store(level, std::memory_order_relaxed);
    }
}

// Frees the last chunk buffer, reads the automation threshold again and resets the algorithm. With
// a MIDI receiver it also asks the host for MIDI.
void Vst2Plugin::resume() {
    chunk_.clear();
    chunk_.shrink_to_fit();
    update_automation_threshold();
    algo_->reset();
    if (midi_ != nullptr) call_host(vst2::audioMasterWantMidi, 0, 1);
}

void Vst2Plugin::suspend() {
    chunk_.clear();
    chunk_.shrink_to_fit();
    algo_->reset();
}

void Vst2Plugin::set_sample_rate(float rate) {
    // Rejects zero, negative, NaN and infinite rates; NaN fails the first test because every
    // comparison with it is false.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return;
    algo_->set_sample_rate(rate);
    algo_->reset();
}

// --- chunks ------------------------------------------------------------------------------------

std::intptr_t Vst2Plugin::get_chunk(bool program, void** out) {
    // Syncs the live values into the bank first, so the chunk holds what is currently playing. The
    // buffer is a member: the pointer given to the host stays valid until the next get_chunk, or
    // until suspend or resume clears it.
    if (out == nullptr) return 0;
    sync_current_program();
    const basic::SerializableInterface& object =
        program ? static_cast<const basic::SerializableInterface&>(
                      bank_.use_program(get_current_program()))
                : static_cast<const basic::SerializableInterface&>(bank_);
    const int size = object.get_serialized_size();
    chunk_.assign(static_cast<std::size_t>(std::max(size, 0)), 0);
    // A non-positive size or a serializer error returns 0 and leaves *out unchanged.
    if (size <= 0 || object.serialize(chunk_.data()) != 0) return 0;
    *out = chunk_.data();
    return size;
}

std::intptr_t Vst2Plugin::set_chunk(bool program, const void* data, std::intptr_t size) {
    // The host's byte count bounds the read: a damaged chunk is refused and changes nothing.
    if (data == nullptr || size <= 0) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const int current = get_current_program();
    int result = 0;
    if (program) {
        // The program is decoded into a copy, so the bank changes only when decoding succeeds.
        ProgramSlot slot = bank_.use_program(current);
        result = slot.deserialize(bytes, static_cast<std::size_t>(size));
        if (result == 0) bank_.set_program(current, slot);
    } else {
        // A whole bank is decoded into a fresh manager and swapped in only on success. The program
        // count is published again, and a current index past the new end falls back to 0.
        BankManager bank;
        result = bank.deserialize(bytes, static_cast<std::size_t>(size));
        if (result == 0) {
            bank_ = std::move(bank);
            effect_.numPrograms = bank_.get_nbr_programs();
            if (current >= bank_.get_nbr_programs())
                current_program_.store(0, std::memory_order_relaxed);
        }
    }
    if (result != 0) return 0;
    // In both cases the current program is then applied as on a program change.
    const ProgramSlot slot = bank_.use_program(get_current_program());
    apply_program(slot, PriorityProgram, true, false);
    return 1;
}

// --- properties ----------------------------------------------------------------------------

std::intptr_t Vst2Plugin::get_parameter_properties(int index, vst2::VstParameterProperties* p) {
    if (p == nullptr || index < 0 || index >= num_params()) return 0;
    std::memset(p, 0, sizeof(*p));
    NormalizedParamInterface* param = algo_->use_param(index);
    param->get_name(p->label, sizeof(p->label));
    // The short label is the first seven characters of the name.
    copy_text(p->shortLabel, sizeof(p->shortLabel), std::string_view(p->label).substr(0, 7));
    // A discrete parameter reports the integer range read at both ends of the normalized scale,
    // and a span of exactly one counts as a switch. Example: ends 5 and 3 give min 3 and max 5;
    // ends 0 and 1 give a switch.
    if (param->is_discrete()) {
        const int a = nearest_int(param->from_normalized(0.0f)),
                  b = nearest_int(param->from_normalized(1.0f));
        const int lo = std::min(a, b), hi = std::max(a, b);
        if (hi - lo == 1) {
            p->flags = vst2::kVstParameterIsSwitch;
        } else {
            p->minInteger = lo;
            p->maxInteger = hi;
            p->flags = vst2::kVstParameterUsesIntegerMinMax;
        }
    } else {
        p->flags = vst2::kVstParameterCanRamp;
    }
    return 1;
}

// Finds the bus that holds the pin through the bus map; every pin on a bus gets that bus's name
// and stereo flag. An unknown pin returns 0 and leaves p unchanged.
std::intptr_t Vst2Plugin::get_pin_properties(bool input, int pin, vst2::VstPinProperties* p) {
    if (p == nullptr) return 0;
    const auto& map = input ? in_map_ : out_map_;
    for (std::size_t b = 0; b < map.size(); ++b) {
        if (map[b][0] != pin && map[b][1] != pin) continue;
        const AudioBus& bus = input ? algo_->use_in_bus(static_cast<int>(b))
                                    : algo_->use_out_bus(static_cast<int>(b));
        std::memset(p, 0, sizeof(*p));
        p->flags = vst2::kVstPinIsActive;
        if (bus.get_nbr_channels() == 2) p->flags |= vst2::kVstPinIsStereo;
        copy_text(p->label, 63, bus.get_name());
        return 1;
    }
    return 0;
}

std::intptr_t Vst2Plugin::can_do(const char* text) {
    if (text == nullptr) return 0;
    const std::string_view t(text);
    // The MIDI capabilities are claimed only when MIDI parts exist; otherwise the answer is -1.
    if (t == "sendVstMidiEvent" || t == "sendVstEvents" || t == "receiveVstMidiEvent" ||
        t == "receiveVstEvents")
        return midi_mgr_ ? 1 : -1;
    if (t == "receiveVstTimeInfo") return 1;
    return 0;
}

// --- the dispatcher --------------------------------------------------------------------------

std::intptr_t Vst2Plugin::dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                   void* ptr, float opt) {
    // text is ptr read as the host's string buffer and is touched only by the opcodes that use it.
    // param_ok guards the opcodes that index a parameter.
    char* text = static_cast<char*>(ptr);
    const bool param_ok = index >= 0 && index < num_params();
    switch (opcode) {
    case vst2::effOpen: return 0;
    case vst2::effSetProgram:
        // Program numbers outside the bank are ignored.
        if (value >= 0 && value < effect_.numPrograms) set_program(static_cast<int>(value));
        return 0;
    case vst2::effGetProgram: return get_current_program();
    case vst2::effSetProgramName:
        if (text != nullptr) {
            // Renames the current program in the bank and in the algorithm together.
            bank_.use_program(get_current_program()).set_name(text);
            algo_->set_program_name(text);
        }
        return 0;
    case vst2::effGetProgramName:
        if (text != nullptr)
            copy_text(text, TextCapacity, bank_.use_program(get_current_program()).get_name());
        return 0;
    case vst2::effGetParamLabel:
        if (param_ok && text != nullptr) algo_->use_param(index)->get_label(text, TextCapacity);
        return 0;
    case vst2::effGetParamDisplay:
        if (param_ok && text != nullptr)
            algo_->use_param(index)->get_current_display(text, TextCapacity);
        return 0;
    case vst2::effGetParamName:
        if (param_ok && text != nullptr) algo_->use_param(index)->get_name(text, TextCapacity);
        return 0;
    case vst2::effGetVu: return 0;
    case vst2::effSetSampleRate: set_sample_rate(opt); return 0;
    // The algorithm works on its own control grid: the host's block size changes nothing.
    case vst2::effSetBlockSize: return 0;
    // A value of 0 suspends; any other value resumes.
    case vst2::effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case vst2::effEditGetRect:
        return editor_ ? editor_->get_rect(static_cast<vst2::ERect**>(ptr)) : 0;
    case vst2::effEditOpen: return editor_ ? editor_->open(ptr) : 0;
    case vst2::effEditClose:
        if (editor_) editor_->close();
        return 0;
    case vst2::effEditIdle:
        if (editor_) editor_->idle();
        return 0;
    case vst2::effEditKeyDown:
    case vst2::effEditKeyUp: return editor_ ? -1 : 0;
    case vst2::effSetEditKnobMode: return 0;
    case vst2::effIdentify: return vst2::fourcc('N', 'v', 'E', 'f');
    // A non-zero index selects the current program alone; zero selects the whole bank.
    case vst2::effGetChunk: return get_chunk(index != 0, static_cast<void**>(ptr));
    case vst2::effSetChunk: return set_chunk(index != 0, ptr, value);
    case vst2::effProcessEvents: process_events(static_cast<const vst2::VstEvents*>(ptr)); return 1;
    case vst2::effCanBeAutomated:
        // An out-of-range index answers 1. A parameter can be automated when its level is at or
        // below the threshold set on resume.
        if (!param_ok) return 1;
        return algo_->use_param(index)->get_automation_level() <= automation_threshold() ? 1 : 0;
    case vst2::effString2Parameter: {
        // A null text answers 1. Otherwise the text is parsed in the parameter's own units,
        // converted, clamped to 0..1 and set at host priority.
        if (text == nullptr) return 1;
        if (!param_ok) return 0;
        NormalizedParamInterface* p = algo_->use_param(index);
        bool ok = false;
        const double v = p->parse(text, ok);
        if (!ok) return 0;
        set_parameter(index, std::clamp(p->to_normalized(v), 0.0f, 1.0f));
        return 1;
    }
    case vst2::effGetNumProgramCategories: return 1;
    case vst2::effGetProgramNameIndexed:
        if (index < 0 || index >= effect_.numPrograms || text == nullptr) return 0;
        copy_text(text, 64, bank_.use_program(index).get_name());
        return 1;
    case vst2::effCopyProgram:
        if (index < 0 || index >= effect_.numPrograms) return 0;
        sync_current_program();
        // The current program, synced first, is copied into the slot at index.
        bank_.set_program(index, bank_.use_program(get_current_program()));
        return 1;
    case vst2::effConnectInput:
    case vst2::effConnectOutput: return 1;
    case vst2::effGetInputProperties:
        return get_pin_properties(true, index, static_cast<vst2::VstPinProperties*>(ptr));
    case vst2::effGetOutputProperties:
        return get_pin_properties(false, index, static_cast<vst2::VstPinProperties*>(ptr));
    case vst2::effGetPlugCategory: {
        const std::string c = algo_->get_str_property("plugin_category");
        // Empty, "effect" and "hybrid" all map to the effect category; names are compared without
        // regard to case.
        if (c.empty() || equals_no_case(c, "effect") || equals_no_case(c, "hybrid"))
            return vst2::kPlugCategEffect;
        if (equals_no_case(c, "instrument")) return vst2::kPlugCategSynth;
        if (equals_no_case(c, "analyser")) return vst2::kPlugCategAnalysis;
        return vst2::kPlugCategUnknown;
    }
    case vst2::effGetEffectName:
        if (text == nullptr) return 0;
        copy_text(text, 31, algo_->get_str_property("plugin_name"));
        return 1;
    case vst2::effGetVendorString:
        if (text == nullptr) return 0;
        copy_text(text, 64, "Veltrax");
        return 1;
    case vst2::effGetProductString:
        if (text == nullptr) return 0;
        copy_text(text, 64,
                  "Veltrax " + algo_->get_str_property("plugin_name") + " " +
                      format_fixed(algo_->get_num_property("plugin_version"), 2));
        return 1;
    case vst2::effGetVendorVersion: {
        // Packs the version as major*256 + minor*16 + patch, taking minor and patch from the first
        // two decimals. Example: 1.25 gives 1, 2 and 5, so 256+32+5 = 293.
        const double v = algo_->get_num_property("plugin_version");
        const int major = static_cast<int>(std::floor(v));
        const double r1 = (v - major) * 10.0;
        const int minor = static_cast<int>(std::floor(r1));
        const int patch = static_cast<int>(std::floor((r1 - minor) * 10.0));
        return major * 256 + minor * 16 + patch;
    }
    case vst2::effCanDo: return can_do(text);
    case vst2::effGetTailSize: return 0;
    case vst2::effGetParameterProperties:
        return get_parameter_properties(index, static_cast<vst2::VstParameterProperties*>(ptr));
    case vst2::effKeysRequired: return 0;
    case vst2::effGetVstVersion: return VstVersion;
    case vst2::effSetBlockSizeAndSampleRate:
        // Some hosts announce the rate only here.
        set_sample_rate(opt);
        return 1;
    default: return 0;
    }
}

} // namespace zevu
