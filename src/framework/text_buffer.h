#pragma once

#include <string>
#include <string_view>

namespace zevu {

// Every text the plug-in hands out goes into a caller's buffer of a given capacity (bytes
// including the terminator). These helpers never overrun it and always terminate it; a
// capacity below 1 writes nothing.
void copy_text(char* buf, int cap, std::string_view text);

// Number formatting and reading independent of the C locale: a host that switched the process
// to a comma-decimal locale must not change what our texts look like or how they parse.
std::string format_general(double v);             // like "%g"
std::string format_fixed(double v, int decimals); // like "%.Nf", never "-0.0"
std::string format_int(long long v);              // like "%d"

// Reads a number as "%lf" would at the start of text (leading blanks skipped, an optional
// sign). Non-finite results (inf, nan, overflow) are refused: they would pass every clamp.
bool scan_double(std::string_view text, double& out, std::size_t* consumed = nullptr);

bool contains_no_case(std::string_view text, std::string_view word);
bool equals_no_case(std::string_view a, std::string_view b);

} // namespace zevu
