#pragma once

#include "framework/param_numbered.h"
#include "framework/text_buffer.h"

#include <memory>

// Delay-line parameters are named "D" + line number + suffix ("D1 fdbk").
class ParamDlyMixin : public zevu::ParamNumbered {
public:
    void get_prefix(char* text, int capacity) const override {
        zevu::copy_text(text, capacity, "D");
    }
};

// Tap parameters are named "Tap " + tap number + suffix ("Tap 2 level").
class ParamTapMixin : public zevu::ParamNumbered {
public:
    void get_prefix(char* text, int capacity) const override {
        zevu::copy_text(text, capacity, "Tap ");
    }
};

// A numbered parameter of one line or tap, made with its default and automation level; any
// further arguments go to its constructor.
template <class P, class... A>
std::shared_ptr<P> make_numbered_param(double v, int level, int number, A... args) {
    auto p = std::make_shared<P>(args...);
    p->init(v, level, number);
    return p;
}
