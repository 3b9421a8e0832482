// The effect through the VST 2 interface: the same work as the algorithm benchmark, reached the
// way a host reaches it, and the memory one instance holds.
#include "heavy_patch.h"
#include "host/plugin_entry.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int Frames = 512;
constexpr float Rate = 44100.0f;

vst2::VstTimeInfo time_info{};

// Minimal host: it reports 2400 as its version and answers time queries with 120 BPM and only the
// tempo flag set. Every other opcode gets 0. Because time_info is static, the returned pointer
// stays valid after the call.
std::intptr_t VST2_CALL host(vst2::AEffect*, std::int32_t op, std::int32_t, std::intptr_t, void*,
                             float) {
    switch (op) {
    case vst2::audioMasterVersion: return 2400;
    case vst2::audioMasterGetTime:
        time_info.tempo = 120.0;
        time_info.flags = vst2::kVstTempoValid;
        return reinterpret_cast<std::intptr_t>(&time_info);
    default: return 0;
    }
}

vst2::AEffect* start(bool heavy) {
    vst2::AEffect* e = zevu::create_plugin(host, nullptr);
    // A fresh instance's defaults, as the algorithm benchmark starts from: program 0 has its
    // own settings, so the default values are set by text where they differ.
    char time[] = "3/4", fdbk[] = "50";
    e->dispatcher(e, vst2::effString2Parameter, 60, 0, time, 0.0f);
    e->dispatcher(e, vst2::effString2Parameter, 64, 0, fdbk, 0.0f);
    // Names are read once through the dispatcher. Every parameter whose name matches a setting
    // receives it, and settings that name no parameter are skipped.
    if (heavy) {
        std::vector<std::string> names;
        for (int i = 0; i < e->numParams; ++i) {
            char buf[64] = {};
            e->dispatcher(e, vst2::effGetParamName, i, 0, buf, 0.0f);
            names.push_back(buf);
        }
        for (const PatchSetting& s : heavy_patch(names)) {
            for (int i = 0; i < e->numParams; ++i) {
                if (names[static_cast<std::size_t>(i)] != s.name) continue;
                if (s.text.empty()) {
                    e->setParameter(e, i, s.value);
                } else {
                    // The dispatcher takes a non-const pointer, so the text is copied first.
                    std::string t = s.text;
                    e->dispatcher(e, vst2::effString2Parameter, i, 0, t.data(), 0.0f);
                }
            }
        }
    }
    // Sample rate and block size are set before effMainsChanged with value 1 switches the effect
    // on, and only after all parameter changes.
    e->dispatcher(e, vst2::effSetSampleRate, 0, 0, nullptr, Rate);
    e->dispatcher(e, vst2::effSetBlockSize, 0, Frames, nullptr, 0.0f);
    e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    return e;
}

void run(benchmark::State& state, bool heavy) {
    vst2::AEffect* e = start(heavy);
    std::vector<float> in_l(Frames), in_r(Frames), out_l(Frames), out_r(Frames);
    bench_noise(in_l, in_r);
    float* ins[2] = {in_l.data(), in_r.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    for (auto _ : state) {
        e->processReplacing(e, ins, outs, Frames);
        benchmark::DoNotOptimize(out_l.data());
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Closed only after the counters are recorded, once timing has ended.
    e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
}

void BM_PluginFreshInstance(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_PluginFreshInstance)->Unit(benchmark::kMicrosecond);

void BM_PluginHeavyPatch(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_PluginHeavyPatch)->Unit(benchmark::kMicrosecond);

// The heap one running instance holds at 44.1 kHz (rings, buffers, parameters, programs).
void BM_PluginInstanceMemory(benchmark::State& state) {
    double mib = 0.0;
    for (auto _ : state) {
        // glibc's uordblks counts heap bytes in use, so the difference across start is what the
        // instance allocated; for example, 3145728 bytes give 3.0 MiB.
        const std::size_t before = mallinfo2().uordblks;
        vst2::AEffect* e = start(false);
        const std::size_t after = mallinfo2().uordblks;
        mib = static_cast<double>(after - before) / (1024.0 * 1024.0);
        e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
    }
    // Only the last iteration's figure is reported.
    state.counters["MiB"] = mib;
}
// Three iterations only, since each one builds and closes a full instance.
BENCHMARK(BM_PluginInstanceMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
