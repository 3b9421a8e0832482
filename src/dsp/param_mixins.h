#pragma once

#include "framework/param_numbered.h"
#include "framework/text_buffer.h"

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
