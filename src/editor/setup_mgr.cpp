/*
 * Builds and drives the setup popup menu. init stores the links once, attaches the button's
 * listener and one auto-bind listener per bound control, builds the menu, then starts the settings
 * manager and the file selector. open_menu refreshes check marks, graying and labels from the
 * current MIDI, mouse and web state before asking the button for the popup. Items and listeners
 * live as members or behind unique_ptr, so their addresses stay fixed while the menu points to
 * them.
 */
#include "editor/setup_mgr.h"

#include "editor/persistent_mouse_setting.h"
#include "editor/web_site_jump_interface.h"
#include "framework/dsp_interface.h"
#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/control_interface.h"
#include "gui/messages.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "sys/simple_message_box.h"

namespace zevu {

namespace {
// The longest parameter name the auto-bind entry shows.
constexpr int MaxTargetName = 128;
} // namespace

SetupMgr::SetupMgr(bool show_web_section, bool show_nrpn_item)
    : show_web_(show_web_section), show_nrpn_(show_nrpn_item) {}

SetupMgr::~SetupMgr() = default;

MidiMgr* SetupMgr::use_midi_mgr() const {
    return host_gui_ != nullptr ? host_gui_->use_midi_mgr() : nullptr;
}

MidiDevSelectorInterface* SetupMgr::use_device_selector() const {
    MidiMgr* midi = use_midi_mgr();
    return midi != nullptr ? midi->use_dispatcher() : nullptr;
}

int SetupMgr::init(GuiInterface* gui, const ParamBindingTable& bindings,
                   diviva::ControlInterface* setup_button, WebSiteJumpInterface* web_site_jump) {
    // A second call is refused before any state changes, so listeners are never attached twice.
    if (initialised_ || gui == nullptr || gui->get_plugin() == nullptr || setup_button == nullptr)
        return -1;
    initialised_ = true;
    gui_ = gui;
    host_gui_ = gui->get_host_gui();
    setup_button_ = setup_button;
    web_site_jump_ = web_site_jump;
    setup_button_->push_back_listener(&ctrl_listener_);
    PersistentMouseSetting::install();

    // Only bindings that have a control take part, and auto-bind listener k serves controls[k] at
    // parameter index indices[k]. With controls at 0 and 2, listener 1 serves index 2.
    std::vector<int> indices;
    std::vector<diviva::ControlInterface*> controls;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].control == nullptr) continue;
        indices.push_back(static_cast<int>(i));
        controls.push_back(bindings[i].control);
    }
    auto_bind_.init(indices, host_gui_);
    for (std::size_t k = 0; k < controls.size(); ++k)
        controls[k]->push_back_listener(&auto_bind_.use_listener(static_cast<int>(k)));

    build_menu();

    // initialised_ is already set at this point, so a settings failure returns its code but
    // open_menu still proceeds and init cannot be called again.
    if (const int r = setting_mgr_.init(gui->get_plugin()); r != 0) return r;
    if (MidiMgr* midi = use_midi_mgr()) setting_mgr_.add_client(midi);
    const std::string type = SettingsFileType;
    // The pattern is built from SettingsFileType, so the filter matches "*.cfg.txt".
    file_selector_.set_types({{"Veltrax plug-in setting file (*." + type + ")", "*." + type}});
    file_selector_.set_selected_type(0);
    return 0;
}

void SetupMgr::build_menu() {
    // The root is cleared first so that rebuilding does not add items twice; the web and device
    // entries are recreated for the same reason.
    root_.clear();
    root_.add(&about_);
    about_.set_listener(&about_listener_);
    if (show_web_) {
        root_.add(&web_title_);
        web_entries_.clear();
        const std::pair<int, const char*> pages[] = {{ProductInfo, "Product info..."},
                                                     {Updates, "Updates..."},
                                                     {Documentation, "Documentation..."},
                                                     {Presets, "Presets..."}};
        for (const auto& [code, label] : pages) {
            // Each web entry lives on the heap so its item and listener keep their addresses as
            // the vector grows, since the menu and set_listener hold pointers to them.
            web_entries_.push_back(std::make_unique<WebEntry>(*this, code, label));
            WebEntry& e = *web_entries_.back();
            e.item.set_listener(&e.listener);
            root_.add(&e.item);
        }
    }
    root_.add(&settings_title_);
    load_.set_listener(&load_listener_);
    root_.add(&load_);
    save_.set_listener(&save_listener_);
    root_.add(&save_);
    mouse_.set_listener(&mouse_listener_);
    root_.add(&mouse_);
    root_.add(&midi_title_);
    auto_bind_item_.set_listener(&auto_bind_listener_);
    root_.add(&auto_bind_item_);
    fill_devices(inputs_, input_entries_, SetupMLMidiDevice::Input);
    root_.add(&inputs_);
    fill_devices(outputs_, output_entries_, SetupMLMidiDevice::Output);
    root_.add(&outputs_);
    if (show_nrpn_) {
        nrpn_.set_listener(&nrpn_listener_);
        root_.add(&nrpn_);
    }
}

