#pragma once

#include "editor/listener_base.h"

class CarvelleGui;

namespace diviva {
class FlipFlop;
}

// The flags parameter as three flip-flops: sustain loop, second delay line, beat unit. Editor
// thread only; no allocation.
class FlagListener : public zevu::ListenerBase {
public:
    enum Bit { SustainLoop = 16, TwoLines = 32, BeatUnit = 64 };

    // Editor thread, while building: the flip-flops, not owned.
    void init(CarvelleGui& editor, diviva::FlipFlop& sustain, diviva::FlipFlop& two_lines,
              diviva::FlipFlop& beats);
    // Editor thread: the integer bits of the flags parameter.
    int get_bits() const;
    // Editor thread: 2 when the flags ask for the second delay line, else 1.
    int get_line_count() const { return (get_bits() & TwoLines) != 0 ? 2 : 1; }
    // Editor thread: the user switched a bit; the write always differs from the previous one,
    // so no host drops it as a repeat.
    void write_bit(int bit, bool on);
    // Editor thread: the flip-flops follow the parameter.
    void refresh_from_param() override;

private:
    CarvelleGui* editor_ = nullptr;
    diviva::FlipFlop* sustain_ = nullptr;
    diviva::FlipFlop* two_lines_ = nullptr;
    diviva::FlipFlop* beats_ = nullptr;
    unsigned seed_ = 1;
};

// The flip-flops' own listeners: a user switch writes its bit.
class FlagBitListenerBase : public diviva::DefaultEventListener {
public:
    FlagBitListenerBase(CarvelleGui& editor, int bit) : editor_(editor), bit_(bit) {}
    double value_changed(double value, int source) override;

protected:
    CarvelleGui& editor_;
    int bit_;
};

class SustLoopListener : public FlagBitListenerBase {
public:
    explicit SustLoopListener(CarvelleGui& editor)
        : FlagBitListenerBase(editor, FlagListener::SustainLoop) {}
};

// Also switches the editor between one and two delay lines, whoever moved the flip-flop.
class Delay2Listener : public FlagBitListenerBase {
public:
    explicit Delay2Listener(CarvelleGui& editor)
        : FlagBitListenerBase(editor, FlagListener::TwoLines) {}
    double value_changed(double value, int source) override;
};

// Also hands the new time unit to every time knob.
class MsBpmListener : public FlagBitListenerBase {
public:
    explicit MsBpmListener(CarvelleGui& editor)
        : FlagBitListenerBase(editor, FlagListener::BeatUnit) {}
    double value_changed(double value, int source) override;
};
