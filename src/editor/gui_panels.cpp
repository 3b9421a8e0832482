/*
 * Builds numeric knobs and the tap and delay-line parts. make_numeric_knob creates the knob and a
 * listener of the class its kind names, sets up the knob and binds it to the parameter. It then
 * builds the knob's panel against the same listener and adds the knob to the group, handing
 * ownership to the caller, which keeps it in knobs_. Tap and line knobs address parameters as
 * offsets from the first parameter of their tap or line.
 */
#include "editor/gui_panels.h"

#include "editor/carvelle_gui.h"

std::unique_ptr<NumericKnob> make_numeric_knob(CarvelleGui& editor, diviva::CtrlGroupItem& group,
                                               KnobFamily family, KnobListener kind,
                                               LayoutPoint centre, int param) {
    auto k = std::make_unique<NumericKnob>();
    // The listener must exist before bind and the panel, which both take it by reference.
    switch (kind) {
    case KnobListener::Plain: k->listener = std::make_unique<NumValListenerInterface>(); break;
    case KnobListener::Coupled: k->listener = std::make_unique<NumValListenerRc>(); break;
    case KnobListener::DelayTime: k->listener = std::make_unique<DelayTimeListener>(); break;
    case KnobListener::TapTime: k->listener = std::make_unique<TapTimeListener>(); break;
    }
    editor.set_up_knob(k->knob, family, true, {centre.x, centre.y});
    editor.bind(k->knob, *k->listener, param);
    k->panel.build(editor, param, *k->listener);
    group.add_control(&k->knob);
    return k;
}

void GuiTapUnit::build(CarvelleGui& editor, int tap) {
    for (const KnobPlace& k : tap_knobs)
        knobs_.push_back(make_numeric_knob(editor, group_, k.family, k.listener, k.centre,
                                           tap_first_param(tap) + k.param));
}

void GuiDelayLine::build(CarvelleGui& editor, int line) {
    for (const KnobPlace& k : delay_line_knobs)
        knobs_.push_back(make_numeric_knob(editor, group_, k.family, k.listener, k.centre,
                                           delay_line_first_param(line) + k.param));
    const LayoutBox& box = filter_type_switch_box;
    // The grid gets no listener here; filter_type_listener_ comes with the bind below, at the
    // line's filter-type offset.
    editor.set_up_switch_grid(filter_type_, filter_type_grid, nullptr, {box.width(), box.height()});
    filter_type_.set_rel_position({box.left, box.top});
    editor.bind(filter_type_, filter_type_listener_,
                delay_line_first_param(line) + filter_type_param);
    group_.add_control(&filter_type_);
}