void SetupMgr::fill_devices(diviva::MenuList& list,
                            std::vector<std::unique_ptr<DeviceEntry>>& entries, int direction) {
    list.clear();
    entries.clear();
    // The "None" entry has index -1; it comes first in each list and is present even without a
    // device selector.
    entries.push_back(std::make_unique<DeviceEntry>(*this, direction, -1, "None"));
    if (const MidiDevSelectorInterface* selector = use_device_selector()) {
        const bool input = direction == SetupMLMidiDevice::Input;
        const int count = input ? selector->get_nbr_inputs() : selector->get_nbr_outputs();
        for (int i = 0; i < count; ++i)
            entries.push_back(std::make_unique<DeviceEntry>(*this, direction, i,
                                                            input ? selector->get_input_name(i)
                                                                  : selector->get_output_name(i)));
    }
    for (auto& e : entries) {
        e->item.set_listener(&e->listener);
        list.add(&e->item);
    }
}

void SetupMgr::refresh_menu() {
    MidiMgr* midi = use_midi_mgr();
    refresh_midi(midi);
    if (show_nrpn_) {
        nrpn_.set_grayed(midi == nullptr);
        if (midi != nullptr) nrpn_.set_check_mark(midi->get_nrpn_mode() == 0);
    }
    mouse_.set_check_mark(PersistentMouseSetting::get() == 0);
    // Without the maker's address (or with one the browser must not be handed) the pages are
    // shown but cannot be chosen.
    for (auto& e : web_entries_) {
        const bool usable =
            web_site_jump_ != nullptr &&
            sys::is_web_url(web_site_jump_->build_url(e->listener.get_action_code()));
        e->item.set_grayed(!usable);
    }
}

void SetupMgr::refresh_midi(MidiMgr* midi) {
    // Without MIDI the entries stay in their places, grayed: nothing they could change exists.
    auto_bind_item_.set_grayed(midi == nullptr);
    // Graying and marks are updated on each open, but the device lists were filled at init, so
    // devices added later do not appear.
    for (auto* entries : {&input_entries_, &output_entries_})
        for (auto& e : *entries)
            e->item.set_grayed(midi == nullptr);
    if (midi == nullptr) return;
    const bool armed = auto_bind_.is_armed();
    auto_bind_item_.set_check_mark(armed);
    auto_bind_item_.set_label(auto_bind_label(armed));
    const MidiDevSelectorInterface* selector = use_device_selector();
    // Without a selector the current device is -1, so only the "None" entries get checked.
    const int current_in = selector != nullptr ? selector->get_current_input() : -1;
    const int current_out = selector != nullptr ? selector->get_current_output() : -1;
    for (auto& e : input_entries_)
        e->item.set_check_mark(e->listener.get_index() == current_in);
    for (auto& e : output_entries_)
        e->item.set_check_mark(e->listener.get_index() == current_out);
}

std::string SetupMgr::auto_bind_label(bool armed) const {
    std::string label = "Auto-bind";
    const int target = auto_bind_.get_target();
    DspInterface* plugin = gui_ != nullptr ? gui_->get_plugin() : nullptr;
    // A target outside 0 to param count - 1, such as -1, gives no name.
    NormalizedParamInterface* param =
        plugin != nullptr && target >= 0 && target < plugin->get_nbr_params()
            ? plugin->use_param(target)
            : nullptr;
    if (param != nullptr) {
        // The buffer starts zero-filled, so the text is empty if get_name writes nothing.
        char name[MaxTargetName + 1] = {};
        param->get_name(name, MaxTargetName + 1);
        label += " [target : ";
        label += name;
        label += "]";
    } else if (armed) {
        label += " [now select a parameter]";
    }
    return label;
}

int SetupMgr::open_menu() {
    // Before init the button and links are null, so the menu is refused with -1.
    if (!initialised_) return -1;
    refresh_menu();
    diviva::MenuRequest request(&root_);
    return setup_button_->handle_message(request);
}

} // namespace zevu
