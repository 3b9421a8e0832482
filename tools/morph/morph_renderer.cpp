/*
 * Hosts the plug-in in-process with its editor open in an off-screen window, and drives both
 * offline on audio time instead of the wall clock. The file-scope values are shared by the static
 * host callback, the clock given to the editor and plug-in, and the one live renderer, which is
 * why the constructor refuses a second renderer. render walks the input in blocks and cuts each
 * block short at the next due window timer and at the recall sample. That way every timer tick and
 * the memory press land on their exact sample, and run_timers keeps due_ in step with the window's
 * live timers.
 */
#include "morph/morph_renderer.h"

#include "editor/carvelle_gui.h"
#include "gui/messages.h"
#include "host/plugin_entry.h"
#include "host/vst2_plugin.h"
#include "presets/bank_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace offline {

namespace {

// Seconds of audio that now() and the plug-in's clock lambda report; moved before each block and
// each timer tick.
double audio_now = 0.0;
MorphRenderer* current = nullptr;
vst2::VstTimeInfo* current_time = nullptr;
// Counts audioMasterAutomate calls; render resets it, and get_automation_count reads it.
int automation_count = 0;

} // namespace

int MorphRenderer::get_automation_count() const {
    return automation_count;
}

double MorphRenderer::now() {
    return audio_now;
}

// Answers three opcodes and returns 0 for the rest. Get-time hands out the live renderer's time_
// (tempo, rate, sample position), or 0 once no renderer holds it.
std::intptr_t VST2_CALL MorphRenderer::host_callback(vst2::AEffect*, std::int32_t opcode,
                                                     std::int32_t, std::intptr_t, void*, float) {
    switch (opcode) {
    case vst2::audioMasterVersion: return 2400;
    case vst2::audioMasterAutomate: ++automation_count; return 0;
    case vst2::audioMasterGetTime:
        return current_time != nullptr ? reinterpret_cast<std::intptr_t>(current_time) : 0;
    default: return 0;
    }
}

