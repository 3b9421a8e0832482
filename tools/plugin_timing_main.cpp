// moxidel-plugin-timing: times a plug-in library through its VST 2 entry, as a host runs it:
// stereo noise in 512-frame blocks at 44.1 kHz, a fresh instance and the heavy patch. Built
// for every platform, so the Windows libraries can be measured too (under Wine on Linux).
#include "../bench/heavy_patch.h"
#include "cli/tool_cli.h"
#include "testhost/test_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Frames = 512;
constexpr int Blocks = 2000; // 23 s of audio per run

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

double ns_per_frame(testhost::EntryProc entry, bool heavy) {
    testhost::TestHost host;
    if (host.open(entry) == nullptr) return -1.0;
    apply(host, heavy);
    host.start_audio(44100.0f, Frames);
    std::vector<float> l(Frames), r(Frames), ol(Frames), or_(Frames);
    bench_noise(l, r);
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), or_.data()};
    vst2::AEffect* e = host.effect();
    for (int b = 0; b < 200; ++b)
        e->processReplacing(e, ins, outs, Frames); // warm up
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int b = 0; b < Blocks; ++b)
            e->processReplacing(e, ins, outs, Frames);
        const auto t1 = std::chrono::steady_clock::now();
        runs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() /
                       (Blocks * Frames));
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: moxidel-plugin-timing PLUGIN-LIBRARY\n"
                              "  times the plug-in's processing through its entry\n"
                              "  --help, --version\n";
    const int answered =
        offline::answer_help_and_version(argc, argv, "moxidel-plugin-timing", usage);
    if (answered >= 0) return answered;
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "moxidel-plugin-timing: needs one PLUGIN-LIBRARY\n%s", usage);
        return 2;
    }
    testhost::PluginLibrary library;
    std::string error;
    if (!library.load(argv[1], error)) {
        std::fprintf(stderr, "moxidel-plugin-timing: %s\n", error.c_str());
        return 1;
    }
    const testhost::EntryProc entry = library.entry("VSTPluginMain");
    const double fresh = ns_per_frame(entry, false), heavy = ns_per_frame(entry, true);
    if (fresh < 0 || heavy < 0) {
        std::fputs("moxidel-plugin-timing: the plug-in did not start\n", stderr);
        return 1;
    }
    std::printf("%s: fresh instance %.2f ns per stereo frame, heavy patch %.2f ns per stereo frame "
                "(median of 5 runs)\n",
                argv[1], fresh, heavy);
    return 0;
}
