// Programs as a host's program list uses them: every one named, selected in any order, and the
// original back at the end.
#include "instance.h"

#include <algorithm>
#include <numeric>

namespace validate {

namespace {

// A program name a host can show: not empty, printable, within the 24 characters hosts assume.
std::string name_problem(const std::string& name) {
    if (name.empty()) return "is empty";
    if (name.size() > 24) return "is longer than 24 characters";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "holds a control character";
    return {};
}

std::vector<float> parameters(const Instance& p) {
    std::vector<float> v(static_cast<std::size_t>(p.params()));
    for (int i = 0; i < p.params(); ++i)
        v[static_cast<std::size_t>(i)] = p.effect()->getParameter(p.effect(), i);
    return v;
}

Verdict programs_in_random_order(const Target& t) {
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    const int n = p.programs();
    if (n < 1) return Verdict::fail("the plug-in offers no programs");
    // The original is not program 0, so the restore is seen to do something.
    const int original = n > 1 ? 1 : 0;
    p.dispatch(vst2::effSetProgram, 0, original);
    const std::vector<float> before = parameters(p);
    const std::string original_name = p.text(vst2::effGetProgramName);

    std::vector<std::string> names(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        char buf[256] = {};
        if (p.dispatch(vst2::effGetProgramNameIndexed, i, 0, buf) != 1)
            return Verdict::fail("effGetProgramNameIndexed " + std::to_string(i) + " answers 0");
        names[static_cast<std::size_t>(i)] = buf;
        if (std::string why = name_problem(buf); !why.empty())
            return Verdict::fail("the name of program " + std::to_string(i) + " " + why);
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 rng(t.seed);
    std::shuffle(order.begin(), order.end(), rng);
    p.start(44100.0, 512);
    const Stereo in = test_signal(1024, 44100.0, t.seed);
    for (int i : order) {
        p.dispatch(vst2::effSetProgram, 0, i);
        if (p.dispatch(vst2::effGetProgram) != i)
            return Verdict::fail("after selecting program " + std::to_string(i) +
                                 " effGetProgram answers " +
                                 std::to_string(p.dispatch(vst2::effGetProgram)));
        const std::string shown = p.text(vst2::effGetProgramName);
        if (shown != names[static_cast<std::size_t>(i)])
            return Verdict::fail("program " + std::to_string(i) + " is \"" + shown +
                                 "\" when selected but \"" + names[static_cast<std::size_t>(i)] +
                                 "\" in the list");
        // A block of audio on each, as a host plays while the user browses.
        if (std::string bad = bad_sample(p.process(in, 512)); !bad.empty())
            return Verdict::fail("program " + std::to_string(i) + ": " + bad);
    }
    p.dispatch(vst2::effSetProgram, 0, original);
    if (p.dispatch(vst2::effGetProgram) != original)
        return Verdict::fail("the original was not restored");
    if (p.text(vst2::effGetProgramName) != original_name)
        return Verdict::fail("the restored program is named \"" + p.text(vst2::effGetProgramName) +
                             "\", was \"" + original_name + "\"");
    const std::vector<float> after = parameters(p);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            return Verdict::fail("parameter " + std::to_string(i) + " is " + num(after[i]) +
                                 " after the restore, was " + num(before[i]));
    // Restored and resumed, it sounds as an instance that never left the program.
    p.suspend();
    p.resume();
    Instance fresh(t);
    fresh.dispatch(vst2::effSetProgram, 0, original);
    fresh.start(44100.0, 512);
    const Stereo signal = test_signal(44100, 44100.0, t.seed);
    if (std::string diff = compare(fresh.process(signal, 512), p.process(signal, 512));
        !diff.empty())
        return Verdict::fail("after the restore: " + diff);
    return Verdict::pass(std::to_string(n) + " programs");
}

} // namespace

void add_program_checks(std::vector<Check>& list) {
    list.push_back({"programs named and selected in random order, original restored",
                    programs_in_random_order});
}

} // namespace validate
