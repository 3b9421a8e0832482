/*
 * Carries out the setup menu's choices. Each listener reaches the plug-in, host, settings, MIDI or
 * web links through its owning setup manager, and returns early when a link it needs is null.
 * Failed loads, saves and device changes end in an error box that shows the numeric code. Toggle
 * entries write the new state first, then set their check mark from what is stored.
 */
#include "editor/setup_menu_listeners.h"

#include "editor/persistent_mouse_setting.h"
#include "editor/setup_mgr.h"
#include "editor/web_site_jump_interface.h"
#include "framework/dsp_interface.h"
#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"
#include "gui/menu_nodes.h"
#include "midi/midi_dev_selector_interface.h"
#include "midi/midi_mgr.h"
#include "sys/debug_output.h"
#include "sys/file_selector.h"
#include "sys/simple_message_box.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zevu {

namespace {

// Appends the path and a code line, giving for example "Can't load configuration file\n" + path +
// "\n\nCode 3"; any int code fits the 32-byte tail.
std::string with_code(const std::string& first_line, const std::string& path, int code) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "\n\nCode %d", code);
    return first_line + path + tail;
}

void show_error(const std::string& text) {
    sys::SimpleMessageBox().show(text, "Error", sys::SimpleMessageBox::Ok);
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

} // namespace

// The text is the name, then a line with the version to two decimals (1.5 shows as 1.50), the
// maker line, and the host's interface text. A missing plug-in gives an empty name and version
// 0.00.
std::string SetupMLAbout::build_text() const {
    const DspInterface* plugin =
        owner_.get_gui() != nullptr ? owner_.get_gui()->get_plugin() : nullptr;
    std::string text = plugin != nullptr ? plugin->get_str_property("plugin_name") : "";
    char version[64];
    std::snprintf(version, sizeof version, "\nVersion  %.2lf\n\n",
                  plugin != nullptr ? plugin->get_num_property("plugin_version") : 0.0);
    text += version;
    text += maker_line_;
    text += "\n\n";
    if (HostGuiInterface* host = owner_.get_host_gui())
        text += host->get_str_property("interface_info");
    return text;
}

void SetupMLAbout::on_menu_item(diviva::MenuItem&) {
    sys::SimpleMessageBox().show(build_text(), "About...", sys::SimpleMessageBox::Ok);
}

void SetupMLWebSite::on_menu_item(diviva::MenuItem&) {
    WebSiteJumpInterface* jump = owner_.get_web_site_jump();
    if (jump == nullptr) return;
    const std::string url = jump->build_url(action_code_);
    // No address: nothing to open (the entry is grayed then). Anything but http and https is
    // refused by open_url, and the failure only logged: the user asked for a web page.
    if (url.empty()) return;
    if (sys::open_url(url) != 0)
        sys::debug_output("SetupMLWebSite: the page could not be opened: " + url + "\n");
}

void SetupMLLoadSettings::on_menu_item(diviva::MenuItem&) {
    sys::FileSelector& selector = owner_.use_file_selector();
    selector.set_title("Load Setting File");
    int code = selector.select_for_load();
    // A selector code other than Cancelled or Chosen skips loading and is reported as the error
    // itself; a load result of 0 means success.
    if (code == sys::FileSelector::Cancelled) return;
    if (code == sys::FileSelector::Chosen)
        code = owner_.use_setting_mgr().load_settings(selector.get_path());
    if (code != 0)
        show_error(with_code("Can't load configuration file\n", selector.get_path(), code));
}

void SetupMLSaveSettings::on_menu_item(diviva::MenuItem&) {
    sys::FileSelector& selector = owner_.use_file_selector();
    selector.set_title("Save Setting File");
    int code = selector.select_for_save();
    if (code == sys::FileSelector::Cancelled) return;
    if (code == sys::FileSelector::Chosen) {
        const std::string& path = selector.get_path();
        if (file_exists(path)) {
            // "No" is the default, and a box that cannot be shown is no consent either.
            const int answer =
                sys::SimpleMessageBox().show(path + "\nalready exists. Overwrite ?", "Conflict",
                                             sys::SimpleMessageBox::YesNo, 1);
            if (answer != 0) return;
        }
        code = owner_.use_setting_mgr().save_settings(path);
        if (code == 0) return;
    }
    // This is reached after a selector failure or a failed save, and the message includes the
    // selector's path.
    show_error(with_code("Can't save configuration file\n", selector.get_path(), code));
}

void SetupMLCompatibleMouse::on_menu_item(diviva::MenuItem& item) {
    // The setting flips between 0 and 1, and any nonzero stored value becomes 0.
    const int next = PersistentMouseSetting::get() == 0 ? 1 : 0;
    PersistentMouseSetting::set(next);
    // The mark shows what the store holds, whether or not it took the change.
    item.set_check_mark(PersistentMouseSetting::get_cached() == 0);
}

void SetupMLMidiAutoBind::on_menu_item(diviva::MenuItem& item) {
    if (owner_.use_midi_mgr() == nullptr) return;
    // The mark shows the armed state, so clicking an unticked item arms learning and clicking a
    // ticked one disarms it.
    const bool armed = !item.has_check_mark();
    item.set_check_mark(armed);
    owner_.use_auto_bind_mgr().set_armed(armed);
}

void SetupMLMidiDevice::on_menu_item(diviva::MenuItem&) {
    MidiDevSelectorInterface* selector = owner_.use_device_selector();
    if (selector == nullptr) return;
    const int code =
        direction_ == Input ? selector->select_input(index_) : selector->select_output(index_);
    // The path argument is empty, so the first line runs straight into the code line.
    if (code != 0) show_error(with_code("Can't change MIDI device.\n", "", code));
}

void SetupMLMidiNrpnComp::on_menu_item(diviva::MenuItem& item) {
    MidiMgr* midi = owner_.use_midi_mgr();
    if (midi == nullptr) return;
    // The mark from before the click chooses the new mode: ticked (old behaviour on) sets 1 and
    // unticked sets 0, so each choice flips it.
    const bool ticked = item.has_check_mark();
    midi->set_nrpn_mode(ticked ? 1 : 0);
    // Ticked means the old behaviour (mode 0); a store that refused leaves the mode, and the
    // mark shows it.
    item.set_check_mark(midi->get_nrpn_mode() == 0);
}

} // namespace zevu
