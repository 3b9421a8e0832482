#pragma once

#include <atomic>
#include <string>

// Holds the tempo and the unit in which times are shown. Every time is stored in beats; this
// turns beats into seconds for the DSP and formats and reads the texts of every time parameter.
// The tempo is set on the audio thread and read by the editor and the host threads, so both
// fields are atomics.
class TimeUnitConverter {
public:
    enum Unit { Seconds = 0, Beats = 1, Milliseconds = 2 };

    int get_unit() const { return unit_.load(std::memory_order_relaxed); }
    void set_unit(int unit) { unit_.store(unit, std::memory_order_relaxed); }
    double get_tempo() const { return tempo_.load(std::memory_order_relaxed); }
    void set_tempo(double bpm) { tempo_.store(bpm, std::memory_order_relaxed); }

    const char* unit_label() const;
    double seconds_from_beats(double beats) const { return beats * 60.0 / get_tempo(); }
    double beats_from_seconds(double seconds) const { return seconds * get_tempo() * (1.0 / 60.0); }

    // The text of a time in seconds, at most width characters, in the current unit.
    std::string format_seconds(double seconds, int width) const;
    // Seconds from a user text; "ms" or "s" in the text name the unit, else the current unit
    // is taken. Negative numbers are refused.
    double parse_seconds(const char* text, bool& ok) const;

    // The same texts for a value held in beats, as the time parameters hold them.
    std::string format_beats(double beats, int width) const {
        return format_seconds(seconds_from_beats(beats), width);
    }
    double parse_beats(const char* text, bool& ok) const {
        return beats_from_seconds(parse_seconds(text, ok));
    }

    // A musical fraction such as "3/4" or "1 1/2" for a number of beats, at most width
    // characters.
    static std::string beat_text(double beats, int width);
    // Reads "x", "x/y" or "x y/z" (slashes and blanks both separate).
    static double parse_beat_syntax(const char* text, bool& ok);

private:
    std::atomic<int> unit_{Beats};
    std::atomic<double> tempo_{120.0};
};
