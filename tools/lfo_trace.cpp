// Prints what one LFO unit does over time, one line per control block: a quick way to hear with
// the eyes what a waveform, period, depth and tempo give before the whole effect runs.
#include "cli/tool_cli.h"
#include "dsp/control_block.h"
#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/lfo_params.h"
#include "framework/text_buffer.h"
#include "framework/time_unit_converter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The main level the LFO modulates: a plain 0..1 value shown as a percentage with one decimal. It
// has no text entry, so parse always refuses.
class Level : public zevu::ParamNamed {
public:
    void get_suffix(char* t, int c) const override { zevu::copy_text(t, c, ""); }
    void get_label(char* t, int c) const override { zevu::copy_text(t, c, "%"); }
    // The plain value and the normalized value are the same number.
    double from_normalized(float n) const override { return n; }
    float to_normalized(double v) const override { return static_cast<float>(v); }
    void get_display(char* t, int c, double v) const override {
        zevu::copy_text(t, c, zevu::format_fixed(100.0 * v, 1));
    }
    double parse(const char*, bool& ok) const override { return ok = false, 0.0; }
};

const char* const Usage =
    "usage: moxidel-lfo [--wave NAME] [--period TEXT] [--depth PERCENT] [--tempo BPM] "
    "[--seconds S]\n"
    "Prints what one LFO unit does to a level of 50 %, one line per step of the trace.\n"
    "  --wave NAME      Sine (default), Triangle, Square, Ramp Up, Cos Up, Ramp Down,\n"
    "                   Cos Down, Random, Brown Noise, Red Noise\n"
    "  --period TEXT    a time as the plug-in reads it: \"1\" (default), \"3/4\", \"1 1/2\" "
    "beats,\n"
    "                   \"500ms\", \"2s\"\n"
    "  --depth PERCENT  0 to 100 (default 100)\n"
    "  --tempo BPM      60 to 240 (default 120)\n"
    "  --seconds S      how long to trace, above 0 up to 60 (default 2)\n"
    "  --help, --version\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "moxidel-lfo: %s\n(moxidel-lfo --help shows the options)\n",
                 message.c_str());
    return 2;
}

// The trace runs at a fixed 44100 Hz, which sets both the sample counts and the printed times.
constexpr double Rate = 44100.0;

} // namespace

int main(int argc, char** argv) {
    const int answered = offline::answer_help_and_version(argc, argv, "moxidel-lfo", Usage);
    if (answered >= 0) return answered;
    std::string wave = "Sine", period = "1", depth = "100";
    double tempo = 120.0, seconds = 2.0;
    // Every option takes a value; an option given twice keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a != "--wave" && a != "--period" && a != "--depth" && a != "--tempo" &&
            a != "--seconds")
            return fail("unknown option " + a);
        if (i + 1 >= argc) return fail(a + " needs a value");
        const std::string v = argv[++i];
        double x = 0.0;
        std::size_t used = 0;
        // number is true only when the whole value reads as a number; only --tempo and --seconds
        // use it.
        const bool number = zevu::scan_double(v, x, &used) && used == v.size();
        if (a == "--wave") {
            wave = v;
        } else if (a == "--period") {
            period = v;
        } else if (a == "--depth") {
            depth = v;
        } else if (a == "--tempo") {
            // Written as the negation of a range test so that a NaN also fails.
            if (!number || !(x >= 60.0 && x <= 240.0))
                return fail("--tempo needs 60 to 240 beats per minute, got \"" + v + "\"");
            tempo = x;
        } else {
            if (!number || !(x > 0.0 && x <= 60.0))
                return fail("--seconds needs a time above 0 up to 60, got \"" + v + "\"");
            seconds = x;
        }
    }

    zevu::PluginInternal plugin;
    plugin.use_time_unit_converter()->set_tempo(tempo);
    auto main_param = std::make_shared<Level>();
    main_param->init(0.5, 3, "Level");
    zevu::FullLfoParam<LfoOffsetModifier<UnitLimits>> lfo(plugin, main_param, nullptr, 103);

    int wf = -1;
    // A case-insensitive search over the ten waveform names; the loop does not stop at a match, so
    // a later match would replace an earlier one.
    for (int k = 0; k < 10; ++k)
        if (zevu::equals_no_case(wave, zevu::ParamLfoWf::Names[k])) wf = k;
    bool ok_per = false, ok_depth = false;
    // Both texts are parsed before the waveform is checked, but errors are still reported in the
    // order wave, period, depth.
    const double beats = lfo.use_period_param()->parse(period.c_str(), ok_per);
    const double d = lfo.use_depth_param()->parse(depth.c_str(), ok_depth);
    if (wf < 0) return fail("--wave: unknown waveform \"" + wave + "\"");
    if (!ok_per) return fail("--period: cannot read \"" + period + "\" as a time");
    if (!ok_depth) return fail("--depth: cannot read \"" + depth + "\" as a percentage");
    // Each plain value goes through its parameter's own to_normalized before it is set, so the
    // parameter stores it in its own scale.
    auto set = [](zevu::NormalizedParamInterface* p, double v) {
        p->change_normalized(p->to_normalized(v));
    };
    set(lfo.use_waveform_param(), wf);
    set(lfo.use_period_param(), beats);
    set(lfo.use_depth_param(), d);

    char per_text[16];
    lfo.use_period_param()->get_current_display(per_text, sizeof(per_text));
    std::printf("%s, period %s beat at %.1f BPM, depth %.0f %%, level 50 %%\n",
                zevu::ParamLfoWf::Names[wf], per_text, tempo, 100.0 * d);
    // A step of four control blocks shows slow waves; a short period gets at least 32 steps,
    // so the trace draws its shape instead of aliasing it into a slower wave.
    const double period_samples = lfo.use_period_param()->get_value() * 60.0 / tempo * Rate;
    // The step is the period divided by 32, limited to between 8 samples and four control blocks,
    // then truncated. A 22050-sample period gives 689 before the limit.
    const int step = static_cast<int>(std::clamp(period_samples / 32.0, 8.0, 4.0 * ControlBlock));
    // The note appears when a whole period is shorter than four control blocks, since the plug-in
    // updates the unit only once per block.
    if (period_samples < 4.0 * ControlBlock)
        std::printf("note: in the plug-in the unit moves once per control block (%.1f ms), "
                    "coarser than this period\n",
                    1000.0 * ControlBlock / Rate);
    // The total is truncated to whole samples. The loop starts at one step, so the first line
    // shows the state after one step and the last line falls at or before the total.
    const auto total = static_cast<long>(seconds * Rate);
    for (long at = step; at <= total; at += step) {
        // Each line advances the LFO by step samples before reading its output.
        lfo.control_update(step);
        const double out = lfo.get_output();
        // One column per 1/60 of the output, rounded; an output of 0.5 prints 30 spaces before the
        // '*'.
        const int col = static_cast<int>(out * 60.0 + 0.5);
        std::printf("%7.4f s %5.1f %% |%*s*\n", static_cast<double>(at) / Rate, 100.0 * out, col,
                    "");
    }
    return 0;
}
