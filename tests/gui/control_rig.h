/*
 * Fixtures that drive one diviva control inside an open offscreen window. ControlRig places the
 * control at (50, 50) in a group under a split root, attaches a RecordingListener and routes the
 * control clock to fake_now; its destructor closes the window and puts the clock and mouse mode
 * back. RecordingListener logs changes, gesture ends and actions, and can refuse changes.
 * MouseModeProbe replaces the mouse-mode source for as long as it lives and counts the queries.
 */
#pragma once

#include "gui/control_interface.h"
#include "gui/ctrl_group_item.h"
#include "gui/default_event_listener.h"
#include "gui/offscreen_window.h"
#include "gui/sp_tree_split.h"

#include <string>
#include <utility>
#include <vector>

namespace gui_test {

// The time controls read for clicks and moves, set by each test.
inline double fake_now = 0.0;
inline double read_fake_now() {
    return fake_now;
}

// Records what a control reports; can refuse changes.
class RecordingListener : public diviva::DefaultEventListener {
public:
    // Every request is counted, refused or not. When accept is false the base class is not asked
    // at all.
    bool accept_change(int source) override {
        ++asked;
        return accept && DefaultEventListener::accept_change(source);
    }
    void end_gesture(int source) override { ended.push_back(source); }
    // Logs the value with its source and hands the value back as given.
    double value_changed(double value, int source) override {
        changes.emplace_back(value, source);
        return value;
    }
    void on_action(int code, int arg) override { actions.emplace_back(code, arg); }

    bool accept = true;
    int asked = 0;
    std::vector<std::pair<double, int>> changes;
    std::vector<int> ended;
    std::vector<std::pair<int, int>> actions;
};

// A mouse-mode source that counts how often it is asked; installed while it lives.
struct MouseModeProbe {
    // Static, so all probes share one counter and one answer. The constructor resets both, so one
    // test's counts never carry into the next.
    static inline int asked = 0;
    static inline bool compatible = false;
    static bool answer() {
        ++asked;
        return compatible;
    }
    MouseModeProbe() {
        asked = 0;
        compatible = false;
        diviva::ControlInterface::set_mouse_mode_source(&answer);
    }
    // Destruction installs nullptr. Copying is deleted so each install is undone exactly once.
    ~MouseModeProbe() { diviva::ControlInterface::set_mouse_mode_source(nullptr); }
    MouseModeProbe(const MouseModeProbe&) = delete;
    MouseModeProbe& operator=(const MouseModeProbe&) = delete;
};

// An open window with one control at (50, 50), its listener attached and the fake clock on.
struct ControlRig {
    // The clock, the plain mouse mode and fake_now = 10 are set before the control is placed. The
    // 200 passed to add_child is the source the tests later see in value changes. The window opens
    // last, after the root and the listener are in place.
    explicit ControlRig(diviva::ControlInterface& c) : control(c) {
        diviva::ControlInterface::set_clock(&read_fake_now);
        diviva::ControlInterface::set_compatible_mouse(false);
        fake_now = 10.0;
        group.add_control(&control);
        controls.add_child(&group, 200);
        control.set_rel_position({50, 50});
        controls.set_position({0, 0});
        window.set_control_root(&controls);
        control.set_listener(&listener);
        window.open(nullptr);
    }
    ~ControlRig() {
        window.close();
        diviva::ControlInterface::set_clock(nullptr);
        diviva::ControlInterface::set_compatible_mouse(false);
    }
    ControlRig(const ControlRig&) = delete;
    ControlRig& operator=(const ControlRig&) = delete;

    // Reads the window's image, which changes only after a redraw such as repaint, which covers
    // the whole 200 × 200 window.
    std::uint32_t pixel(int x, int y) const { return window.get_image().at(x, y); }
    void repaint() { window.redraw({0, 0, 200, 200}); }

    // The control is only referenced and must outlive the rig. The test rigs declare it before
    // their ControlRig member for this reason.
    diviva::ControlInterface& control;
    RecordingListener listener;
    diviva::OffscreenWindow window{{200, 200}};
    diviva::CtrlGroupSplit controls;
    diviva::CtrlGroupItem group;
};

} // namespace gui_test
