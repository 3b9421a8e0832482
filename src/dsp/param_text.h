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
// "%f" below 999.5 Hz, else the rounded integer.
void hz_display(char* text, int capacity, double hz);
// "%.1f" of 20 log10 v.
void db_display(char* text, int capacity, double v);
// "-oo" for silence (v <= 0.00001), else as db_display.
void level_display(char* text, int capacity, double v);
// A gain from a dB text, limited to lo..hi; with silence_ok "-oo" (any case) reads as 0.
double db_parse(const char* text, bool& ok, double lo, double hi, bool silence_ok);
// "Mid" within 0.005 of the centre, else "L n" or "R n" in percent.
void pan_display(char* text, int capacity, double v);
// "mid" is the centre; else the number after the later of the first "l" and the first "r"
// (any case), left negative, in percent, limited to -1..1.
double pan_parse(const char* text, bool& ok);
// Refuses every text: kinds without text entry.
double no_parse(const char* text, bool& ok);

} // namespace param_text
