#include "render/demo_phrase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace offline {

namespace {

constexpr double Length = 4.0;    // seconds in all
constexpr double PhraseEnd = 3.0; // every sound has faded to zero by here
constexpr double Peak = 0.7;

struct Pluck {
    double at;   // seconds
    double freq; // Hz
    double pan;  // -1 left .. 1 right
};

struct Click {
    double at;
    double pan;
    double level; // relative to the plucks' excitation
};

// Eighth notes at 120 BPM around A minor, with gaps so single echoes can be told apart.
constexpr Pluck Plucks[] = {
    {0.00, 220.00, -0.6}, {0.25, 261.63, 0.5}, {0.50, 329.63, -0.2}, {1.00, 440.00, 0.7},
    {1.25, 392.00, -0.7}, {1.50, 329.63, 0.3}, {2.00, 293.66, -0.4}, {2.25, 220.00, 0.6},
};

constexpr Click Clicks[] = {{0.75, 0.9, 0.8}, {1.75, -0.9, 0.8}, {2.50, 0.0, 0.6}};

// A fixed generator: the phrase must not change between runs or machines.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Constant power, so a sound keeps its loudness wherever it sits.
void pan_gains(double pan, double& l, double& r) {
    const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    l = std::cos(a);
    r = std::sin(a);
}

// Raised-cosine ramp 0..1 over `len` samples; 1 beyond.
double ramp(std::size_t i, std::size_t len) {
    if (i >= len) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / len);
}

void add_pluck(std::vector<std::vector<float>>& out, const Pluck& p, double rate,
               std::uint32_t seed) {
    const auto start = static_cast<std::size_t>(std::llround(p.at * rate));
    const auto end = static_cast<std::size_t>(std::llround(std::min(p.at + 0.9, PhraseEnd) * rate));
    if (end <= start) return;
    const std::size_t len = end - start;

    // Karplus-Strong: a noise burst circulating in a delay of one period, averaged each pass.
    const auto period =
        std::max<std::size_t>(2, static_cast<std::size_t>(std::llround(rate / p.freq)));
    std::vector<double> line(period);
    Noise noise(seed);
    double soft = 0.0;
    for (auto& s : line) {
        // Low-passed excitation: a felt pick rather than a wire brush.
        soft += 0.5 * (noise.next() - soft);
        s = soft;
    }
    // About 40 dB down after 0.6 s, whatever the pitch.
    const double loss = std::pow(10.0, -2.0 / (0.6 * p.freq));

    const auto attack = static_cast<std::size_t>(std::max(1.0, 0.004 * rate));
    const auto release = std::min(len, static_cast<std::size_t>(std::max(1.0, 0.03 * rate)));
    double gl = 0.0, gr = 0.0;
    pan_gains(p.pan, gl, gr);
    std::size_t k = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const std::size_t next = k + 1 == period ? 0 : k + 1;
        const double y = line[k];
        line[k] = loss * 0.5 * (line[k] + line[next]);
        k = next;
        // The release ends exactly at zero so the phrase's end is digital silence.
        const double env = ramp(i, attack) * ramp(len - 1 - i, release);
        out[0][start + i] += static_cast<float>(gl * env * y);
        out[1][start + i] += static_cast<float>(gr * env * y);
    }
}

void add_click(std::vector<std::vector<float>>& out, const Click& c, double rate,
               std::uint32_t seed) {
    const auto start = static_cast<std::size_t>(std::llround(c.at * rate));
    const auto len = static_cast<std::size_t>(std::max(1.0, 0.002 * rate));
    const double tau = std::max(1.0, 0.0005 * rate);
    double gl = 0.0, gr = 0.0;
    pan_gains(c.pan, gl, gr);
    Noise noise(seed);
    for (std::size_t i = 0; i < len && start + i < out[0].size(); ++i) {
        const double y = c.level * noise.next() * std::exp(-static_cast<double>(i) / tau);
        out[0][start + i] += static_cast<float>(gl * y);
        out[1][start + i] += static_cast<float>(gr * y);
    }
}

} // namespace

std::vector<std::vector<float>> make_demo_phrase(double rate) {
    std::vector<std::vector<float>> out(2);
    if (!std::isfinite(rate) || rate < 1.0) return out;
    const auto frames = static_cast<std::size_t>(std::llround(Length * rate));
    for (auto& ch : out)
        ch.assign(frames, 0.0f);

    std::uint32_t seed = 0x2545F491u;
    for (const auto& p : Plucks)
        add_pluck(out, p, rate, seed += 0x9E3779B9u);
    for (const auto& c : Clicks)
        add_click(out, c, rate, seed += 0x9E3779B9u);

    float peak = 0.0f;
    for (const auto& ch : out)
        for (float s : ch)
            peak = std::max(peak, std::abs(s));
    if (peak > 0.0f) {
        const auto scale = static_cast<float>(Peak / peak);
        for (auto& ch : out)
            for (float& s : ch)
                s *= scale;
    }
    return out;
}

} // namespace offline
