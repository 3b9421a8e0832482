/*
 * Times the filter, distortion and shelf stages on their own, feeding each control-block pieces of
 * fixed noise with one control update per piece. run_pieces owns the source, the output buffer and
 * the timed loop. Each benchmark configures one stage and passes a lambda that handles one piece.
 */
#include "dsp/control_block.h"
#include "dsp/distortion_stage.h"
#include "dsp/filter_stage.h"
#include "dsp/shelf_stage.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Piece = ControlBlock;

std::vector<float> test_noise() {
    // 64 pieces of noise. s / 2^31 lies in [0, 2), so samples lie in [-0.5, 0.5); for example, s =
    // 0 gives -0.5.
    std::vector<float> v(Piece * 64);
    unsigned s = 1;
    for (auto& x : v) {
        s = s * 1664525u + 1013904223u;
        x = 0.5f * static_cast<float>(static_cast<double>(s) / 2147483648.0 - 1.0);
    }
    return v;
}

// Cycles through a few seconds of noise in control-block pieces, one control update per piece, as a
// delay line drives its stages; reports nanoseconds per sample.
template <class Step> void run_pieces(benchmark::State& state, Step step) {
    const std::vector<float> src = test_noise();
    std::vector<float> buf(Piece);
    std::size_t pos = 0;
    for (auto _ : state) {
        step(src.data() + pos, buf.data());
        benchmark::DoNotOptimize(buf.data());
        // Because the buffer holds a whole number of pieces, wrapping never leaves a piece
        // straddling the end.
        pos = (pos + Piece) % src.size();
    }
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Piece,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FilterLowPass(benchmark::State& state) {
    zevu::PluginInternal plugin;
    FilterStage f;
    f.initialise(plugin, 0);
    f.use_type()->change_value(FilterStage::LowPass);
    f.use_reso()->use_main()->change_value(4.0);
    f.control_update(Piece);
    run_pieces(state, [&](const float* in, float* out) {
        f.control_update(Piece);
        f.process_from(in, out, Piece);
    });
}
BENCHMARK(BM_FilterLowPass);

void BM_FilterResonatorBypassed(benchmark::State& state) {
    zevu::PluginInternal plugin;
    FilterStage f;
    f.initialise(plugin, 0);
    // Defaults only: no type or resonance is set.
    run_pieces(state, [&](const float* in, float* out) {
        f.control_update(Piece);
        f.process_from(in, out, Piece);
    });
}
BENCHMARK(BM_FilterResonatorBypassed);

// Arguments: level and type in percent.
void BM_Distortion(benchmark::State& state) {
    zevu::PluginInternal plugin;
    DistortionStage d;
    d.initialise(plugin, 0);
    // Arguments are percent, so {50, 100} gives level 0.5 and type 1.0. clear follows the
    // settings.
    d.use_level()->use_main()->change_value(state.range(0) / 100.0);
    d.use_type()->change_value(state.range(1) / 100.0);
    d.clear();
    run_pieces(state, [&](const float* in, float* out) {
        // The distortion and shelf stages process in place and the source is const, so each piece
        // is copied to out first. The filter instead reads from in and writes to out.
        std::copy(in, in + Piece, out);
        d.control_update(Piece);
        d.process(out, Piece);
    });
}
BENCHMARK(BM_Distortion)->Args({0, 0})->Args({50, 0})->Args({50, 50})->Args({50, 100});

void BM_ShelfActive(benchmark::State& state) {
    zevu::PluginInternal plugin;
    ShelfStage s;
    s.initialise(plugin, 0);
    s.use_level()->change_value(0.5);
    s.clear();
    run_pieces(state, [&](const float* in, float* out) {
        std::copy(in, in + Piece, out);
        s.control_update(Piece);
        s.process(out, Piece);
    });
}
BENCHMARK(BM_ShelfActive);

} // namespace
