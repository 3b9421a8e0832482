#include "dsp/algo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Frames = 512;
constexpr float Rate = 44100.0f;

std::unique_ptr<Algo> make_algo() {
    auto algo = std::make_unique<Algo>();
    algo->init();
    algo->reset_params();
    algo->set_sample_rate(Rate);
    algo->reset();
    return algo;
}

void set(Algo& algo, const std::string& name, const char* text) {
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[64];
        algo.use_param(i)->get_name(buf, sizeof(buf));
        if (name != buf) continue;
        bool ok = false;
        const double v = algo.use_param(i)->parse(text, ok);
        if (ok) algo.use_param(i)->change_normalized(algo.use_param(i)->to_normalized(v));
        return;
    }
}

void set_norm(Algo& algo, const std::string& name, float x) {
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[64];
        algo.use_param(i)->get_name(buf, sizeof(buf));
        if (name == buf) algo.use_param(i)->change_normalized(x);
    }
}

// Two lines, all four taps sounding with moving times, low-pass and band-pass filters,
// distortion half-way between the shapers, shelves, and every LFO at half depth on varied
// waveforms.
void heavy_patch(Algo& algo) {
    set_norm(algo, "Flags", 96.0f / 256.0f); // beats, two lines
    const char* taps[] = {"Tap 1", "Tap 2", "Tap 3", "Tap 4"};
    const char* times[] = {"0", "1/4", "3/8", "1/2"};
    const char* pans[] = {"Mid", "L 50", "R 50", "L 20"};
    for (int t = 0; t < 4; ++t) {
        set(algo, std::string(taps[t]) + " time", times[t]);
        set(algo, std::string(taps[t]) + " level", "-6");
        set(algo, std::string(taps[t]) + " pan", pans[t]);
    }
    for (const char* line : {"D1", "D2"}) {
        set(algo, std::string(line) + " fdbk", "60");
        set(algo, std::string(line) + " disto lvl", "50");
        set_norm(algo, std::string(line) + " disto type", 0.5f);
        set(algo, std::string(line) + " HS level", "-6");
    }
    set_norm(algo, "D1 filt type", 0.0f); // low-pass
    set_norm(algo, "D2 filt type", 1.0f); // band-pass
    set(algo, "D1 filt reso", "6");
    set(algo, "D2 time", "1/2");
    int wave = 0;
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[64];
        algo.use_param(i)->get_name(buf, sizeof(buf));
        const std::string name = buf;
        if (name.ends_with(" LFO depth")) algo.use_param(i)->change_normalized(0.5f);
        if (name.ends_with(" LFO WF")) algo.use_param(i)->change_normalized((wave++ % 10) / 9.0f);
    }
}

void run(benchmark::State& state, Algo& algo) {
    std::vector<float> in_l(Frames), in_r(Frames), out_l(Frames), out_r(Frames);
    unsigned s = 1;
    for (int i = 0; i < Frames; ++i) {
        s = s * 1664525u + 1013904223u;
        in_l[static_cast<std::size_t>(i)] = 0.5f * (static_cast<float>(s >> 8) / 8388608.0f - 1.0f);
        s = s * 1664525u + 1013904223u;
        in_r[static_cast<std::size_t>(i)] = 0.5f * (static_cast<float>(s >> 8) / 8388608.0f - 1.0f);
    }
    float* ins[2] = {in_l.data(), in_r.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    for (auto _ : state) {
        algo.process_replacing(outs, ins, Frames, 0);
        benchmark::DoNotOptimize(out_l.data());
        benchmark::DoNotOptimize(out_r.data());
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * Frames / Rate, benchmark::Counter::kIsRate);
}

void BM_AlgoFreshInstance(benchmark::State& state) {
    auto algo = make_algo();
    run(state, *algo);
}
BENCHMARK(BM_AlgoFreshInstance)->Unit(benchmark::kMicrosecond);

void BM_AlgoHeavyPatch(benchmark::State& state) {
    auto algo = make_algo();
    heavy_patch(*algo);
    run(state, *algo);
}
BENCHMARK(BM_AlgoHeavyPatch)->Unit(benchmark::kMicrosecond);

} // namespace
