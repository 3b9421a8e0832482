#include "dsp/param_text.h"

#include "framework/text_buffer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace param_text {

void percent_display(char* text, int capacity, double v, int decimals) {
    zevu::copy_text(text, capacity, zevu::format_fixed(100.0 * v, decimals));
}

double number_parse(const char* text, bool& ok, double lo, double hi) {
    double x = 0.0;
    ok = text != nullptr && zevu::scan_double(text, x);
    return ok ? std::clamp(x, lo, hi) : 0.0;
}

double percent_parse(const char* text, bool& ok, double lo, double hi) {
    double x = 0.0;
    ok = text != nullptr && zevu::scan_double(text, x);
    return ok ? std::clamp(x * 0.01, lo, hi) : 0.0;
}

void choice_display(char* text, int capacity, const char* const* names, int count, int index) {
    zevu::copy_text(text, capacity, (index >= 0 && index < count) ? names[index] : "");
}

void hz_display(char* text, int capacity, double hz) {
    zevu::copy_text(text, capacity,
                    hz < 999.5 ? zevu::format_fixed(hz, 6) : zevu::format_int(std::llround(hz)));
}

void db_display(char* text, int capacity, double v) {
    zevu::copy_text(text, capacity, zevu::format_fixed(20.0 * std::log10(v), 1));
}

void level_display(char* text, int capacity, double v) {
    if (v <= 0.00001)
        zevu::copy_text(text, capacity, "-oo");
    else
        db_display(text, capacity, v);
}

double db_parse(const char* text, bool& ok, double lo, double hi, bool silence_ok) {
    ok = false;
    if (text == nullptr) return 0.0;
    std::string_view t(text);
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    if (silence_ok && (zevu::contains_no_case(t.substr(0, 3), "-oo") ||
                       zevu::contains_no_case(t.substr(0, 4), "-inf"))) {
        ok = true;
        return 0.0;
    }
    double db = 0.0;
    if (!zevu::scan_double(t, db)) return 0.0;
    ok = true;
    return std::clamp(std::pow(10.0, db / 20.0), lo, hi);
}

double no_parse(const char*, bool& ok) {
    ok = false;
    return 0.0;
}

} // namespace param_text
