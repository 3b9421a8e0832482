// The state a host saves with its project: the chunk read, the instance changed, the chunk set
// back. The chunk must come back byte for byte and sound as a fresh instance given it.
#include "instance.h"

namespace validate {

namespace {

std::string describe_mismatch(const std::vector<unsigned char>& a,
                              const std::vector<unsigned char>& b) {
    if (a.size() != b.size())
        return "the chunk read again has " + std::to_string(b.size()) + " bytes, was " +
               std::to_string(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return "the chunk read again differs at byte " + std::to_string(i);
    return {};
}

// index 0: the bank chunk, 1: the program chunk.
Verdict round_trip(const Target& t, int index) {
    const char* what = index == 0 ? "bank" : "program";
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    p.start(44100.0, 512);
    const std::vector<unsigned char> saved = p.chunk(index);
    if (saved.empty()) return Verdict::fail(std::string("no ") + what + " chunk");

    // Random values on every parameter, with audio running, so the instance has state of its own.
    std::mt19937 rng(t.seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < p.params(); ++i)
        p.effect()->setParameter(p.effect(), i, u(rng));
    const Stereo warm = test_signal(22050, 44100.0, t.seed + 1);
    if (std::string bad = bad_sample(p.process(warm, 512)); !bad.empty())
        return Verdict::fail("with random values: " + bad);
    if (p.chunk(index) == saved) return Verdict::fail("random values left the chunk as it was");

    if (p.set_chunk(index, saved) != 1) return Verdict::fail("effSetChunk answers 0");
    if (std::string m = describe_mismatch(saved, p.chunk(index)); !m.empty())
        return Verdict::fail(m);

    // A fresh instance given the same chunk, both resumed: the same input gives the same output.
    Instance fresh(t);
    if (!fresh.ok()) return Verdict::fail("no second instance");
    if (fresh.set_chunk(index, saved) != 1)
        return Verdict::fail("effSetChunk on a fresh instance answers 0");
    fresh.start(44100.0, 512);
    p.suspend();
    p.resume();
    const Stereo in = test_signal(2 * 44100, 44100.0, t.seed);
    if (std::string diff = compare(fresh.process(in, 512), p.process(in, 512)); !diff.empty())
        return Verdict::fail("against a fresh instance given the chunk: " + diff);
    for (int i = 0; i < p.params(); ++i) {
        const float a = fresh.effect()->getParameter(fresh.effect(), i);
        const float b = p.effect()->getParameter(p.effect(), i);
        if (a != b)
            return Verdict::fail("parameter " + std::to_string(i) + " is " + num(b) +
                                 " after the round trip, " + num(a) + " in a fresh instance");
    }
    return Verdict::pass(std::to_string(saved.size()) + " bytes");
}

} // namespace

void add_state_checks(std::vector<Check>& list) {
    list.push_back(
        {"state round trip, bank chunk", [](const Target& t) { return round_trip(t, 0); }});
    list.push_back(
        {"state round trip, program chunk", [](const Target& t) { return round_trip(t, 1); }});
}

} // namespace validate
