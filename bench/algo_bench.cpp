#include "dsp/algo.h"
#include "heavy_patch.h"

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

void apply_heavy_patch(Algo& algo) {
    std::vector<std::string> names;
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[64];
        algo.use_param(i)->get_name(buf, sizeof(buf));
        names.push_back(buf);
    }
    for (const PatchSetting& s : heavy_patch(names)) {
        const auto it = std::find(names.begin(), names.end(), s.name);
        if (it == names.end()) continue;
        zevu::NormalizedParamInterface* p = algo.use_param(static_cast<int>(it - names.begin()));
        float x = s.value;
        if (!s.text.empty()) {
            bool ok = false;
            const double v = p->parse(s.text.c_str(), ok);
            if (!ok) continue;
            x = p->to_normalized(v);
        }
        p->change_normalized(x);
    }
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
    apply_heavy_patch(*algo);
    run(state, *algo);
}
BENCHMARK(BM_AlgoHeavyPatch)->Unit(benchmark::kMicrosecond);

} // namespace
