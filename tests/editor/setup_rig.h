#pragma once

#include "support/editor_doubles.h"

#include "editor/param_binding.h"
#include "editor/setup_mgr.h"
#include "editor/web_site_jump.h"
#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"
#include "gui/ctrl_group_item.h"
#include "gui/knob.h"
#include "gui/menu_listener_interface.h"
#include "gui/menu_nodes.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"
#include "gui/push_button.h"
#include "gui/sp_tree_split.h"
#include "midi/midi_dev_sel_comp_interface.h"
#include "midi/midi_rig.h"
#include "sys/file_selector.h"
#include "sys/persistent_key_list.h"
#include "sys/shell_double.h"
#include "sys/simple_message_box.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace setup_test {

// Stands in for the dialogs, message boxes and browser, recording what was asked.
struct ShellRecorder : sys::ShellDoubleInterface {
    struct Dialog {
        std::string title;
        bool save;
    };
    struct MessageBox {
        std::string text, caption;
        int buttons, default_button;
    };
    int dialog_answer = sys::FileSelector::Chosen;
    std::string chosen_path;
    std::deque<int> box_answers; // OK/Yes when none is left
    int url_answer = 0;
    std::vector<Dialog> dialogs;
    std::vector<MessageBox> boxes;
    std::vector<std::string> urls;

    ShellRecorder() { sys::set_shell_double(this); }
    ~ShellRecorder() override { sys::set_shell_double(nullptr); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    int select_file(sys::FileSelector& selector, bool save) override {
        dialogs.push_back({selector.get_title(), save});
        if (dialog_answer == sys::FileSelector::Chosen) selector.set_path(chosen_path);
        return dialog_answer;
    }
    int show_message(const std::string& text, const std::string& caption, int buttons,
                     int default_button) override {
        boxes.push_back({text, caption, buttons, default_button});
        if (box_answers.empty()) return 0;
        const int answer = box_answers.front();
        box_answers.pop_front();
        return answer;
    }
    int open_url(const std::string& url) override {
        urls.push_back(url);
        return url_answer;
    }
};

// The editor's host adapter as far as the setup menu uses it.
struct HostDouble : test_doubles::HostGuiDouble {
    std::string get_str_property(const char* name) override {
        return std::string(name) == "interface_info" ? "Host interface notice" : "";
    }
};

// The editor as the setup menu sees it: its host adapter and its plug-in.
using test_doubles::GuiDouble;

// A kind of port whose devices fail to open or close when told to.
struct FakeDevice {
    int open_result = 0, close_result = 0;
};
struct FakeInput : zevu::MidiInInterface {
    FakeDevice* d;
    explicit FakeInput(FakeDevice* dev) : d(dev) {}
    int reset() override { return 0; }
    int open() override { return d->open_result; }
    int close() override { return d->close_result; }
};
struct FakeOutput : zevu::MidiOutInterface {
    FakeDevice* d;
    explicit FakeOutput(FakeDevice* dev) : d(dev) {}
    int reset() override { return 0; }
    int open() override { return d->open_result; }
    int close() override { return d->close_result; }
    bool send_packet(int, int, int, int) override { return true; }
};
struct FakePorts : zevu::MidiDevSelCompInterface {
    FakeDevice device;
    FakeInput input{&device};
    FakeOutput output{&device};
    int init() override { return 0; }
    int enumerate_inputs() override {
        owner_->add_input_name("Port A");
        owner_->add_input_name("Port B");
        return 0;
    }
    int enumerate_outputs() override {
        owner_->add_output_name("Port C");
        return 0;
    }
    zevu::MidiInInterface* create_input(int) override { return &input; }
    zevu::MidiOutInterface* create_output(int) override { return &output; }
    void release_input() override {}
    void release_output() override {}
};

// An editor's worth of setup: the setup button and two parameter knobs ("D1 time" at (60, 50),
// "D1 fdbk" at (100, 50)) in an off-screen window, the plug-in's MIDI side with the host's
// stream (and the fake ports when asked), and the setup manager initialised as the editor does.
struct SetupRig {
    static constexpr diviva::Point ButtonAt{15, 15};
    static constexpr diviva::Point TimeAt{60, 50};
    static constexpr diviva::Point FdbkAt{100, 50};

    ShellRecorder shell;
    FakePorts ports;
    testing_support::MidiRig midi;
    HostDouble host;
    GuiDouble gui;
    diviva::OffscreenWindow window{{200, 200}};
    diviva::CtrlGroupSplit controls;
    diviva::CtrlGroupItem group;
    diviva::PushButton button;
    diviva::Knob time_knob, fdbk_knob;
    ParamBindingTable bindings;
    WebSiteJump jump;
    zevu::SetupMgr setup{true, true};
    int time = -1, fdbk = -1;

