/*
 * Times the algorithm on 512-frame stereo blocks of fixed noise at 44.1 kHz, once with defaults
 * and once after the heavy patch. Each benchmark builds its own instance through make_algo, and
 * run feeds it the same input on every iteration.
 */
#include "dsp/algo.h"
#include "heavy_patch_algo.h"

#include <algorithm>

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

void run(benchmark::State& state, Algo& algo) {
    std::vector<float> in_l(Frames), in_r(Frames), out_l(Frames), out_r(Frames);
    bench_noise(in_l, in_r);
    float* ins[2] = {in_l.data(), in_r.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    for (auto _ : state) {
        algo.process_replacing(outs, ins, Frames, 0);
        benchmark::DoNotOptimize(out_l.data());
        benchmark::DoNotOptimize(out_r.data());
    }
    // Frames processed are divided by elapsed time, then inverted, to give time per frame. For
    // example, 1000 iterations in 0.1 s are 512000 frames, about 195 ns each.
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of wall time: those 512000 frames are about 11.6 s of audio, so
    // 0.1 s is about 116 times real time.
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
    apply_heavy_patch(*algo);
    run(state, *algo);
}
BENCHMARK(BM_AlgoHeavyPatch)->Unit(benchmark::kMicrosecond);

} // namespace
