#pragma once

#include "framework/param_named.h"

class TimeUnitConverter;

namespace zevu {

// The three parameters every LFO unit owns, named after the parameter it modulates.

class ParamLfoPer : public ParamNamed {
public:
    static constexpr double MinBeats = 0.015625, MaxBeats = 256.0, DefaultBeats = 1.0;
    explicit ParamLfoPer(const TimeUnitConverter* converter) : converter_(converter) {}

    void get_suffix(char* text, int capacity) const override;
    void get_label(char* text, int capacity) const override;
    double from_normalized(float n) const override;
    float to_normalized(double v) const override;
    void get_display(char* text, int capacity, double v) const override;
    double parse(const char* text, bool& ok) const override;

private:
    const TimeUnitConverter* converter_;
};

class ParamLfoDepth : public ParamNamed {
public:
    void get_suffix(char* text, int capacity) const override;
    void get_label(char* text, int capacity) const override;
    double from_normalized(float n) const override { return n; }
    float to_normalized(double v) const override { return static_cast<float>(v); }
    void get_display(char* text, int capacity, double v) const override;
    double parse(const char* text, bool& ok) const override;
};

class ParamLfoWf : public ParamNamed {
public:
    static const char* const Names[10];

    void get_suffix(char* text, int capacity) const override;
    void get_label(char* text, int capacity) const override;
    bool is_discrete() const override { return true; }
    double from_normalized(float n) const override;
    float to_normalized(double v) const override { return static_cast<float>(v / 9.0); }
    void get_display(char* text, int capacity, double v) const override;
    double parse(const char* text, bool& ok) const override;
};

} // namespace zevu
