#pragma once

#include "editor/editor_layout.h"
#include "editor/numeric_listeners.h"
#include "editor/numeric_param_mgr.h"
#include "gui/ctrl_group_item.h"
#include "gui/knob.h"
#include "gui/switch.h"

#include <memory>
#include <vector>

class CarvelleGui;

// A numeric knob with its listener and its parameter panel.
struct NumericKnob {
    diviva::Knob knob;
    std::unique_ptr<NumValListenerInterface> listener;
    NumericParamMgr panel;
};

// Editor thread, while building; allocates: a knob of `family` at `centre` of `group`, bound to
// `param` with the listener `kind` asks for, and its panel.
std::unique_ptr<NumericKnob> make_numeric_knob(CarvelleGui& editor, diviva::CtrlGroupItem& group,
                                               KnobFamily family, KnobListener kind,
                                               LayoutPoint centre, int param);

// A part of the editor that builds its own controls into its own groups. Editor thread only.
class GuiPart {
public:
    virtual ~GuiPart() = default;
    // Editor thread: every numeric knob of the part, for the time unit and the display.
    const std::vector<std::unique_ptr<NumericKnob>>& get_knobs() const { return knobs_; }

protected:
    std::vector<std::unique_ptr<NumericKnob>> knobs_;
};

// One tap: level, time and pan.
class GuiTapUnit : public GuiPart {
public:
    // Editor thread, while building; allocates. Tap 1 ... 4.
    void build(CarvelleGui& editor, int tap);
    diviva::CtrlGroupItem& use_group() { return group_; }

private:
    diviva::CtrlGroupItem group_;
};

// One delay line: eleven knobs and the filter-type switch, all coupled with the other line.
class GuiDelayLine : public GuiPart {
public:
    // Editor thread, while building; allocates. Line 1 or 2.
    void build(CarvelleGui& editor, int line);
    diviva::CtrlGroupItem& use_group() { return group_; }
    diviva::Switch& use_filter_type_switch() { return filter_type_; }

private:
    diviva::CtrlGroupItem group_;
    diviva::Switch filter_type_;
    ListenerBaseRc filter_type_listener_;
};
