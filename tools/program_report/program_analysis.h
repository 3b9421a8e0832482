#pragma once

#include <cstddef>
#include <vector>

namespace programs {

// Two channels of equal length at one sample rate.
struct Stereo {
    std::vector<float> left, right;
    // Frames per channel.
    std::size_t size() const { return left.size(); }
};

// One echo found in a render: when it comes and where it sits.
struct Echo {
    double seconds;  // lag after the sound that caused it
    double level_db; // its peak against the strongest peak of the response (the direct sound
                     // when there is one)
    double balance;  // -1 all left .. 0 centred .. +1 all right
};

// Everything the report prints about one program on one source.
struct Measures {
    double output_db;     // output RMS against the source's RMS
    double wet_db;        // wet part's RMS against the source's RMS
    double decay_seconds; // from the source's end to 60 dB down; < 0: no decay measured
    bool decay_extrapolated;
    std::vector<Echo> echoes; // the first ones, in time order
    double wet_centroid_hz;
    double wet_width;
};

// Combined RMS of both channels (the square root of the mean of the channels' mean squares).
double rms(const Stereo& s);
// The output minus its least-squares fit at zero lag from the source's two channels: what the
// program adds that is not a scaled copy of what went in.
Stereo wet_part(const Stereo& output, const Stereo& source);
// The program's response as two impulse responses (one per output channel), estimated from
// the output and the source's mid signal by regularized spectral division.
Stereo impulse_response(const Stereo& output, const Stereo& source);
// Peaks of a response's energy at least `min_lag` seconds late and within `range_db` of its
// strongest peak, at most `count` of them, at least 15 ms apart.
std::vector<Echo> find_echoes(const Stereo& response, double rate, int count,
                              double min_lag = 0.005, double range_db = 30.0);
// Power-weighted mean frequency of both channels together; 0 for silence.
double spectral_centroid(const Stereo& s, double rate);
// The side signal's share of the energy: 0 centred mono, 0.5 one-sided or uncorrelated
// channels, 1 opposite phase; 0 for silence.
double stereo_width(const Stereo& s);
// The longest wait between a program's echoes: a line's longest time, 2 s at 120 BPM.
inline constexpr double LongestGap = 2.05;

// Time from `from` seconds until the loudest 20 ms window of the rest of the signal is 60 dB
// below the loudest after `from`, judged only where `longest_gap` seconds of signal follow;
// when the signal ends first, the time is extrapolated from the slope of that decline, and
// when there is no decline (or too little signal to tell) -1 is returned.
double decay_time(const Stereo& s, double rate, double from, bool& extrapolated,
                  double longest_gap);
// The last sample of the source above a thousandth of its peak, in seconds.
double source_end(const Stereo& source, double rate);
// All of the above for one render of `source` into `output`, echoes within `echo_range_db`.
Measures measure(const Stereo& output, const Stereo& source, double rate, int echo_count = 6,
                 double echo_range_db = 30.0);

} // namespace programs
