#pragma once

#include "editor/listener_base.h"
#include "editor/rc_listener.h"

#include <vector>

class NumericParamMgr;
class TimeUnitConverter;

// The listeners of the numeric knobs and their parameter panels. Every member runs on the
// editor thread and does not allocate, unless stated.

// A listener that belongs to one parameter panel.
class NumericParamListener : public zevu::ListenerBase {
public:
    // Editor thread, while building: the panel, not owned.
    void set_panel(NumericParamMgr* panel) { panel_ = panel; }
    NumericParamMgr* get_panel() const { return panel_; }

protected:
    NumericParamMgr* panel_ = nullptr;
};

// A numeric knob: its panel shows in the display when it gains focus, and follows its value.
class NumValListenerInterface : public NumericParamListener {
public:
    // Editor thread: the display shows this knob's panel.
    void on_focus_gained() override;
    // Editor thread (also for changes from the plug-in): the panel's value text follows.
    double value_changed(double value, int source) override;
    // Editor thread, after the time unit or the tempo changed; only time knobs react.
    virtual void set_time_unit_converter(const TimeUnitConverter&) {}
};

// A delay-line knob that a right-button drag couples with the other line's.
class NumValListenerRc : public NumValListenerInterface {
public:
    void before_message(diviva::MessageInterface& message) override;
    double filter_user_value(double value, int source) override;

private:
    RcListener rc_;
};

// A delay-line switch coupled like the knobs, without a panel.
class ListenerBaseRc : public zevu::ListenerBase {
public:
    void before_message(diviva::MessageInterface& message) override;
    double filter_user_value(double value, int source) override;

private:
    RcListener rc_;
};

// What a time knob remembers of the time unit and tempo it last saw.
class TimeFollower {
public:
    // Editor thread: gives the knob its magnets in beats and clears them in any other unit;
    // refreshes it when the shown time may have changed. `cancel_on_tempo` stops a drag on
    // every tempo change, not only outside beats.
    void follow(const TimeUnitConverter& converter, zevu::ListenerBase& listener,
                const std::vector<double>& magnets, bool cancel_on_tempo);
    int get_unit() const { return unit_; }

private:
    int unit_ = -1;
    double tempo_ = -1.0;
};

// A delay line's time knob: coupled, and snapping to beat fractions in the beat unit.
class DelayTimeListener : public NumValListenerRc {
public:
    void set_time_unit_converter(const TimeUnitConverter& converter) override;
    int get_unit() const { return follower_.get_unit(); }
    // Editor thread; allocates once per process: the knob values of the beat fractions.
    static const std::vector<double>& magnets(const zevu::NormalizedParamInterface& param);

private:
    TimeFollower follower_;
};

// A tap's time knob: snapping to beat fractions in the beat unit.
class TapTimeListener : public NumValListenerInterface {
public:
    void set_time_unit_converter(const TimeUnitConverter& converter) override;
    // Editor thread; allocates once per process.
    static const std::vector<double>& magnets(const zevu::NormalizedParamInterface& param);

private:
    TimeFollower follower_;
};

// A panel's LFO period knob.
class LfoPerKnListener : public NumericParamListener {
public:
    double value_changed(double value, int source) override;
    void set_time_unit_converter(const TimeUnitConverter& converter);
    // Editor thread; allocates once per process.
    static const std::vector<double>& magnets();

private:
    TimeFollower follower_;
};

// A panel's LFO depth knob.
class LfoDepthKnListener : public NumericParamListener {
public:
    double value_changed(double value, int source) override;
};

// The panel's text boxes: an accepted edit is parsed by the target knob's parameter and set on
// the knob as if the user had turned it.
class NumValTbListener : public NumericParamListener {
public:
    void on_action(int code, int arg) override;
};
class LfoPerTbListener : public NumericParamListener {
public:
    void on_action(int code, int arg) override;
};
class LfoDepthTbListener : public NumericParamListener {
public:
    void on_action(int code, int arg) override;
};
