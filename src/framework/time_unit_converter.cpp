/*
 * Shows and reads time texts in the converter's current unit. Seconds and milliseconds appear as
 * plain numbers, and beats appear as musical fractions such as "1 1/2". Beats and seconds are
 * converted at the current tempo. A typed text can name its own unit, and that unit then overrides
 * the current one.
 */
#include "framework/time_unit_converter.h"

#include "framework/text_buffer.h"

#include <cmath>
#include <string_view>

using zevu::format_general;
using zevu::format_int;
using zevu::scan_double;

const char* TimeUnitConverter::unit_label() const {
    switch (get_unit()) {
    case Seconds: return "s";
    case Milliseconds: return "ms";
    // Any unit value other than 0 or 2 is labelled, and in format_seconds formatted, as beats.
    default: return "beat";
    }
}

std::string TimeUnitConverter::format_seconds(double seconds, int width) const {
    std::string text;
    switch (get_unit()) {
    case Seconds: text = format_general(seconds * 1.00001); break;
    case Milliseconds: text = format_general(seconds * 1000.0 * 1.00001); break;
    default: text = beat_text(beats_from_seconds(seconds), width); break;
    }
    // A text longer than width is cut to width characters. A negative width skips this cut.
    if (width >= 0 && text.size() > static_cast<std::size_t>(width)) text.resize(width);
    return text;
}

double TimeUnitConverter::parse_seconds(const char* text, bool& ok) const {
    ok = false;
    if (text == nullptr) return 0.0;
    const std::string_view t(text);
    double x = 0.0;
    int unit = get_unit();
    // "ms" is tested before "s" because it contains an s, and any other s anywhere in the text
    // selects seconds. With no unit word the current unit applies: "250 ms" gives 0.25, and "3/4"
    // under Beats at 120 bpm gives 0.375.
    if (zevu::contains_no_case(t, "ms"))
        unit = Milliseconds;
    else if (zevu::contains_no_case(t, "beat"))
        unit = Beats; // "2 beats" names the unit in full; its "s" must not read as seconds
    else if (zevu::contains_no_case(t, "s"))
        unit = Seconds;

    if (unit == Beats) {
        // The whole text goes to the beat reader, which stops at the first piece that is not a
        // number, so "2 beats" reads as 2.
        const double beats = parse_beat_syntax(text, ok);
        return ok ? seconds_from_beats(beats) : 0.0;
    }
    // Seconds and milliseconds take the leading number. A negative number is refused, with ok left
    // false.
    if (!scan_double(t, x) || x < 0.0) return 0.0;
    ok = true;
    return unit == Milliseconds ? x * 0.001 : x;
}

namespace {

// Matches one run of 1..15 slashes or blanks, as a scan set of width 15 would.
bool skip_separator(std::string_view t, std::size_t& pos) {
    std::size_t n = 0;
    // Stops after 15 characters, so a longer run of slashes leaves a slash behind, and that slash
    // ends the number reading.
    while (pos + n < t.size() && n < 15 && (t[pos + n] == '/' || t[pos + n] == ' '))
        ++n;
    pos += n;
    return n > 0;
}

} // namespace

double TimeUnitConverter::parse_beat_syntax(const char* text, bool& ok) {
    ok = false;
    if (text == nullptr) return 0.0;
    const std::string_view t(text);
    double x[3] = {0.0, 0.0, 0.0};
    int count = 0;
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        // Reads up to three numbers, and each number after the first needs a separator before it.
        // Reading ends at the first failure and keeps what was read, so trailing text is ignored.
        if (k > 0 && !skip_separator(t, pos)) break;
        std::size_t used = 0;
        if (!scan_double(t.substr(pos), x[k], &used)) break;
        pos += used;
        count = k + 1;
    }
    if (count == 0) return 0.0;
    // A single negative piece refuses the whole text.
    for (int k = 0; k < count; ++k)
        if (x[k] < 0.0) return 0.0;
    double beats = x[0];
    // Two numbers divide and three numbers add a fraction: "3/4" gives 0.75, while "1 1/2" and
    // "1/1/2" both give 1.5. A divisor below 1e-9 is refused.
    if (count == 2) {
        if (std::fabs(x[1]) < 1e-09) return 0.0;
        beats = x[0] / x[1];
    } else if (count == 3) {
        if (std::fabs(x[2]) < 1e-09) return 0.0;
        beats = x[0] + x[1] / x[2];
    }
    ok = true;
    return beats;
}

// For example, 1.5 beats at width 8 gives "1 1/2": denominator 2 already matches with an error of
// about 1.5e-5, and no later denominator is strictly closer.
std::string TimeUnitConverter::beat_text(double beats, int width) {
    static constexpr int denominators[] = {2,  3,  4,  5,  6,  7,  8,  9,   10,  12, 14,
                                           16, 20, 24, 32, 48, 64, 96, 128, 192, 256};
    // Scaling by 1.00001 lifts a value just under a whole number over it: 2.9999999 splits as 3
    // with a fraction near 0, which shows as "3".
    const double v = beats * 1.00001;
    const double whole = std::floor(v);
    // Times are limited to a few hundred beats; the bound only keeps the integer conversion
    // defined for hostile values.
    const long long i = whole >= 1.0 ? static_cast<long long>(std::fmin(whole, 1e15)) : 0;
    const std::string int_text = i >= 1 ? format_int(i) : std::string();
    // len counts the digits of the whole part plus the blank before the fraction. When there is no
    // whole part it takes no room.
    const int len = i >= 1 ? static_cast<int>(int_text.size()) + 1 : 0;

    // Whatever width remains after the slash is split between numerator digits and denominator
    // digits, at most four each. With width 8 and whole part 1, r is 5, which gives two and three
    // digits.
    const int r = width - len - 1;
    const int dn = std::min(r / 2, 4);
    const int dd = std::min(r - r / 2, 4);
    // Without room for even a one-digit numerator, only the whole number is shown, or nothing at
    // all when the whole number does not fit either.
    if (dn < 1) return width < len ? std::string() : int_text;
    const long long max_num = static_cast<long long>(std::pow(10.0, dn)) - 1;
    const long long max_den = static_cast<long long>(std::pow(10.0, dd)) - 1;

    const double x = v - static_cast<double>(i);
    long long best_p = 0, best_q = 1;
    double best_err = 1.0;
    for (int q : denominators) {
        const long long p = std::llround(q * x);
        // A numerator one digit shorter lends that digit to the denominator.
        const bool fits =
            (p <= max_num && q <= max_den) || (10 * p <= max_num && q <= 10 * max_den + 9);
        if (!fits) break;
        const double err = std::fabs(x - static_cast<double>(p) / q);
        if (err < best_err) {
            // Once numerators may take two digits, an improvement at denominator 16 or above with
            // a numerator over 8 ends the search, and the earlier best is kept.
            if (max_num > 9 && q >= 16 && p > 8) break;
            best_err = err;
            best_p = p;
            best_q = q;
        }
    }
    if (i == 0 && best_p == 0) return "0";
    // A fraction that rounds up to q/q shows as the next whole number.
    if (best_p == best_q) return format_int(i + 1);
    if (best_p > 0) {
        const std::string frac = format_int(best_p) + "/" + format_int(best_q);
        return i >= 1 ? int_text + " " + frac : frac;
    }
    return int_text;
}
