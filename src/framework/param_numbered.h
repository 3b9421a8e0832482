#pragma once

#include "framework/normalized_param_interface.h"

namespace zevu {

// A parameter of the n-th instance of something (delay line n, tap n); the name shows the
// number 1-based between a prefix and a suffix.
class ParamNumbered : public virtual NormalizedParamInterface {
public:
    using NormalizedParamInterface::init;
    virtual void init(double v, int automation_level, int number);
    virtual int get_number() const { return number_; }
    virtual void get_prefix(char* text, int capacity) const = 0;
    virtual void get_suffix(char* text, int capacity) const = 0;

    void get_name(char* text, int capacity) const override;

private:
    int number_ = -1;
};

} // namespace zevu