// The globals and the clock are pointed at this renderer before create_plugin runs. Each failure
// path below undoes them, so a later renderer can still be built.
MorphRenderer::MorphRenderer(double rate, int block, double tempo) : rate_(rate), block_(block) {
    if (current != nullptr)
        throw std::runtime_error("offline::MorphRenderer::MorphRenderer() : One at a time.");
    current = this;
    audio_now = 0.0;
    time_.sampleRate = rate;
    time_.tempo = tempo;
    time_.flags = vst2::kVstTempoValid;
    current_time = &time_;
    diviva::ControlInterface::set_clock(&MorphRenderer::now);
    effect_ = zevu::create_plugin(
        &MorphRenderer::host_callback, [] { return audio_now; },
        []() -> std::unique_ptr<diviva::WindowInterface> {
            return std::make_unique<diviva::OffscreenWindow>(diviva::Size{500, 422});
        });
    if (effect_ == nullptr || zevu::Vst2Plugin::from(effect_)->use_gui() == nullptr) {
        current = nullptr;
        current_time = nullptr;
        diviva::ControlInterface::set_clock(nullptr);
        throw std::runtime_error("offline::MorphRenderer::MorphRenderer() : No plug-in.");
    }
    plugin_ = zevu::Vst2Plugin::from(effect_);
    effect_->dispatcher(effect_, vst2::effOpen, 0, 0, nullptr, 0.0f);
    effect_->dispatcher(effect_, vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    effect_->dispatcher(effect_, vst2::effSetBlockSize, 0, block, nullptr, 0.0f);

    // The editor as a host opens it: its preset memories, fader and buttons are the user's.
    editor_ = dynamic_cast<CarvelleGui*>(plugin_->use_gui());
    // effOpen has already been sent here, so this failure path closes the plug-in, unlike the one
    // above.
    if (editor_ == nullptr ||
        effect_->dispatcher(effect_, vst2::effEditOpen, 0, 0, nullptr, 0.0f) != 1) {
        effect_->dispatcher(effect_, vst2::effClose, 0, 0, nullptr, 0.0f);
        current = nullptr;
        current_time = nullptr;
        diviva::ControlInterface::set_clock(nullptr);
        throw std::runtime_error("offline::MorphRenderer::MorphRenderer() : No editor.");
    }
    window_ = dynamic_cast<diviva::OffscreenWindow*>(editor_->get_window());
}

zevu::PresetManager& MorphRenderer::use_manager() {
    return editor_->use_presets();
}

// The editor closes before the plug-in; the process-wide hooks are released last, freeing the slot
// for the next renderer.
MorphRenderer::~MorphRenderer() {
    effect_->dispatcher(effect_, vst2::effEditClose, 0, 0, nullptr, 0.0f);
    effect_->dispatcher(effect_, vst2::effClose, 0, 0, nullptr, 0.0f);
    diviva::ControlInterface::set_clock(nullptr);
    current_time = nullptr;
    current = nullptr;
}

// Reads the memory into a program slot and applies it directly to the plug-in, bypassing the
// editor's memory button.
void MorphRenderer::load_memory(int index) {
    zevu::ProgramSlot slot;
    use_manager().use_memories().get_program(index, slot);
    plugin_->apply_program(slot, zevu::PluginCmdInterface::PriorityProgram, true, false);
}

void MorphRenderer::set_fade_time(double seconds) {
    editor_->use_misc().use_preset_controls().fade_time->set_value_user(
        zevu::PresetTimeFaderListener::position_of(seconds),
        diviva::EventListenerInterface::SourceUser);
}

// Drops due entries whose timers the window no longer runs, then schedules newly seen timers one
// period after `sample`. For example, a 100 ms timer first seen at sample 0 at 44100 Hz falls due
// at 4410.
std::int64_t MorphRenderer::run_timers(std::int64_t sample) {
    const std::map<int, int>& periods = window_->get_timer_periods();
    for (auto it = due_.begin(); it != due_.end();)
        it = periods.count(it->first) != 0 ? std::next(it) : due_.erase(it);
    for (const auto& [id, ms] : periods)
        if (due_.count(id) == 0) due_[id] = sample + std::llround(ms * 1e-3 * rate_);
    std::int64_t next = INT64_MAX;
    // A tick can start or stop timers: walk a copy, and look again for the next one.
    const std::map<int, std::int64_t> due = due_;
    for (const auto& [id, at] : due) {
        if (at > sample) continue;
        audio_now = static_cast<double>(at) / rate_;
        // A tick counts as a morph step when its id is the timer of any preset memory's listener.
        for (int i = 0; i < use_manager().get_memory_count(); ++i)
            morph_steps_ += use_manager().use_memory_listener(i).get_timer_id() == id;
        window_->tick(id, audio_now);
        const auto found = periods.find(id);
        // The next tick counts from the due sample, not from `sample`, so ticks never drift: due
        // at 4410 gives next at 8820. A timer that the tick itself stopped is left unscheduled.
        if (found != periods.end() && due_.count(id) != 0)
            due_[id] = at + std::llround(found->second * 1e-3 * rate_);
    }
    // Restores the block's own time after the ticks, then prunes again because ticks can stop
    // timers. Returns INT64_MAX when no timer runs.
    audio_now = static_cast<double>(sample) / rate_;
    for (auto it = due_.begin(); it != due_.end();)
        it = periods.count(it->first) != 0 ? std::next(it) : due_.erase(it);
    for (const auto& entry : due_)
        next = std::min(next, entry.second);
    return next;
}

// Toggles mains off then on to reset the plug-in. A mono input feeds both sides, and the input is
// copied because processReplacing takes non-const pointers.
std::vector<std::vector<float>> MorphRenderer::render(const std::vector<std::vector<float>>& input,
                                                      int recall, double recall_at) {
    const std::int64_t n = static_cast<std::int64_t>(input.at(0).size());
    std::vector<std::vector<float>> output(2, std::vector<float>(static_cast<std::size_t>(n)));
    std::vector<float> left = input.at(0), right = input.size() > 1 ? input[1] : input[0];
    effect_->dispatcher(effect_, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
    effect_->dispatcher(effect_, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    morph_steps_ = 0;
    automation_count = 0;
    due_.clear();
    // A negative recall_at gives -1, which pos never equals. For example, 0.5 s at 44100 Hz gives
    // 22050.
    const std::int64_t recall_sample =
        recall_at >= 0.0 ? std::llround(recall_at * rate_) : static_cast<std::int64_t>(-1);
    std::int64_t pos = 0;
    while (pos < n) {
        audio_now = static_cast<double>(pos) / rate_;
        time_.samplePos = static_cast<double>(pos);
        // The click goes to the memory's button before this block is processed, so the morph
        // starts exactly at recall_sample.
        if (pos == recall_sample && recall >= 0 && recall < preset_memory_count) {
            diviva::MouseClick press({0, 0}, diviva::MouseClick::Left);
            editor_->use_misc().use_preset_controls().memories[recall]->handle_message(press);
        }
        // Each block ends at the first of three points: the block size, the next due timer, or the
        // recall sample. For example, pos 22016 with 512-frame blocks would end at 22528, but
        // recall at 22050 cuts it there, so the next pass starts on the press.
        std::int64_t end = std::min(n, pos + block_);
        end = std::min(end, run_timers(pos));
        if (recall_sample > pos) end = std::min(end, recall_sample);
        float* ins[2] = {left.data() + pos, right.data() + pos};
        float* outs[2] = {output[0].data() + pos, output[1].data() + pos};
        effect_->processReplacing(effect_, ins, outs, static_cast<std::int32_t>(end - pos));
        pos = end;
    }
    return output;
}

} // namespace offline
