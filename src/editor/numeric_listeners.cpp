/*
 * Connects the numeric knobs, the LFO knobs and the panel text boxes to their NumericParamMgr
 * panel. A knob's focus and value changes are forwarded to the panel for display, and an accepted
 * text edit asks the panel to parse and apply the typed value. Delay-line knobs and switches also
 * pass every message and user value through an RcListener, with their bindings, so a right-button
 * drag can couple two lines. Time knobs share a TimeFollower that remembers the last time unit and
 * tempo it saw; when either changes, it cancels drags, swaps the knob's snap magnets and refreshes
 * the knob from its parameter.
 */
#include "editor/numeric_listeners.h"

#include "editor/numeric_param_mgr.h"
#include "framework/normalized_param_interface.h"
#include "framework/time_unit_converter.h"
#include "gui/pot_interface.h"
#include "gui/text_box.h"

#include <algorithm>
#include <cmath>

void NumValListenerInterface::on_focus_gained() {
    if (panel_ != nullptr) panel_->select();
}

// The panel text is updated before the base class handles the change, whatever the source of the
// change.
double NumValListenerInterface::value_changed(double value, int source) {
    if (panel_ != nullptr) panel_->show_value(value);
    return NumericParamListener::value_changed(value, source);
}

// The coupling handles each message before the base listener does, using this listener and its
// binding table.
void NumValListenerRc::before_message(diviva::MessageInterface& message) {
    rc_.before_message(message, *this, bindings_);
    NumValListenerInterface::before_message(message);
}

double NumValListenerRc::filter_user_value(double value, int source) {
    // The base filter runs first, so the coupled line receives the value as the base returned it.
    value = NumValListenerInterface::filter_user_value(value, source);
    rc_.couple(value, source, *this, bindings_);
    return value;
}

void ListenerBaseRc::before_message(diviva::MessageInterface& message) {
    rc_.before_message(message, *this, bindings_);
    ListenerBase::before_message(message);
}

double ListenerBaseRc::filter_user_value(double value, int source) {
    value = ListenerBase::filter_user_value(value, source);
    rc_.couple(value, source, *this, bindings_);
    return value;
}

void TimeFollower::follow(const TimeUnitConverter& converter, zevu::ListenerBase& listener,
                          const std::vector<double>& magnets, bool cancel_on_tempo) {
    // A listener whose control is not a ControlInterface is left alone, and its unit and tempo are
    // not recorded.
    auto* control = dynamic_cast<diviva::ControlInterface*>(listener.get_control());
    if (control == nullptr) return;
    constexpr int beats = 1;
    const int unit = converter.get_unit();
    // unit_ starts at -1, so the first call always takes this branch and sets up the magnets and
    // the knob value.
    if (unit != unit_) {
        control->cancel_interaction();
        unit_ = unit;
        if (auto* pot = dynamic_cast<diviva::PotInterface*>(control)) {
            // Only a pot gets magnets: in the beats unit (1) it snaps to the given values, and in
            // any other unit its magnets are cleared.
            if (unit == beats)
                pot->set_magnets(magnets);
            else
                pot->clear_magnets();
        }
        listener.refresh_from_param();
    }
    const double tempo = converter.get_tempo();
    // In beats the knob is not refreshed on a tempo change; outside beats any drag is cancelled
    // and the knob is refreshed.
    if (tempo != tempo_) {
        tempo_ = tempo;
        // With cancel_on_tempo set, a drag stops on every tempo change, also in beats.
        if (cancel_on_tempo || unit_ != beats) control->cancel_interaction();
        if (unit_ != beats) listener.refresh_from_param();
    }
}

namespace {

// Each beat value goes through the parameter's own normalization and is clamped to 0..1, so a beat
// value outside the parameter's range lands on one end of the knob.
std::vector<double> beat_magnets(const zevu::NormalizedParamInterface& param,
                                 std::initializer_list<double> beats) {
    std::vector<double> values;
    for (double b : beats)
        values.push_back(std::clamp(static_cast<double>(param.to_normalized(b)), 0.0, 1.0));
    return values;
}

} // namespace

