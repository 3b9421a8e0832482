// moxidel-plugin-timing: times a plug-in library through its VST 2 entry, as a host runs it:
// stereo noise in 512-frame blocks, a fresh instance, the heavy patch, and the heavy patch once
// a long silence has let its echoes die away, at 44.1 and 96 kHz. Built for every platform, so
// the Windows libraries can be measured too (under Wine on Linux). The figures are the thread's
// CPU time, not the wall clock, so other work on the machine weighs less.
//
// With --instances N it runs N heavy-patch instances side by side instead, each on noise of its
// own, and reports the CPU per frame per instance against one instance alone and the resident
// memory each instance adds.
#include "../bench/heavy_patch.h"
#include "cli/tool_cli.h"
#include "testhost/test_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int Frames = 512;
constexpr double SilenceSeconds = 90.0; // long enough for the heavy patch to die away

void apply(const testhost::TestHost& host, bool heavy) {
    vst2::AEffect* e = host.effect();
    char time[] = "3/4", fdbk[] = "50";
    host.dispatch(vst2::effString2Parameter, 60, 0, time);
    host.dispatch(vst2::effString2Parameter, 64, 0, fdbk);
    if (!heavy) return;
    std::vector<std::string> names;
    for (int i = 0; i < e->numParams; ++i)
        names.push_back(host.text(vst2::effGetParamName, i));
    for (const PatchSetting& s : heavy_patch(names)) {
        const auto it = std::find(names.begin(), names.end(), s.name);
        if (it == names.end()) continue;
        const int i = static_cast<int>(it - names.begin());
        if (s.text.empty()) {
            host.set_param(i, s.value);
        } else {
            std::string t = s.text;
            host.dispatch(vst2::effString2Parameter, i, 0, t.data());
        }
    }
}

// The thread's CPU time. Where the system counts it only in scheduler ticks (Windows, about
// 16 ms) a run goes on until a second of it has passed, which keeps the tick within 2 %.
bool cpu_clock_is_fine() {
    timespec res{};
    return clock_getres(CLOCK_THREAD_CPUTIME_ID, &res) == 0 && res.tv_sec == 0 &&
           res.tv_nsec <= 1000;
}

double cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Stereo noise of its own for instance k: the benchmark noise, started k * 997 frames in.
struct Noise {
    std::vector<float> l, r;
    explicit Noise(int k) : l(Frames), r(Frames) {
        std::vector<float> al(Frames + 997 * static_cast<std::size_t>(k)), ar(al.size());
        bench_noise(al, ar);
        std::copy(al.end() - Frames, al.end(), l.begin());
        std::copy(ar.end() - Frames, ar.end(), r.begin());
    }
};

struct Instance {
    testhost::TestHost host;
    Noise noise;
    std::vector<float> ol = std::vector<float>(Frames), or_ = std::vector<float>(Frames);
    std::vector<float> zl = std::vector<float>(Frames), zr = std::vector<float>(Frames);

    Instance(testhost::EntryProc entry, bool heavy, float rate, int k) : noise(k) {
        if (host.open(entry) == nullptr) return;
        apply(host, heavy);
        host.start_audio(rate, Frames);
    }
    bool ok() const { return host.effect() != nullptr; }
    void block(bool silent) {
        float* ins[2] = {silent ? zl.data() : noise.l.data(), silent ? zr.data() : noise.r.data()};
        float* outs[2] = {ol.data(), or_.data()};
        vst2::AEffect* e = host.effect();
        e->processReplacing(e, ins, outs, Frames);
    }
};

enum class Case { Fresh, Heavy, Silent };

// Median CPU time per stereo frame of 5 runs of `blocks` blocks.
double ns_per_frame(testhost::EntryProc entry, Case c, float rate, int blocks) {
    Instance in(entry, c != Case::Fresh, rate, 0);
    if (!in.ok()) return -1.0;
    for (int b = 0; b < 200; ++b)
        in.block(false); // warm up, and something to die away
    if (c == Case::Silent)
        for (int b = 0; b < static_cast<int>(SilenceSeconds * rate / Frames); ++b)
            in.block(true);
    static const bool fine = cpu_clock_is_fine();
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const double t0 = cpu_ns();
        double t1 = t0;
        long done = 0;
        while (done < blocks || (!fine && t1 - t0 < 1e9)) {
            in.block(c == Case::Silent);
            if (++done % 64 == 0 || done == blocks) t1 = cpu_ns();
        }
        runs.push_back((t1 - t0) / (static_cast<double>(done) * Frames));
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

// Resident memory of this process in bytes, where the system tells it (0 elsewhere).
double resident_bytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0.0;
    long size = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return got == 2 ? static_cast<double>(resident) * 4096.0 : 0.0;
}

