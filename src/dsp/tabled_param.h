#pragma once

#include "dsp/param_traits.h"
#include "framework/text_buffer.h"

// A parameter kind made from one row of traits. Naming is the base that supplies the start of
// the name (a delay-line or tap number, or a stored name); the row supplies the suffix.
template <class Naming> class TabledParam : public Naming {
public:
    explicit TabledParam(const ParamTraits& traits) : traits_(traits) {}

    const ParamTraits& traits() const { return traits_; }

    void get_suffix(char* text, int capacity) const override {
        zevu::copy_text(text, capacity, traits_.suffix);
    }
    void get_label(char* text, int capacity) const override {
        zevu::copy_text(text, capacity, traits_.unit);
    }
    bool is_discrete() const override { return traits_.discrete; }
    double from_normalized(float n) const override {
        return param_traits::from_normalized(traits_, n);
    }
    float to_normalized(double v) const override { return param_traits::to_normalized(traits_, v); }
    void get_display(char* text, int capacity, double v) const override {
        param_traits::display(traits_, text, capacity, v);
    }
    double parse(const char* text, bool& ok) const override {
        return param_traits::parse(traits_, text, ok);
    }

private:
    const ParamTraits& traits_;
};