const std::vector<double>& DelayTimeListener::magnets(const zevu::NormalizedParamInterface& param) {
    // The static is built on the first call from the parameter passed at that time; every later
    // call returns that same vector, whatever parameter it passes.
    static const std::vector<double> values =
        beat_magnets(param, {1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 24, 1.0 / 16, 1.0 / 12, 1.0 / 8,
                             1.0 / 6,   1.0 / 4,  1.0 / 3,  3.0 / 8,  1.0 / 2,  2.0 / 3,  3.0 / 4,
                             1.0,       4.0 / 3,  3.0 / 2,  2.0,      3.0,      4.0});
    return values;
}

const std::vector<double>& TapTimeListener::magnets(const zevu::NormalizedParamInterface& param) {
    // The same once-only rule as the delay magnets applies; this list also starts at 0 beats.
    static const std::vector<double> values = beat_magnets(
        param, {0.0, 1.0 / 32, 1.0 / 24, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3,
                3.0 / 8, 1.0 / 2, 2.0 / 3, 3.0 / 4, 1.0, 4.0 / 3, 3.0 / 2, 2.0, 3.0, 4.0});
    return values;
}

const std::vector<double>& LfoPerKnListener::magnets() {
    // The LFO period magnets use no parameter: each period t in beats maps to log(64 t) / log(64 *
    // 256), clamped to 0..1. For t = 1/64 that gives 0, for t = 256 it gives 1, and for t = 1 it
    // gives log 64 / log 16384 = 6/14, about 0.43.
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (double t :
             {1.0 / 64, 1.0 / 32, 1.0 / 24, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4,
              1.0 / 3,  3.0 / 8,  1.0 / 2,  2.0 / 3,  3.0 / 4,  1.0,     4.0 / 3, 3.0 / 2,
              2.0,      3.0,      4.0,      6.0,      8.0,      12.0,    16.0,    24.0,
              32.0,     48.0,     64.0,     96.0,     128.0,    192.0,   256.0})
            v.push_back(std::clamp(std::log(64.0 * t) / std::log(64.0 * 256.0), 0.0, 1.0));
        return v;
    }();
    return values;
}

void DelayTimeListener::set_time_unit_converter(const TimeUnitConverter& converter) {
    // Without a bound parameter, unit and tempo changes are ignored; once it is bound, this knob
    // cancels a drag on every tempo change.
    if (param_ != nullptr) follower_.follow(converter, *this, magnets(*param_), true);
}

void TapTimeListener::set_time_unit_converter(const TimeUnitConverter& converter) {
    if (param_ != nullptr) follower_.follow(converter, *this, magnets(*param_), true);
}

double LfoPerKnListener::value_changed(double value, int source) {
    if (panel_ != nullptr) panel_->show_lfo_period(value);
    return NumericParamListener::value_changed(value, source);
}

void LfoPerKnListener::set_time_unit_converter(const TimeUnitConverter& converter) {
    // This knob's magnets need no parameter, so it always follows, and a tempo change cancels its
    // drag only outside beats.
    follower_.follow(converter, *this, magnets(), false);
}

double LfoDepthKnListener::value_changed(double value, int source) {
    if (panel_ != nullptr) panel_->show_lfo_depth(value);
    return NumericParamListener::value_changed(value, source);
}

// Only a text change action applies the value box through the panel; other action codes are
// ignored.
void NumValTbListener::on_action(int code, int) {
    if (code == diviva::TextBox::ActionTextChanged && panel_ != nullptr)
        panel_->apply_typed(NumericParamMgr::TypedValue);
}

void LfoPerTbListener::on_action(int code, int) {
    if (code == diviva::TextBox::ActionTextChanged && panel_ != nullptr)
        panel_->apply_typed(NumericParamMgr::TypedLfoPeriod);
}

void LfoDepthTbListener::on_action(int code, int) {
    if (code == diviva::TextBox::ActionTextChanged && panel_ != nullptr)
        panel_->apply_typed(NumericParamMgr::TypedLfoDepth);
}
