// Chunks as a host hands them back, to one live instance that keeps processing between them:
// a refused chunk is answered 0, an accepted one reads back byte for byte, and the sound stays
// finite whatever the chunk held.
#include "fuzz_input.h"
#include "host/plugin_entry.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The host answers audioMasterVersion with 2400 and 0 to every other opcode.
std::intptr_t VST2_CALL host_cb(vst2::AEffect*, std::int32_t op, std::int32_t, std::intptr_t, void*,
                                float) {
    return op == vst2::audioMasterVersion ? 2400 : 0;
}

constexpr int Block = 256;

// One instance lives across all fuzz inputs, so the state each chunk leaves carries into the next.
// The buffers are one block long, and seed drives the input noise.
struct Live {
    vst2::AEffect* effect = nullptr;
    std::vector<float> in_l, in_r, out_l, out_r;
    unsigned seed = 1;

    Live() : in_l(Block), in_r(Block), out_l(Block), out_r(Block) {
        effect = zevu::create_plugin(host_cb, [] { return 0.0; });
        fuzzing::check(effect != nullptr, "the plug-in starts");
        // The sample rate is set before mains are switched on, so process can run as soon as the
        // constructor returns.
        call(vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        call(vst2::effMainsChanged, 0, 1);
    }
    std::intptr_t call(std::int32_t op, std::int32_t index, std::intptr_t value,
                       void* ptr = nullptr, float opt = 0.0f) {
        return effect->dispatcher(effect, op, index, value, ptr, opt);
    }
    std::vector<std::uint8_t> chunk(bool program) {
        void* data = nullptr;
        // Index 1 asks for the current program and 0 for the whole bank. The plug-in hands back a
        // pointer into its own storage, so the bytes are copied out at once.
        const std::intptr_t n = call(vst2::effGetChunk, program ? 1 : 0, 0, &data);
        fuzzing::check(n > 0 && data != nullptr, "the plug-in always has a chunk");
        const auto* p = static_cast<const std::uint8_t*>(data);
        return {p, p + n};
    }
    void process() {
        for (int i = 0; i < Block; ++i) {
            // A 32-bit linear congruential step gives the same noise for the same number of
            // blocks.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits over 2^24 give [0, 1), and subtracting 0.5 centres the noise on
            // zero; the right channel is the inverted left.
            in_l[i] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            in_r[i] = -in_l[i];
        }
        float* ins[2] = {in_l.data(), in_r.data()};
        float* outs[2] = {out_l.data(), out_r.data()};
        effect->processReplacing(effect, ins, outs, Block);
        for (int i = 0; i < Block; ++i)
            fuzzing::check(std::isfinite(out_l[i]) && std::isfinite(out_r[i]),
                           "the output stays finite");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Live live;
    fuzzing::FuzzInput in(data, size);
    // The first byte picks a program chunk or a bank chunk, and the rest is the chunk.
    const bool program = (in.byte() & 1) != 0;
    std::vector<std::uint8_t> bytes(in.here(), in.here() + in.left());
    const std::intptr_t taken =
        live.call(vst2::effSetChunk, program ? 1 : 0, static_cast<std::intptr_t>(bytes.size()),
                  bytes.empty() ? nullptr : bytes.data());
    fuzzing::check(taken == 0 || taken == 1, "effSetChunk answers 0 or 1");
    live.process();
    // Whatever the chunk held, every parameter must read back inside [0, 1] after a block has run.
    for (int i = 0; i < live.effect->numParams; ++i) {
        const float v = live.effect->getParameter(live.effect, i);
        fuzzing::check(v >= 0.0f && v <= 1.0f, "parameters stay normalized");
    }
    if (taken == 1) {
        // What the instance holds now reads back the same after a round through the host.
        std::vector<std::uint8_t> first = live.chunk(program);
        // The instance must accept the chunk it just wrote and then write exactly the same bytes
        // again.
        fuzzing::check(live.call(vst2::effSetChunk, program ? 1 : 0,
                                 static_cast<std::intptr_t>(first.size()), first.data()) == 1,
                       "the plug-in takes its own chunk");
        fuzzing::check(live.chunk(program) == first, "a chunk reads back byte for byte");
        live.process();
    }
    return 0;
}
