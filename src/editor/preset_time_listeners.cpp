/*
 * Converts between the fade fader's position and seconds, and keeps the fader and its text box in
 * step. A fader change stores the seconds and shows them in the box. Text typed in the box is
 * parsed and moved onto the fader as a user change, and the box then shows the time actually in
 * force.
 */
#include "editor/preset_time_listeners.h"

#include "editor/preset_listener_ref_list.h"
#include "gui/event_listener_interface.h"
#include "gui/text_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zevu {

double PresetTimeFaderListener::seconds_at(double position) {
    // For example, position 0.5 gives 10 - 1 = 9 s, 0 gives 0 s and 1 gives 99 s.
    return std::pow(100.0, std::clamp(position, 0.0, 1.0)) - 1.0;
}

double PresetTimeFaderListener::position_of(double seconds) {
    // The inverse of seconds_at(): 9 s gives log(10)/log(100) = 0.5.
    return std::log(std::clamp(seconds, 0.0, MaxSeconds) + 1.0) / std::log(100.0);
}

double PresetTimeFaderListener::value_changed(double value, int source) {
    // The seconds are stored before the base class sees the value; seconds_at() clamps the
    // position to 0..1.
    seconds_ = seconds_at(value);
    if (PresetListenerRefList* context = use_context(); context != nullptr)
        if (PresetTimeDisplayListener* display = context->use_display_listener())
            display->show(seconds_);
    return GenericPresetListener::value_changed(value, source);
}

double PresetTimeDisplayListener::parse(const std::string& text) {
    double seconds = 0.0;
    // Only a leading number is read, so "2.5 s" gives 2.5 and "abc" gives 0.
    if (std::sscanf(text.c_str(), "%lf", &seconds) != 1) return 0.0;
    // "nan" reads as a number but is none; "inf" is simply large.
    if (std::isnan(seconds)) return 0.0;
    return std::clamp(seconds, 0.0, PresetTimeFaderListener::MaxSeconds);
}

void PresetTimeDisplayListener::on_action(int code, int) {
    if (code != diviva::TextBox::ActionTextChanged) return;
    auto* box = dynamic_cast<diviva::TextBox*>(use_control());
    PresetListenerRefList* context = use_context();
    if (box == nullptr || context == nullptr) return;
    const double seconds = parse(box->get_text());
    PresetTimeFaderListener* fader = context->use_fader_listener();
    diviva::ControlInterface* fader_control = fader != nullptr ? fader->use_control() : nullptr;
    // Without a fader control nothing changes, and the box falls back to the current time.
    if (fader_control != nullptr)
        fader_control->set_value_user(PresetTimeFaderListener::position_of(seconds),
                                      diviva::EventListenerInterface::SourceUser);
    // The box shows the fade time in force, not the text typed, even when the fader refused.
    show(context->get_fade_time());
}

std::string PresetTimeDisplayListener::format(double seconds) const {
    char text[64];
    if (decimals_ <= 0)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(seconds)));
    else
        std::snprintf(text, sizeof text, "%.*lf", std::min(decimals_, 9), seconds);
    return text;
}

void PresetTimeDisplayListener::show(double seconds) {
    if (auto* box = dynamic_cast<diviva::TextBox*>(use_control()); box != nullptr)
        box->set_text(format(seconds));
}

} // namespace zevu
