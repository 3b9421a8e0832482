// Prints what one LFO unit does over time, one line per control block: a quick way to hear with
// the eyes what a waveform, period, depth and tempo give before the whole effect runs.
#include "dsp/control_block.h"
#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "dsp/lfo_params.h"
#include "framework/text_buffer.h"
#include "framework/time_unit_converter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

class Level : public zevu::ParamNamed {
public:
    void get_suffix(char* t, int c) const override { zevu::copy_text(t, c, ""); }
    void get_label(char* t, int c) const override { zevu::copy_text(t, c, "%"); }
    double from_normalized(float n) const override { return n; }
    float to_normalized(double v) const override { return static_cast<float>(v); }
    void get_display(char* t, int c, double v) const override {
        zevu::copy_text(t, c, zevu::format_fixed(100.0 * v, 1));
    }
    double parse(const char*, bool& ok) const override { return ok = false, 0.0; }
};

int usage() {
    std::fprintf(stderr, "usage: moxidel-lfo [--wave NAME] [--period TEXT] [--depth PERCENT] "
                         "[--tempo BPM] [--seconds S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string wave = "Sine", period = "1", depth = "100";
    double tempo = 120.0, seconds = 2.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        double x = 0.0;
        if (a == "--wave")
            wave = v;
        else if (a == "--period")
            period = v;
        else if (a == "--depth")
            depth = v;
        else if (a == "--tempo" && zevu::scan_double(v, x) && x >= 60.0 && x <= 240.0)
            tempo = x;
        else if (a == "--seconds" && zevu::scan_double(v, x) && x > 0.0 && x <= 60.0)
            seconds = x;
        else
            return usage();
    }

    zevu::PluginInternal plugin;
    plugin.use_time_unit_converter()->set_tempo(tempo);
    auto main_param = std::make_shared<Level>();
    main_param->init(0.5, 3, "Level");
    zevu::FullLfoParam<LfoOffsetModifier<UnitLimits>> lfo(plugin, main_param, nullptr, 103);

    int wf = -1;
    for (int k = 0; k < 10; ++k)
        if (zevu::equals_no_case(wave, zevu::ParamLfoWf::Names[k])) wf = k;
    bool ok_per = false, ok_depth = false;
    const double beats = lfo.use_period_param()->parse(period.c_str(), ok_per);
    const double d = lfo.use_depth_param()->parse(depth.c_str(), ok_depth);
    if (wf < 0 || !ok_per || !ok_depth) {
        std::fprintf(stderr, "moxidel-lfo: unknown waveform, period or depth\n");
        return 2;
    }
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
    const int blocks = static_cast<int>(seconds * 44100.0 / ControlBlock);
    for (int b = 0; b < blocks; b += 4) {
        for (int k = 0; k < 4; ++k)
            lfo.control_update(ControlBlock);
        const double out = lfo.get_output();
        const int col = static_cast<int>(out * 60.0 + 0.5);
        std::printf("%6.3f s %5.1f %% |%*s*\n", (b + 4) * double{ControlBlock} / 44100.0,
                    100.0 * out, col, "");
    }
    return 0;
}
