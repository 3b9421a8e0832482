/*
 * Turns a setting's text into a normalized value. It tries "@x" first, then the parameter's own
 * parser, then a search of the parameter's displayed texts. It also finds a parameter by its full
 * name.
 */
#include "bankc/param_setting.h"

#include "framework/text_buffer.h"

#include <algorithm>

namespace factory {

bool InProcessSettingParam::parse(const std::string& text, float& normalized) {
    bool ok = false;
    const double v = p_.parse(text.c_str(), ok);
    // A parser result outside the normalized range is clamped into 0..1.
    if (ok) normalized = std::clamp(p_.to_normalized(v), 0.0f, 1.0f);
    return ok;
}

std::string InProcessSettingParam::display_at(float normalized) {
    char shown[128];
    p_.get_display(shown, sizeof(shown), p_.from_normalized(normalized));
    return shown;
}

float read_setting(SettingParam& p, const std::string& text) {
    if (!text.empty() && text[0] == '@') {
        double x = 0.0;
        std::size_t used = 0;
        // used must cover everything after '@', so "@0.5x" is refused, and so is "@1.5" as out of
        // range.
        if (zevu::scan_double(text.substr(1), x, &used) && used == text.size() - 1 && x >= 0.0 &&
            x <= 1.0)
            return static_cast<float>(x);
        return -1.0f;
    }
    float n = 0.0f;
    if (p.parse(text, n)) return n;
    // Kinds without text entry: the first position that shows this text.
    constexpr int Steps = 1024;
    // The 1025 positions 0, 1/1024, ..., 1 are tried in order, so the lowest matching position
    // wins. settle then turns it into the value the parameter keeps.
    for (int i = 0; i <= Steps; ++i) {
        const float at = static_cast<float>(i) / Steps;
        if (p.display_at(at) == text) return p.settle(at);
    }
    return -1.0f;
}

int find_param(zevu::DspInterface& algo, const std::string& name) {
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[128];
        algo.use_param(i)->get_name(buf, sizeof(buf));
        // The first exact, case-sensitive match wins.
        if (name == buf) return i;
    }
    return -1;
}

} // namespace factory
