/*
 * Builds the stereo buffers that the checks feed to a plug-in, and judges what comes back.
 * Stereo's slice and append always move both channels together, so they stay the same length.
 * test_signal and noise each seed their own mt19937, so a seed alone fixes every sample. compare,
 * max_difference, bad_sample, rms and peak report through an empty string or a number rather than
 * by throwing. num goes through snprintf, so its decimal mark follows the C locale in force.
 */
#include "stereo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>

namespace validate {

// Needs from <= to <= frames(); the iterator arithmetic checks neither bound.
Stereo Stereo::slice(std::size_t from, std::size_t to) const {
    Stereo s;
    s.left.assign(left.begin() + static_cast<std::ptrdiff_t>(from),
                  left.begin() + static_cast<std::ptrdiff_t>(to));
    s.right.assign(right.begin() + static_cast<std::ptrdiff_t>(from),
                   right.begin() + static_cast<std::ptrdiff_t>(to));
    return s;
}

void Stereo::append(const Stereo& more) {
    left.insert(left.end(), more.left.begin(), more.left.end());
    right.insert(right.end(), more.right.begin(), more.right.end());
}

Stereo test_signal(std::size_t frames, double rate, unsigned seed) {
    Stereo s(frames);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // A 0.6 s cycle: a 40 ms noise burst, a click at 0.2 s, a decaying 440 Hz tone from 0.3 s,
    // then silence; the two channels differ so panning and cross-feed show.
    const auto cycle = static_cast<std::size_t>(0.6 * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        // p is the position within the repeating cycle. At 44100 Hz the cycle is 26460 frames, so
        // frame 30000 plays as p = 3540, inside the tone's silence.
        const std::size_t p = i % cycle;
        const double t = static_cast<double>(p) / rate;
        float l = 0.0f, r = 0.0f;
        // The burst draws left then right for each frame, so the random sequence, and with it the
        // samples, depends only on the seed and the frame count.
        if (t < 0.04) {
            l = 0.5f * u(rng);
            r = 0.3f * u(rng);
        } else if (p == static_cast<std::size_t>(0.2 * rate)) {
            l = 0.9f;
            r = -0.7f;
        } else if (t >= 0.3 && t < 0.45) {
            // The tone decays as e^(-20 (t - 0.3)). By 0.45 s it is e^-3, about 5%, so its
            // amplitude ends near 0.02 and the silence starts almost smoothly.
            const double env = std::exp(-(t - 0.3) * 20.0);
            l = static_cast<float>(0.4 * env *
                                   std::sin(2.0 * std::numbers::pi * 440.0 * (t - 0.3)));
            r = static_cast<float>(0.4 * env *
                                   std::sin(2.0 * std::numbers::pi * 660.0 * (t - 0.3)));
        }
        s.left[i] = l;
        s.right[i] = r;
    }
    return s;
}

Stereo noise(std::size_t frames, float amplitude, unsigned seed) {
    Stereo s(frames);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-amplitude, amplitude);
    for (std::size_t i = 0; i < frames; ++i) {
        s.left[i] = u(rng);
        s.right[i] = u(rng);
    }
    return s;
}

std::string compare(const Stereo& expected, const Stereo& actual, double tolerance) {
    if (expected.frames() != actual.frames())
        return "lengths differ (" + std::to_string(expected.frames()) + " and " +
               std::to_string(actual.frames()) + " frames)";
    const std::vector<float>* channels[2][2] = {{&expected.left, &actual.left},
                                                {&expected.right, &actual.right}};
    for (std::size_t i = 0; i < expected.frames(); ++i)
        for (int c = 0; c < 2; ++c) {
            const float a = (*channels[c][0])[i], b = (*channels[c][1])[i];
            // With no tolerance the bits are compared, so -0.0 and 0.0 count as different while
            // identical NaN bit patterns count as equal.
            const bool same = tolerance > 0.0 ? std::fabs(double(a) - double(b)) <= tolerance
                                              : std::memcmp(&a, &b, sizeof a) == 0;
            if (!same)
                return "output differs at frame " + std::to_string(i) + " (" +
                       (c == 0 ? "left" : "right") + ": " + num(a) + " expected, " + num(b) +
                       "; largest difference " + num(max_difference(expected, actual)) + ")";
        }
    return {};
}

double max_difference(const Stereo& a, const Stereo& b) {
    double most = 0.0;
    // Only the overlapping frames are measured, so buffers of unequal length still give a result.
    const std::size_t n = std::min(a.frames(), b.frames());
    for (std::size_t i = 0; i < n; ++i) {
        most = std::max(most, std::fabs(double(a.left[i]) - double(b.left[i])));
        most = std::max(most, std::fabs(double(a.right[i]) - double(b.right[i])));
    }
    return most;
}

std::string bad_sample(const Stereo& audio, std::size_t offset) {
    for (std::size_t i = 0; i < audio.frames(); ++i)
        for (int c = 0; c < 2; ++c) {
            const float x = c == 0 ? audio.left[i] : audio.right[i];
            const int kind = std::fpclassify(x);
            // Zero is FP_ZERO and passes; only values between zero and the smallest normal float
            // are reported as subnormal.
            if (kind == FP_NAN || kind == FP_INFINITE || kind == FP_SUBNORMAL)
                return std::string(kind == FP_SUBNORMAL ? "subnormal" : "non-finite") + " output " +
                       num(x) + " at frame " + std::to_string(offset + i) + " (" +
                       (c == 0 ? "left" : "right") + ")";
        }
    return {};
}

double rms(const Stereo& audio, std::size_t from, std::size_t to) {
    double sum = 0.0;
    to = std::min(to, audio.frames());
    // An empty or reversed range returns 0 instead of dividing by zero.
    if (to <= from) return 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(audio.left[i]) * audio.left[i] + double(audio.right[i]) * audio.right[i];
    // The sum covers both channels, hence the factor of 2. A constant 0.5 on both channels gives
    // sqrt(0.5 / 2 per frame... ) = 0.5.
    return std::sqrt(sum / (2.0 * static_cast<double>(to - from)));
}

double peak(const Stereo& audio, std::size_t from, std::size_t to) {
    double most = 0.0;
    to = std::min(to, audio.frames());
    for (std::size_t i = from; i < to; ++i)
        most =
            std::max({most, std::fabs(double(audio.left[i])), std::fabs(double(audio.right[i]))});
    return most;
}

std::string num(double value) {
    char buf[40];
    // %.9g keeps nine significant digits, enough to tell apart any two floats that differ.
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return buf;
}

} // namespace validate
