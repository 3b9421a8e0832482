#pragma once

#include "framework/normalized_param_interface.h"

#include <string>

namespace zevu {

// A parameter whose name is given at run time (an LFO parameter takes the name of the
// parameter it modulates).
class ParamNamed : public virtual NormalizedParamInterface {
public:
    using NormalizedParamInterface::init;
    virtual void init(double v, int automation_level, const char* name);
    virtual void get_prefix(char* text, int capacity) const;
    virtual void get_suffix(char* text, int capacity) const = 0;

    void get_name(char* text, int capacity) const override;

private:
    std::string name_;
};

} // namespace zevu
