#pragma once

#include "framework/dsp_interface.h"
#include "framework/normalized_param_interface.h"

#include <string>

namespace factory {

// One parameter as a setting ("NAME = VALUE") reads it, wherever the parameter lives: in this
// process (the bank compiler) or behind a plug-in's C interface (the renderer's --param).
class SettingParam {
public:
    virtual ~SettingParam() = default;
    // Reads `text` with the parameter's own parser: the normalized value it gives, limited to
    // 0..1, or false when the parser refuses it. May change the parameter's value.
    virtual bool parse(const std::string& text, float& normalized) = 0;
    // The text the parameter shows at a normalized value. May change the parameter's value.
    virtual std::string display_at(float normalized) = 0;
    // The normalized value the parameter itself keeps for a position (a step's own value), so
    // a text matched by its display is stored as the parameter would store it.
    virtual float settle(float normalized) { return normalized; }
};

// The same for a parameter in this process; leaves its value alone.
class InProcessSettingParam : public SettingParam {
public:
    explicit InProcessSettingParam(zevu::NormalizedParamInterface& p) : p_(p) {}
    bool parse(const std::string& text, float& normalized) override;
    std::string display_at(float normalized) override;
    float settle(float normalized) override {
        return p_.to_normalized(p_.from_normalized(normalized));
    }

private:
    zevu::NormalizedParamInterface& p_;
};

// The normalized value a setting's text gives: the parameter's own text entry ("3/8", "70",
// "L 40"); for kinds without text entry the first position that shows exactly this text
// ("Low-pass", "BT 2 SL", "Triangle"); "@x" for a normalized value 0..1. Negative when the
// parameter takes none of these.
float read_setting(SettingParam& p, const std::string& text);

// The index of the parameter whose full name is exactly `name`, or -1.
int find_param(zevu::DspInterface& algo, const std::string& name);

} // namespace factory
