#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The benchmarks' heavy patch: two lines, all four taps sounding with moving times, low-pass
// and band-pass filters, distortion half-way between the shapers, shelves, and every LFO at
// half depth on varied waveforms. Each setting is a parameter name with either a text the
// parameter reads or, for kinds without text entry, a normalized value.
struct PatchSetting {
    std::string name;
    std::string text;   // empty: use `value`
    float value = 0.0f; // normalized
};

inline std::vector<PatchSetting> heavy_patch(const std::vector<std::string>& all_names) {
    std::vector<PatchSetting> s = {{"Flags", "", 96.0f / 256.0f}}; // beats, two lines
    const char* times[] = {"0", "1/4", "3/8", "1/2"};
    const char* pans[] = {"Mid", "L 50", "R 50", "L 20"};
    for (int t = 0; t < 4; ++t) {
        const std::string tap = "Tap " + std::to_string(t + 1);
        s.push_back({tap + " time", times[t]});
        s.push_back({tap + " level", "-6"});
        s.push_back({tap + " pan", pans[t]});
    }
    for (const char* line : {"D1", "D2"}) {
        const std::string d = line;
        s.push_back({d + " fdbk", "60"});
        s.push_back({d + " disto lvl", "50"});
        s.push_back({d + " disto type", "", 0.5f});
        s.push_back({d + " HS level", "-6"});
    }
    s.push_back({"D1 filt type", "", 0.0f}); // low-pass
    s.push_back({"D2 filt type", "", 1.0f}); // band-pass
    s.push_back({"D1 filt reso", "6"});
    s.push_back({"D2 time", "1/2"});
    int wave = 0;
    for (const std::string& n : all_names) {
        if (n.ends_with(" LFO depth")) s.push_back({n, "50"});
        if (n.ends_with(" LFO WF")) s.push_back({n, "", static_cast<float>(wave++ % 10) / 9.0f});
    }
    return s;
}

// Stereo white noise at half scale, the same for every benchmark.
inline void bench_noise(std::vector<float>& left, std::vector<float>& right) {
    unsigned s = 1;
    for (std::size_t i = 0; i < left.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        left[i] = 0.5f * (static_cast<float>(s >> 8) / 8388608.0f - 1.0f);
        s = s * 1664525u + 1013904223u;
        right[i] = 0.5f * (static_cast<float>(s >> 8) / 8388608.0f - 1.0f);
    }
}
