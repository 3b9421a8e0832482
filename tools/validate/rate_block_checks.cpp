// Sample rates and block sizes as hosts choose them, and buffers hosts share between input and
// output. The output must not depend on the host's block size: the plug-in works on a control
// grid of its own.
#include "instance.h"

#include <cmath>
#include <map>

namespace validate {

namespace {

constexpr double Rate = 44100.0;
constexpr int ReferenceBlock = 512, LargestBlock = 8192;
constexpr double Seconds = 1.5;

Stereo render(const Target& t, int program, int max_block, const BlockPlan& plan) {
    Instance p(t);
    if (!p.ok()) return Stereo(0);
    p.dispatch(vst2::effSetProgram, 0, program);
    p.start(Rate, max_block);
    return p.process(test_signal(static_cast<std::size_t>(Seconds * Rate), Rate, t.seed), plan);
}

// The 512-frame output of each program, made once per run.
const Stereo& reference(const Target& t, int program) {
    static std::map<int, Stereo> made;
    auto it = made.find(program);
    if (it == made.end())
        it = made.emplace(program, render(t, program, ReferenceBlock, fixed_blocks(ReferenceBlock)))
                 .first;
    return it->second;
}

Verdict against_reference(const Target& t, int max_block,
                          const std::function<BlockPlan()>& make_plan) {
    Instance probe(t);
    if (!probe.ok()) return Verdict::fail("no instance");
    for (int program = 0; program < probe.programs(); ++program) {
        const Stereo& want = reference(t, program);
        const Stereo got = render(t, program, max_block, make_plan());
        if (want.frames() == 0 || got.frames() == 0) return Verdict::fail("no instance");
        if (std::string bad = bad_sample(got); !bad.empty())
            return Verdict::fail("program " + std::to_string(program) + ": " + bad);
        // Every build computes on SSE, so the host's block size changes no bit.
        const std::string diff = compare(want, got);
        if (!diff.empty()) return Verdict::fail("program " + std::to_string(program) + ": " + diff);
    }
    return Verdict::pass();
}

// Echoes after a burst: a 40 ms burst of noise, then silence in which only the delay sounds.
// Program 0 repeats its input half a beat later (0.25 s at the host's 120 BPM) whatever the rate:
// nothing before the echo, the echo on time.
Verdict echo_after_burst(const Instance& p, double rate, const std::string& how) {
    const auto at = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    Stereo in(at(0.7));
    const Stereo burst = noise(at(0.04), 0.5f, 7);
    std::copy(burst.left.begin(), burst.left.end(), in.left.begin());
    std::copy(burst.right.begin(), burst.right.end(), in.right.begin());
    const Stereo out = p.process(in, 512);
    if (std::string bad = bad_sample(out); !bad.empty()) return Verdict::fail(how + ": " + bad);
    const double gap = peak(out, at(0.045), at(0.245)), echo = rms(out, at(0.255), at(0.285));
    if (gap > 1e-6)
        return Verdict::fail(how + ": sound between the burst and its echo (peak " + num(gap) +
                             ")");
    if (echo < 1e-2)
        return Verdict::fail(how + ": no echo 0.25 s after the burst (rms " + num(echo) + ")");
    return Verdict::pass();
}

Verdict sample_rate(const Target& t, double rate) {
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    p.dispatch(vst2::effSetProgram, 0, 0);
    p.start(Rate, ReferenceBlock);
    p.process(test_signal(8192, Rate, t.seed), ReferenceBlock);
    // Switched the way hosts should: suspend, rate, resume.
    p.suspend();
    p.set_rate(rate);
    p.resume();
    if (Verdict v = echo_after_burst(p, rate, "after a suspended switch from 44100"); v.failed())
        return v;
    // And the way some do: the rate changes while the plug-in runs, from a rate far from it.
    const double other = rate == 192000.0 ? 22050.0 : 192000.0;
    p.set_rate(other);
    p.process(test_signal(4096, other, t.seed), ReferenceBlock);
    p.set_rate(rate);
    return echo_after_burst(p, rate, "after a switch from " + num(other) + " without suspend");
}

// The host hands the same buffers in and out: the plug-in must read each input sample before it
// writes the output over it.
Verdict same_buffers(const Target& t) {
    Instance probe(t);
    if (!probe.ok()) return Verdict::fail("no instance");
    for (int program : spread_programs(probe.programs()))
        for (int block : {33, 512}) {
            Instance separate(t), shared(t);
            separate.dispatch(vst2::effSetProgram, 0, program);
            shared.dispatch(vst2::effSetProgram, 0, program);
            separate.start(Rate, block);
            shared.start(Rate, block);
            const Stereo in = test_signal(static_cast<std::size_t>(Rate), Rate, t.seed);
            if (std::string diff =
                    compare(separate.process(in, block), shared.process_in_place(in, block));
                !diff.empty())
                return Verdict::fail("program " + std::to_string(program) + ", block " +
                                     std::to_string(block) + ": " + diff);
        }
    return Verdict::pass();
}

} // namespace

void add_rate_block_checks(std::vector<Check>& list) {
    for (double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0})
        list.push_back({"sample rate " + num(rate) + ", switched with and without suspend",
                        [rate](const Target& t) { return sample_rate(t, rate); }});
    for (int block : {1, 7, 33, 64, 512, 4096, 8192})
        list.push_back({"block size " + std::to_string(block), [block](const Target& t) {
                            return against_reference(t, block,
                                                     [block] { return fixed_blocks(block); });
                        }});
    list.push_back({"block size varying every call", [](const Target& t) {
                        return against_reference(t, LargestBlock, [&t] {
                            // Log-uniform sizes 1 to 8192: tiny and huge blocks alike.
                            auto rng = std::make_shared<std::mt19937>(t.seed);
                            return BlockPlan([rng] {
                                std::uniform_real_distribution<double> u(
                                    0.0, std::log(double(LargestBlock)));
                                return static_cast<int>(std::exp(u(*rng)));
                            });
                        });
                    }});
    list.push_back({"same buffers for input and output", same_buffers});
}

} // namespace validate
