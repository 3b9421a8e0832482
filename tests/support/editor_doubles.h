/*
 * Two test doubles that let an editor's parts run with no real host or window. Each method either
 * answers with a fixed value or stores and returns what it was given, and nothing is passed on
 * anywhere else.
 */
#pragma once

// Stand-ins for what the editor's parts talk to: the host adapter that lets every change
// through, and the editor as far as its parts ask it for the plug-in, the host and the window.

#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"

#include <string>

namespace test_doubles {

// Every claim, change or permission request succeeds and every property reads as zero or empty, so
// a part under test never sees its change refused.
struct HostGuiDouble : zevu::HostGuiInterface {
    zevu::MidiMgr* midi = nullptr;

    double get_num_property(const char*) override { return 0.0; }
    std::string get_str_property(const char*) override { return {}; }
    bool can_change_param(int, int) override { return true; }
    bool claim_param(int, int) override { return true; }
    void release_param(int, int) override {}
    bool change_param_automated(int, float, int) override { return true; }
    void apply_program(const zevu::ProgramSlot&, int) override {}
    int resize_window(int, int) override { return 0; }
    std::string get_settings_location() override { return {}; }
    zevu::MidiMgr* use_midi_mgr() override { return midi; }
};

// The host, plug-in and window pointers start null and are set either directly or through the
// setters, which the matching getters read back.
struct GuiDouble : zevu::GuiInterface {
    zevu::HostGuiInterface* host = nullptr;
    zevu::DspInterface* plugin = nullptr;
    diviva::WindowInterface* window = nullptr;

    void init() override {}
    void set_default_state() override {}
    void shutdown() override {}
    zevu::HostGuiInterface* get_host_gui() override { return host; }
    void set_host_gui(zevu::HostGuiInterface* h) override { host = h; }
    zevu::DspInterface* get_plugin() override { return plugin; }
    void set_plugin(zevu::DspInterface* p) override { plugin = p; }
    void set_window(diviva::WindowInterface* w) override { window = w; }
    diviva::WindowInterface* get_window() override { return window; }
    // Both sizes are fixed at 200 by 200, and open reports 0 without creating anything.
    void get_size(int& width, int& height) override { width = height = 200; }
    void get_open_size(int& width, int& height) override { width = height = 200; }
    int open(void*) override { return 0; }
    void close() override {}
    void param_changed(int, float, int) override {}
    void tempo_changed(float) override {}
    void set_param_light(int, int) override {}
};

} // namespace test_doubles
