#pragma once

#include "editor/listener_base.h"

class CarvelleGui;

namespace diviva {
class Spin;
class TextBox;
} // namespace diviva

// The tempo spin, bound to the tempo parameter: its text box shows the tempo and every time
// knob follows it. Editor thread only; no allocation beyond the text.
class TempoSpinListener : public zevu::ListenerBase {
public:
    // Editor thread, while building: the text box, not owned.
    void init(CarvelleGui& editor, diviva::TextBox& box);
    double value_changed(double value, int source) override;

private:
    CarvelleGui* editor_ = nullptr;
    diviva::TextBox* box_ = nullptr;
};

// The tempo text box: a typed tempo moves the spin as a user gesture.
class TempoTextBoxListener : public diviva::DefaultEventListener {
public:
    // Editor thread, while building: not owned.
    void init(diviva::Spin& spin, TempoSpinListener& spin_listener, diviva::TextBox& box);
    void on_action(int code, int arg) override;

private:
    diviva::Spin* spin_ = nullptr;
    TempoSpinListener* spin_listener_ = nullptr;
    diviva::TextBox* box_ = nullptr;
};