int run_instances(testhost::EntryProc entry, int n, int blocks) {
    const float rate = 44100.0f;
    const double alone = ns_per_frame(entry, Case::Heavy, rate, blocks);
    const double before = resident_bytes();
    std::vector<std::unique_ptr<Instance>> all;
    for (int k = 0; k < n; ++k) {
        all.push_back(std::make_unique<Instance>(entry, true, rate, k));
        if (!all.back()->ok()) return 1;
    }
    for (int b = 0; b < 50; ++b)
        for (auto& in : all)
            in->block(false);
    const double after = resident_bytes();
    const int rounds = std::max(1, blocks / n);
    const double t0 = cpu_ns();
    for (int b = 0; b < rounds; ++b)
        for (auto& in : all)
            in->block(false);
    const double each = (cpu_ns() - t0) / (static_cast<double>(rounds) * Frames * n);
    std::printf("heavy patch at 44100 Hz: one instance %.2f ns per frame; %d instances %.2f ns "
                "per frame per instance (%.2fx)\n",
                alone, n, each, each / alone);
    if (after > 0.0)
        std::printf("resident memory: %.2f MiB per instance\n",
                    (after - before) / n / (1024.0 * 1024.0));
    else
        std::printf("resident memory: not available on this system\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "usage: moxidel-plugin-timing [--label TEXT] [--blocks N] [--only fresh|heavy|silent] "
        "[--instances N] PLUGIN-LIBRARY\n"
        "  times the plug-in's processing through its entry: fresh, heavy and silent, at 44.1\n"
        "  and 96 kHz; --instances N runs N heavy instances side by side\n"
        "  --help, --version\n";
    const int answered =
        offline::answer_help_and_version(argc, argv, "moxidel-plugin-timing", usage);
    if (answered >= 0) return answered;
    std::string label, path;
    int blocks = 2000, instances = 0;
    std::string only; // one case at 44.1 kHz, e.g. to count instructions under a profiler
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--label") == 0 && more)
            label = argv[++i];
        else if (std::strcmp(argv[i], "--blocks") == 0 && more)
            blocks = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && more)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--instances") == 0 && more)
            instances = std::max(1, std::atoi(argv[++i]));
        else if (path.empty() && argv[i][0] != '-')
            path = argv[i];
        else {
            std::fprintf(stderr, "moxidel-plugin-timing: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "moxidel-plugin-timing: needs one PLUGIN-LIBRARY\n%s", usage);
        return 2;
    }
    if (label.empty()) label = path;
    testhost::PluginLibrary library;
    std::string error;
    if (!library.load(path.c_str(), error)) {
        std::fprintf(stderr, "moxidel-plugin-timing: %s\n", error.c_str());
        return 1;
    }
    const testhost::EntryProc entry = library.entry("VSTPluginMain");
    if (instances > 0) return run_instances(entry, instances, blocks);
    if (!only.empty()) {
        const Case c = only == "fresh"    ? Case::Fresh
                       : only == "silent" ? Case::Silent
                                          : Case::Heavy;
        const double ns = ns_per_frame(entry, c, 44100.0f, blocks);
        std::printf("%s %s: %.2f ns per stereo frame\n", label.c_str(), only.c_str(), ns);
        return ns < 0.0 ? 1 : 0;
    }
    // One row per rate: ns per stereo frame, and ms of CPU per second of audio.
    for (const float rate : {44100.0f, 96000.0f}) {
        double ns[3];
        const Case cases[3] = {Case::Fresh, Case::Heavy, Case::Silent};
        for (int k = 0; k < 3; ++k) {
            ns[k] = ns_per_frame(entry, cases[k], rate, blocks);
            if (ns[k] < 0.0) {
                std::fputs("moxidel-plugin-timing: the plug-in did not start\n", stderr);
                return 1;
            }
        }
        std::printf("%-14s %6.0f Hz", label.c_str(), static_cast<double>(rate));
        for (double x : ns)
            std::printf("  %7.2f ns %7.3f ms/s", x, x * rate * 1e-6);
        std::printf("\n");
    }
    return 0;
}
