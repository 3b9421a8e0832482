/*
 * Turns a ParamTraits row into behaviour. It maps between the normalized 0..1 value and the
 * natural value for each map kind. It also routes display and parsing to the param_text helpers
 * chosen by the row's text and parse kinds. to_normalized inverts from_normalized for each map,
 * and Steps inverts only up to the rounding.
 */
#include "dsp/param_traits.h"

#include "dsp/param_text.h"
#include "framework/text_buffer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace param_traits {

double from_normalized(const ParamTraits& t, float nf) {
    const double n = nf;
    switch (t.map) {
    case ParamMap::Linear: return t.lo + (t.hi - t.lo) * n;
    // Here lo must be positive. For the LFO period (0.015625..256), log2 of the ratio is 14, so n
    // = 0.5 gives 0.015625 * 2^7 = 2.
    case ParamMap::Exponential: return t.lo * std::exp2(n * std::log2(t.hi / t.lo));
    // Steps ignores lo and always starts at 0. With hi 9, n = 0.5 gives floor(5.0) = 5.
    case ParamMap::Steps: return std::floor(t.hi * n + 0.5);
    // Curve also ignores lo, and it needs curve != 1 to avoid a division by zero.
    case ParamMap::Curve: return t.hi * (std::exp2(n * std::log2(t.curve)) - 1.0) / (t.curve - 1.0);
    }
    // This line is reached only for a map value outside the enum.
    return t.lo;
}

float to_normalized(const ParamTraits& t, double v) {
    double n = 0.0;
    switch (t.map) {
    case ParamMap::Linear: n = (v - t.lo) / (t.hi - t.lo); break;
    case ParamMap::Exponential: n = std::log2(v / t.lo) / std::log2(t.hi / t.lo); break;
    // The inverse of Steps is exact for whole steps: 5 / 9 maps back through floor(9 * 0.556 +
    // 0.5) = 5.
    case ParamMap::Steps: n = v / t.hi; break;
    case ParamMap::Curve:
        n = std::log2(1.0 + (t.curve - 1.0) * v / t.hi) / std::log2(t.curve);
        break;
    }
    return static_cast<float>(n);
}

void display(const ParamTraits& t, char* text, int capacity, double v) {
    switch (t.text) {
    case ParamText::Percent: param_text::percent_display(text, capacity, v, t.decimals); return;
    case ParamText::Fixed:
        zevu::copy_text(text, capacity, zevu::format_fixed(v, t.decimals));
        return;
    case ParamText::Hz: param_text::hz_display(text, capacity, v); return;
    case ParamText::Db: param_text::db_display(text, capacity, v); return;
    case ParamText::LevelDb: param_text::level_display(text, capacity, v); return;
    case ParamText::Choice:
        param_text::choice_display(text, capacity, t.choices, t.choice_count,
                                   static_cast<int>(std::lround(std::clamp(v, -1.0, 1e6))));
        return;
    case ParamText::Pan: param_text::pan_display(text, capacity, v); return;
    }
}

double parse(const ParamTraits& t, const char* text, bool& ok) {
    switch (t.parse) {
    // None falls through to no_parse, which sets ok to false.
    case ParamParse::None: break;
    case ParamParse::Number: return param_text::number_parse(text, ok, t.parse_lo, t.parse_hi);
    case ParamParse::Percent: return param_text::percent_parse(text, ok, t.parse_lo, t.parse_hi);
    case ParamParse::Db: return param_text::db_parse(text, ok, t.parse_lo, t.parse_hi, false);
    // This differs from Db only in accepting "-oo" or "-inf" as silence.
    case ParamParse::LevelDb: return param_text::db_parse(text, ok, t.parse_lo, t.parse_hi, true);
    // Pan ignores parse_lo and parse_hi.
    case ParamParse::Pan: return param_text::pan_parse(text, ok);
    }
    return param_text::no_parse(text, ok);
}

} // namespace param_traits
