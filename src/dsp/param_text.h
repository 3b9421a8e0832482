#pragma once

#include <string_view>

// Value texts and text readers shared by the parameter kinds, so that kinds differing only in
// their numbers share one piece of code.
namespace param_text {

// "%.Nf" of 100 * v.
void percent_display(char* text, int capacity, double v, int decimals);
// "%lf" * 0.01, limited to lo..hi.
double percent_parse(const char* text, bool& ok, double lo, double hi);
// "%lf", limited to lo..hi.
double number_parse(const char* text, bool& ok, double lo, double hi);
// The name of a choice; an index outside the list shows nothing.
void choice_display(char* text, int capacity, const char* const* names, int count, int index);
// Refuses every text: kinds without text entry.
double no_parse(const char* text, bool& ok);

} // namespace param_text
