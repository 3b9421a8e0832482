#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace validate {

// Two channels of audio, as the host owns them. Plain data: any one thread at a time; the
// operations allocate.
struct Stereo {
    std::vector<float> left, right;

    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    // The frames [from, to) of both channels.
    Stereo slice(std::size_t from, std::size_t to) const;
    // The frames of more after these.
    void append(const Stereo& more);
};

// Signals and measurements the checks share; pure functions, any thread.

// A test signal that gives a delay something to do: noise bursts, clicks and a decaying tone,
// with gaps of silence between them where echoes show. The same seed gives the same samples.
Stereo test_signal(std::size_t frames, double rate, unsigned seed);
// Uniform noise of the given amplitude.
Stereo noise(std::size_t frames, float amplitude, unsigned seed);
// "" when both are bit-identical; otherwise where and by how much the first differing sample
// differs. A tolerance above zero accepts differences up to it (and says how large the largest
// was).
std::string compare(const Stereo& expected, const Stereo& actual, double tolerance = 0.0);
// The largest absolute difference between the two.
double max_difference(const Stereo& a, const Stereo& b);
// "" when every sample is finite and none is subnormal; otherwise the first bad one.
std::string bad_sample(const Stereo& audio, std::size_t offset = 0);
// Root mean square of both channels over frames [from, to).
double rms(const Stereo& audio, std::size_t from, std::size_t to);
// The largest magnitude over frames [from, to).
double peak(const Stereo& audio, std::size_t from, std::size_t to);

// Formats a number for a verdict line (in the C locale's notation while that is set).
std::string num(double value);

} // namespace validate
