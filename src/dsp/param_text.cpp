/*
 * Shows and reads parameter values for the parameter rows. Display functions format a value and
 * copy it into the caller's buffer of the given capacity. Each parser sets ok. On a null or
 * unreadable text it returns 0, not lo, and otherwise it clamps the value it read.
 */
#include "dsp/param_text.h"

#include "framework/text_buffer.h"

#include <algorithm>
#include <cmath>
#include <string>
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
    // Typed text is in percent: "50" reads as 0.5 and is then limited to lo..hi.
    return ok ? std::clamp(x * 0.01, lo, hi) : 0.0;
}

void choice_display(char* text, int capacity, const char* const* names, int count, int index) {
    // An index below 0 or at or past count shows an empty text.
    zevu::copy_text(text, capacity, (index >= 0 && index < count) ? names[index] : "");
}

void hz_display(char* text, int capacity, double hz) {
    // At 999.5 and above the value is rounded to an integer: 1234.6 shows as "1235".
    zevu::copy_text(text, capacity,
                    hz < 999.5 ? zevu::format_fixed(hz, 6) : zevu::format_int(std::llround(hz)));
}

void db_display(char* text, int capacity, double v) {
    zevu::copy_text(text, capacity, zevu::format_fixed(20.0 * std::log10(v), 1));
}

void level_display(char* text, int capacity, double v) {
    // 0.00001 is -100 dB. At or below it, including 0, the text is "-oo", so db_display never
    // receives a zero gain from here.
    if (v <= 0.00001)
        zevu::copy_text(text, capacity, "-oo");
    else
        db_display(text, capacity, v);
}

double db_parse(const char* text, bool& ok, double lo, double hi, bool silence_ok) {
    ok = false;
    if (text == nullptr) return 0.0;
    std::string_view t(text);
    // Only spaces are skipped, so " -oo" still reads as silence.
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    // Only the first three or four characters are compared, so "-oo dB" and "-INF" both read as
    // silence.
    if (silence_ok && (zevu::contains_no_case(t.substr(0, 3), "-oo") ||
                       zevu::contains_no_case(t.substr(0, 4), "-inf"))) {
        ok = true;
        return 0.0;
    }
    double db = 0.0;
    if (!zevu::scan_double(t, db)) return 0.0;
    ok = true;
    // dB becomes a linear gain: "6" gives 10^0.3 ≈ 1.995 before clamping.
    return std::clamp(std::pow(10.0, db / 20.0), lo, hi);
}

void pan_display(char* text, int capacity, double v) {
    if (std::fabs(v) <= 0.005) {
        zevu::copy_text(text, capacity, "Mid");
        return;
    }
    // v = -0.256 shows as "L 26".
    const std::string n = zevu::format_int(std::llround(100.0 * std::fabs(v)));
    zevu::copy_text(text, capacity, (v <= 0.0 ? "L " : "R ") + n);
}

double pan_parse(const char* text, bool& ok) {
    ok = false;
    if (text == nullptr) return 0.0;
    const std::string_view t(text);
    if (zevu::contains_no_case(t, "mid")) {
        ok = true;
        return 0.0;
    }
    const auto find = [&](char lower_case) {
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] == lower_case || t[i] == lower_case - 'a' + 'A') return static_cast<long>(i);
        return -1L;
    };
    const long l = find('l'), r = find('r');
    if (l < 0 && r < 0) return 0.0;
    // The later of the first 'l' and the first 'r' decides the side. In "L 30", l is 0 and r is
    // -1, so the side is left, the number read is 30 and the result is -0.3.
    const bool right = r > l;
    double x = 0.0;
    if (!zevu::scan_double(t.substr(static_cast<std::size_t>(right ? r : l) + 1), x)) return 0.0;
    ok = true;
    return std::clamp(right ? 0.01 * x : -0.01 * x, -1.0, 1.0);
}

double no_parse(const char*, bool& ok) {
    ok = false;
    // Always fails, for rows without text entry.
    return 0.0;
}

} // namespace param_text
