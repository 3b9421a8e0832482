#include "dsp/control_block.h"
#include "dsp/filter_stage.h"
#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/lfo_params.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A main parameter stand-in: the LFO unit only reads its value.
class BenchParam : public zevu::ParamNamed {
public:
    void get_suffix(char* t, int c) const override { zevu::ParamNamed::get_prefix(t, c); }
    void get_label(char* t, int c) const override { zevu::ParamNamed::get_prefix(t, c); }
    double from_normalized(float n) const override { return 40.0 * (1.0 + 255.0 * n); }
    float to_normalized(double v) const override {
        return static_cast<float>((v / 40.0 - 1.0) / 255.0);
    }
    void get_display(char* t, int c, double) const override { zevu::ParamNamed::get_prefix(t, c); }
    double parse(const char*, bool& ok) const override { return ok = false, 0.0; }
};

// One control block of one running LFO unit; the algorithm runs 27 of them per block.
void BM_LfoControlUpdate(benchmark::State& state) {
    zevu::PluginInternal plugin;
    auto main = std::make_shared<BenchParam>();
    main->init(1000.0, 2, "D1 filt cutoff");
    zevu::FullLfoParam<FilterStage::CutoffModifier> lfo(plugin, main, nullptr, 102, 0.1f);
    auto* depth = lfo.use_depth_param();
    depth->change_normalized(state.range(1) / 100.0f);
    auto* wf = lfo.use_waveform_param();
    wf->change_normalized(static_cast<float>(state.range(0)) / 9.0f);
    for (auto _ : state) {
        lfo.control_update(ControlBlock);
        benchmark::DoNotOptimize(lfo.get_output());
    }
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ControlBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Arguments: waveform, depth in percent (0: the unit only follows its base).
BENCHMARK(BM_LfoControlUpdate)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {50}})
    ->Args({0, 0})
    ->Unit(benchmark::kNanosecond);

} // namespace