    explicit SetupRig(bool with_midi = true, bool with_ports = false)
        : midi(0, with_ports ? &ports : nullptr) {
        host.midi = with_midi ? &midi.midi : nullptr;
        gui.host = &host;
        gui.plugin = &midi.algo;
        gui.window = &window;
        button.set_bbox({0, 0, 35, 14});
        button.set_rel_position({ButtonAt.x - 5, ButtonAt.y - 5});
        time_knob.set_bbox({-10, -10, 10, 10});
        time_knob.set_rel_position(TimeAt);
        fdbk_knob.set_bbox({-10, -10, 10, 10});
        fdbk_knob.set_rel_position(FdbkAt);
        for (diviva::ControlInterface* c :
             std::initializer_list<diviva::ControlInterface*>{&button, &time_knob, &fdbk_knob})
            group.add_control(c);
        controls.add_child(&group, 200);
        controls.set_position({0, 0});
        window.set_control_root(&controls);
        time = midi.index_of("D1 time");
        fdbk = midi.index_of("D1 fdbk");
        bindings.resize(static_cast<std::size_t>(midi.algo.get_nbr_params()));
        bindings[static_cast<std::size_t>(time)].control = &time_knob;
        bindings[static_cast<std::size_t>(fdbk)].control = &fdbk_knob;
        init_result = setup.init(&gui, bindings, &button, &jump);
        window.open(nullptr);
    }
    ~SetupRig() { window.close(); }
    SetupRig(const SetupRig&) = delete;
    SetupRig& operator=(const SetupRig&) = delete;

    // A press and release of the left button, as the user gives it.
    void click(diviva::Point p) {
        window.click(p, diviva::MouseClick::Left);
        window.click(p, 0);
    }
    // The menu the window was asked to show after a click on the setup button.
    diviva::MenuList* open_menu() {
        click(ButtonAt);
        return window.get_menu();
    }
    // The user picks an entry (a sub-list's label, then the entry's) of the menu the setup
    // button opened, as the window would: only an enabled item, after the popup closed.
    void choose(const std::vector<std::string>& path) {
        diviva::MenuList* list = open_menu();
        ASSERT_NE(list, nullptr);
        diviva::MenuItem* found = nullptr;
        for (std::size_t depth = 0; depth < path.size(); ++depth) {
            diviva::MenuNodeInterface* next = nullptr;
            for (diviva::MenuNodeInterface* node : list->get_children())
                if (node->get_label() == path[depth]) next = node;
            ASSERT_NE(next, nullptr) << path[depth];
            if (depth + 1 < path.size()) {
                list = dynamic_cast<diviva::MenuList*>(next);
                ASSERT_NE(list, nullptr) << path[depth];
            } else {
                found = dynamic_cast<diviva::MenuItem*>(next);
            }
        }
        ASSERT_NE(found, nullptr);
        ASSERT_FALSE(found->is_grayed()) << found->get_label();
        ASSERT_NE(found->get_listener(), nullptr);
        diviva::MenuStop closed;
        window.handle_message(closed);
        found->get_listener()->on_menu_item(*found);
    }
    // An entry's listener called directly, the way a stale or scripted choice would reach it
    // even while the entry is shown grayed.
    void call(diviva::MenuItem& item) { item.get_listener()->on_menu_item(item); }

    int init_result = -1;
};

// The menu as the user reads it, one line per entry: a title as "--- label", a sub-list as
// "label >" followed by its entries indented, a check mark as " [x]", a grayed entry as " (-)".
inline std::vector<std::string> describe(const diviva::MenuList& list,
                                         const std::string& indent = "") {
    std::vector<std::string> lines;
    for (const diviva::MenuNodeInterface* node : list.get_children()) {
        if (const auto* item = dynamic_cast<const diviva::MenuItem*>(node)) {
            lines.push_back(indent + item->get_label() + (item->has_check_mark() ? " [x]" : "") +
                            (item->is_grayed() ? " (-)" : ""));
        } else if (const auto* sub = dynamic_cast<const diviva::MenuList*>(node)) {
            lines.push_back(indent + sub->get_label() + " >");
            for (const std::string& l : describe(*sub, indent + "  "))
                lines.push_back(l);
        } else {
            lines.push_back(indent + "--- " + node->get_label());
        }
    }
    return lines;
}

// Writes one per-user option, as a user (or an installer) would.
inline void write_option(const std::string& path, const std::string& name,
                         const std::string& value) {
    ASSERT_EQ(sys::PersistentKeyList(path, true).write_value(name, value), 0);
}

inline std::string read_option(const std::string& path, const std::string& name) {
    std::string value;
    sys::PersistentKeyList(path, true).read_value(name, value);
    return value;
}

} // namespace setup_test
