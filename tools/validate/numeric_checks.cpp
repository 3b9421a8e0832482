// Numbers hosts reject: NaN, infinity and subnormals in the output, with input that provokes
// them, and a tail that must die away to silence rather than linger just above zero.
#include "instance.h"

#include <cmath>

namespace validate {

namespace {

constexpr double Rate = 44100.0;
constexpr double Silent = 1e-10;

std::size_t frames(double seconds) {
    return static_cast<std::size_t>(seconds * Rate);
}

// Every program: tiny noise far below hearing, loud noise, then silence in which filters and
// feedback paths decay towards the subnormal range.
Verdict denormal_prone_input(const Target& t) {
    Instance probe(t);
    if (!probe.ok()) return Verdict::fail("no instance");
    Stereo in = noise(frames(0.5), 1e-30f, t.seed);
    in.append(noise(frames(0.5), 0.8f, t.seed + 1));
    in.append(Stereo(frames(2.0)));
    for (int program = 0; program < probe.programs(); ++program) {
        Instance p(t);
        p.dispatch(vst2::effSetProgram, 0, program);
        p.start(Rate, 512);
        if (std::string bad = bad_sample(p.process(in, 512)); !bad.empty())
            return Verdict::fail("program " + std::to_string(program) + ": " + bad);
    }
    return Verdict::pass(std::to_string(probe.programs()) + " programs");
}

// After loud input stops, the tail decays and the output stays below 1e-10, never subnormal.
Verdict tail_dies(const Target& t, double seconds) {
    Instance probe(t);
    if (!probe.ok()) return Verdict::fail("no instance");
    Stereo in = noise(frames(0.5), 0.8f, t.seed);
    in.append(Stereo(frames(seconds)));
    std::string note;
    for (int program : spread_programs(probe.programs())) {
        Instance p(t);
        p.dispatch(vst2::effSetProgram, 0, program);
        p.start(Rate, 512);
        const Stereo out = p.process(in, 512);
        if (std::string bad = bad_sample(out); !bad.empty())
            return Verdict::fail("program " + std::to_string(program) + ": " + bad);
        // The last frame at or above the threshold: the tail must end well before the run does
        // and nothing may rise again after it.
        std::size_t last = 0;
        for (std::size_t i = 0; i < out.frames(); ++i)
            if (std::fabs(out.left[i]) >= Silent || std::fabs(out.right[i]) >= Silent) last = i + 1;
        const double died = static_cast<double>(last) / Rate - 0.5;
        if (last + frames(2.0) > out.frames())
            return Verdict::fail("program " + std::to_string(program) + ": still at " +
                                 num(peak(out, out.frames() - frames(1.0), out.frames())) + " " +
                                 num(seconds) + " s after the input stopped");
        note += (note.empty() ? "below 1e-10 after " : ", ") + num(std::round(died * 10.0) / 10.0) +
                " s";
    }
    return Verdict::pass(note);
}

} // namespace

void add_numeric_checks(std::vector<Check>& list) {
    list.push_back({"denormal-prone input: no NaN, infinity or subnormal", denormal_prone_input});
    list.push_back({"tail dies below 1e-10 and never turns subnormal",
                    [](const Target& t) { return tail_dies(t, 20.0); }});
}

} // namespace validate
