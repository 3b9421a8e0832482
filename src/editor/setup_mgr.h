#pragma once

#include "config/setting_mgr.h"
#include "editor/midi_auto_bind_mgr.h"
#include "editor/param_binding.h"
#include "editor/setup_ctrl_listener.h"
#include "editor/setup_menu_listeners.h"
#include "gui/menu_nodes.h"
#include "sys/file_selector.h"

#include <memory>
#include <string>
#include <vector>

namespace diviva {
class ControlInterface;
}

namespace zevu {

class GuiInterface;
class HostGuiInterface;
class MidiDevSelectorInterface;
class MidiMgr;
class WebSiteJumpInterface;

// The setup button's popup menu: about box, the maker's pages, settings files, the mouse mode,
// MIDI auto-bind, the MIDI devices and the NRPN mode. Owns the menu, its items and their
// listeners, the settings manager with its file selector and the MIDI auto-bind manager.
// Everything runs on the editor thread.
class SetupMgr {
public:
    static constexpr const char* MakerLine = "Copyright (C) Veltrax. All rights reserved.";
    static constexpr const char* SettingsFileType = "cfg.txt";
    enum WebAction { ProductInfo = 2, Updates = 3, Presets = 4, Documentation = 5 };

    // Editor thread (while the editor is built); allocates.
    SetupMgr(bool show_web_section, bool show_nrpn_item);
    // Editor thread or shutdown. Its listeners stay attached to the setup button and the bound
    // controls: those must receive no message afterwards (the editor destroys them together).
    ~SetupMgr();
    SetupMgr(const SetupMgr&) = delete;
    SetupMgr& operator=(const SetupMgr&) = delete;

    // Editor thread, once, after the editor built its controls and received the plug-in;
    // allocates. Keeps the links (none owned): attaches the setup listener to the button and
    // one auto-bind listener to every bound control, builds the menu with the device lists as
    // they are now, starts the settings manager and its file selector, and has the toolkit's
    // drags ask the persistent mouse setting. 0, or the first failing code (-1 for a missing
    // editor, plug-in or button, or a second call).
    int init(GuiInterface* gui, const ParamBindingTable& bindings,
             diviva::ControlInterface* setup_button, WebSiteJumpInterface* web_site_jump);
    // Editor thread; allocates, reads the store, and blocks in the system's modal menu loop
    // (and in what the chosen entry does) until the menu closes. Refreshes the check marks and
    // texts, then the setup button asks its window for the popup. 0, or the window's -1.
    int open_menu();
    // Editor thread; allocates, reads the store: open_menu's refresh alone.
    void refresh_menu();

    // Editor thread; wait-free. The links; null before init.
    GuiInterface* get_gui() const { return gui_; }
    HostGuiInterface* get_host_gui() const { return host_gui_; }
    WebSiteJumpInterface* get_web_site_jump() const { return web_site_jump_; }
    diviva::ControlInterface* get_setup_button() const { return setup_button_; }
    // Editor thread; wait-free: the plug-in's MIDI manager and its device selector, or null.
    MidiMgr* use_midi_mgr() const;
    MidiDevSelectorInterface* use_device_selector() const;

    // Editor thread; wait-free.
    diviva::MenuList& use_menu() { return root_; }
    MidiAutoBindMgr& use_auto_bind_mgr() { return auto_bind_; }
    SettingMgr& use_setting_mgr() { return setting_mgr_; }
    sys::FileSelector& use_file_selector() { return file_selector_; }
    bool shows_web_section() const { return show_web_; }
    bool shows_nrpn_item() const { return show_nrpn_; }

private:
    struct DeviceEntry {
        DeviceEntry(SetupMgr& owner, int direction, int index, std::string label)
            : item(std::move(label)), listener(owner, direction, index) {}
        diviva::MenuItem item;
        SetupMLMidiDevice listener;
    };
    struct WebEntry {
        WebEntry(SetupMgr& owner, int code, std::string label)
            : item(std::move(label)), listener(owner, code) {}
        diviva::MenuItem item;
        SetupMLWebSite listener;
    };

    void build_menu();
    void fill_devices(diviva::MenuList& list, std::vector<std::unique_ptr<DeviceEntry>>& entries,
                      int direction);
    void refresh_midi(MidiMgr* midi);
    std::string auto_bind_label(bool armed) const;

    const bool show_web_;
    const bool show_nrpn_;
    bool initialised_ = false;

    GuiInterface* gui_ = nullptr;                      // not owned
    HostGuiInterface* host_gui_ = nullptr;             // not owned
    diviva::ControlInterface* setup_button_ = nullptr; // not owned
    WebSiteJumpInterface* web_site_jump_ = nullptr;    // not owned

    MidiAutoBindMgr auto_bind_;
    SetupCtrlListener ctrl_listener_{*this};
    SettingMgr setting_mgr_;
    sys::FileSelector file_selector_;

    diviva::MenuList root_;
    diviva::MenuItem about_{"About..."};
    SetupMLAbout about_listener_{*this, MakerLine};
    diviva::MenuDelimiter web_title_{"Veltrax on the web"};
    std::vector<std::unique_ptr<WebEntry>> web_entries_;
    diviva::MenuDelimiter settings_title_{"Settings"};
    diviva::MenuItem load_{"Load..."};
    SetupMLLoadSettings load_listener_{*this};
    diviva::MenuItem save_{"Save..."};
    SetupMLSaveSettings save_listener_{*this};
    diviva::MenuItem mouse_{"Enhanced mouse mode"};
    SetupMLCompatibleMouse mouse_listener_{*this};
    diviva::MenuDelimiter midi_title_{"MIDI"};
    diviva::MenuItem auto_bind_item_{"Auto-bind"};
    SetupMLMidiAutoBind auto_bind_listener_{*this};
    diviva::MenuList inputs_{"Input device"};
    std::vector<std::unique_ptr<DeviceEntry>> input_entries_;
    diviva::MenuList outputs_{"Output device"};
    std::vector<std::unique_ptr<DeviceEntry>> output_entries_;
    diviva::MenuItem nrpn_{"Old erroneous nrpn behaviour"};
    SetupMLMidiNrpnComp nrpn_listener_{*this};
};

} // namespace zevu
