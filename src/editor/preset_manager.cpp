/*
 * Builds and tears down the preset panel. The constructor sizes the memory listeners. init() links
 * the interpolator to the bank, host and algorithm, fills every memory from the live program and
 * wires the shared context into every listener. It then attaches the listeners to the controls
 * that exist, overlays factory memories from a bank resource and sets the starting fade time.
 * close(), which the destructor also calls, stops every running morph so no timer outlives its
 * listener.
 */
#include "editor/preset_manager.h"

#include "editor/preset_controls.h"
#include "framework/dsp_interface.h"
#include "framework/gui_interface.h"
#include "gui/flip_flop.h"
#include "gui/knob.h"
#include "gui/push_button.h"
#include "gui/text_box.h"
#include "presets/bank_file.h"
#include "sys/library_path.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zevu {

namespace {

// Program changes from the editor itself carry this source: not the user, not a refresh.
constexpr int SourceProgram = 255;

// Absent controls are allowed; a null control is simply skipped.
void attach(diviva::ControlInterface* control, diviva::EventListenerInterface& listener) {
    if (control != nullptr) control->set_listener(&listener);
}

} // namespace

PresetManager::PresetManager(int memory_count)
    : memory_count_(std::max(memory_count, 1)), memory_listeners_(memory_count_) {
    file_selector_.set_types({{BankFileLabel, BankFilePattern}});
}

PresetManager::~PresetManager() {
    close();
}

void PresetManager::init(GuiInterface& gui, ProgStLdInterface* interpolator,
                         const PresetControls& controls, const char* resource_name) {
    if (initialised_) return;
    DspInterface* algo = gui.get_plugin();
    HostGuiInterface* host = gui.get_host_gui();
    if (algo == nullptr || host == nullptr)
        throw std::runtime_error("zevu::PresetManager::init() : The editor has no plug-in.");
    gui_ = &gui;
    // A null interpolator falls back to the owned default one.
    interpolator_ = interpolator != nullptr ? interpolator : &default_interpolator_;

    memories_.resize(memory_count_);
    interpolator_->set_links(&memories_, host, algo);
    std::vector<PresetNumberListener*> listeners;
    for (int i = 0; i < memory_count_; ++i) {
        PresetNumberListener& l = memory_listeners_[static_cast<std::size_t>(i)];
        // Each memory starts as a copy of the live program, so recalling a memory before any store
        // morphs to the sound the editor started with.
        interpolator_->capture_current(memories_.use_program(i));
        l.set_index(i);
        l.set_context(&context_);
        listeners.push_back(&l);
    }

    context_.set_interpolator(interpolator_);
    context_.set_memory_listeners(listeners);
    // -1 means no memory is chosen yet, so the name box renames the live program.
    context_.set_current(-1);
    context_.set_mode_listener(&mode_);
    context_.set_fader_listener(&fader_);
    context_.set_display_listener(&display_);
    context_.set_load_listener(&load_);
    context_.set_save_listener(&save_);
    context_.set_name_listener(&name_);
    for (GenericPresetListener* l : std::initializer_list<GenericPresetListener*>{
             &mode_, &selector_, &name_, &display_, &fader_, &load_, &save_})
        l->set_context(&context_);
    selector_.set_memory_count(memory_count_);
    load_.set_bank(&file_selector_, &memories_);
    save_.set_bank(&file_selector_, &memories_);

    attach(controls.mode, mode_);
    attach(controls.fade_time_box, display_);
    attach(controls.fade_time, fader_);
    attach(controls.load_bank, load_);
    attach(controls.save_bank, save_);
    attach(controls.menu, selector_);
    attach(controls.name, name_);
    // Only as many buttons as both the panel's array and memory_count_ allow get listeners. For
    // example, with 12 memories and an array of 8, memories 9 to 12 are reachable only through the
    // menu.
    const int buttons = std::min(memory_count_, static_cast<int>(std::size(controls.memories)));
    for (int i = 0; i < buttons; ++i)
        attach(controls.memories[i], memory_listeners_[static_cast<std::size_t>(i)]);

    // Shows the fader listener's current time, which is 0 before the fader is first set. The fade
    // setting at the end of init() refreshes it.
    display_.show(fader_.get_fade_time());
    initialised_ = true;

    if (resource_name != nullptr && *resource_name != '\0') {
        BankManager factory;
        // A non-zero result leaves the captured memories in place. A bank with more programs than
        // memory_count_ is cut short; a bank with fewer replaces only the first memories.
        if (load_bank_resource(resource_name, factory) == 0) {
            const int n = std::min(factory.get_nbr_programs(), memory_count_);
            for (int i = 0; i < n; ++i)
                memories_.set_program(i, factory.use_program(i));
        }
    }

    // 1 s maps to log(2)/log(100), about 0.15 of the fader's travel.
    const double position = PresetTimeFaderListener::position_of(InitialFadeSeconds);
    // Without a knob, fader_ is told directly, so the fade time and its display still become 1 s.
    if (controls.fade_time != nullptr)
        static_cast<diviva::ControlInterface*>(controls.fade_time)
            ->set_value_program(position, SourceProgram);
    else
        fader_.value_changed(position, SourceProgram);
}

void PresetManager::close() {
    if (!initialised_) return;
    // Running morphs' timers are cleared before the flag drops; a second close() does nothing.
    context_.stop_all_morphs();
    initialised_ = false;
}

void PresetManager::set_bank_directory(const std::string& directory) {
    const std::string& path = file_selector_.get_path();
    // Keeps only the text after the last slash or backslash. For example, path "a/b/x.pbk" with
    // directory "d" becomes "d" + separator + "x.pbk". A path with no slash is kept whole.
    const std::size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    file_selector_.set_path(directory + sys::path_separator() + name);
}

} // namespace zevu
