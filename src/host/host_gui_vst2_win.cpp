/*
 * Passes the editor's parameter commands through to the plug-in and answers the editor's questions
 * about the interface and the settings directory. For user-priority changes it adds the host's
 * edit-gesture framing. editing_ records, per parameter index, that a BeginEdit was sent without
 * its EndEdit, so claim_param and release_param must pair for the host to see one gesture.
 */
#include "host/host_gui_vst2_win.h"

#include "host/vst2_plugin.h"
#include "sys/library_path.h"

#include <cstring>

namespace zevu {

const char* const HostGuiVst2Win::InterfaceInfo =
    "VST is a trademark of Steinberg Media AG.\nhttps://www.steinberg.net";

std::string HostGuiVst2Win::get_str_property(const char* name) {
    if (name == nullptr) return {};
    if (std::strcmp(name, "interface_standard") == 0) return "VST 2.0";
    if (std::strcmp(name, "interface_info") == 0) return InterfaceInfo;
    return {};
}

bool HostGuiVst2Win::can_change_param(int index, int priority) {
    return plugin_ != nullptr && plugin_->can_change_param(index, priority);
}

bool HostGuiVst2Win::claim_param(int index, int priority) {
    if (plugin_ == nullptr || !plugin_->claim_param(index, priority)) return false;
    // Only user-priority claims on non-negative indices are framed. Other successful claims return
    // true without telling the host.
    if (priority != PluginCmdInterface::PriorityUser || index < 0) return true;
    const auto i = static_cast<std::size_t>(index);
    // Grows to the highest index claimed so far; new entries start as not editing.
    if (i >= editing_.size()) editing_.resize(i + 1, false);
    // A held knob claims again on every tick; the host hears of the gesture once.
    if (!editing_[i]) {
        editing_[i] = true;
        plugin_->call_host(vst2::audioMasterBeginEdit, index);
    }
    return true;
}

void HostGuiVst2Win::release_param(int index, int priority) {
    if (plugin_ == nullptr) return;
    plugin_->release_param(index, priority);
    const auto i = static_cast<std::size_t>(index);
    // The plug-in's release has already run. A release with no open gesture (other priority,
    // unknown index, or already released) sends no EndEdit, so BeginEdit and EndEdit stay
    // balanced.
    if (priority != PluginCmdInterface::PriorityUser || index < 0 || i >= editing_.size() ||
        !editing_[i])
        return;
    editing_[i] = false;
    plugin_->call_host(vst2::audioMasterEndEdit, index);
}

bool HostGuiVst2Win::change_param_automated(int index, float value, int priority) {
    return plugin_ != nullptr && plugin_->change_param_automated(index, value, priority);
}

void HostGuiVst2Win::apply_program(const ProgramSlot& slot, int priority) {
    if (plugin_ != nullptr) plugin_->apply_program(slot, priority, false, true);
}

int HostGuiVst2Win::resize_window(int, int) {
    // The editor's own window follows its GUI; the host's frame is never asked to resize.
    return 0;
}

std::string HostGuiVst2Win::get_settings_location() {
    if (plugin_ == nullptr) return {};
    std::string dir;
    // The host's directory comes first; the library's own directory is used when the host gives
    // none.
    if (const auto* host_dir =
            reinterpret_cast<const char*>(plugin_->call_host(vst2::audioMasterGetDirectory));
        host_dir != nullptr)
        dir = host_dir;
    else
        dir = sys::library_directory();
    const std::string& sub = plugin_->get_persistence_path();
    // With either part empty the base directory is returned unjoined. Example on a system whose
    // separator is '/': dir "/usr/lib/vst" and sub "A\\B" give "/usr/lib/vst/A/B".
    if (dir.empty() || sub.empty()) return dir;
    const char sep = sys::path_separator();
    // The sub-path is written with backslashes; each system joins with its own separator.
    std::string joined = sub;
    for (char& c : joined)
        if (c == '\\' || c == '/') c = sep;
    if (dir.back() != '\\' && dir.back() != '/') dir += sep;
    return dir + joined;
}

MidiMgr* HostGuiVst2Win::use_midi_mgr() {
    return plugin_ != nullptr ? plugin_->use_midi_mgr() : nullptr;
}

} // namespace zevu
