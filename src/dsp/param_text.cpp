#include "dsp/param_text.h"

#include "framework/text_buffer.h"

#include <algorithm>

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

double no_parse(const char*, bool& ok) {
    ok = false;
    return 0.0;
}

} // namespace param_text
