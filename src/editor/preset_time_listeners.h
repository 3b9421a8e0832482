#pragma once

#include "editor/generic_preset_listener.h"

#include <string>

namespace zevu {

// The fade time's fader: its position p in 0..1 stands for 100^p - 1 seconds (0..99), fine
// steps for short fades and still a minute and a half at the top. The fader's listener holds
// the panel's fade time.
class PresetTimeFaderListener : public GenericPresetListener {
public:
    static constexpr double MaxSeconds = 99.0;

    // Any thread; pure.
    static double seconds_at(double position);
    // Any thread; pure: the position of a fade time, which is first limited to 0..99.
    static double position_of(double seconds);

    // Editor thread; allocates (the display's text): any change of the fader's value, the
    // program's included, sets the fade time and shows it.
    double value_changed(double value, int source) override;
    // Editor thread; no allocation.
    double get_fade_time() const { return seconds_; }

private:
    double seconds_ = 0.0;
};

// The fade time's text box: shows the fade time and reads what the user types into it.
class PresetTimeDisplayListener : public GenericPresetListener {
public:
    // Any thread; pure. A text that does not start with a number reads as 0; the rest is
    // limited to 0..99.
    static double parse(const std::string& text);

    // Editor thread (the text box's edit ended); allocates: sets the fader as the user would.
    void on_action(int code, int arg) override;
    // Editor thread; allocates: the box's text. Whole seconds unless decimals are set.
    void show(double seconds);
    // Any thread; allocates: the text show() writes.
    std::string format(double seconds) const;
    // Editor thread; no allocation. 0 and below give whole seconds.
    void set_decimals(int decimals) { decimals_ = decimals; }

private:
    int decimals_ = 0;
};

} // namespace zevu
