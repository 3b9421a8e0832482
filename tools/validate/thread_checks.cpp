// A host's two threads at once: the audio thread automates parameters between its blocks while
// the window thread sets others, reads texts and saves chunks.
#include "instance.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace validate {

namespace {

constexpr double Rate = 44100.0;
constexpr int Block = 32;

Verdict automation_across_threads(const Target& t) {
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    // A host without transport: with a host tempo the plug-in would rightly take "Tempo" over
    // from whatever the threads set, and its last value would not be theirs.
    p.host().time_available = false;
    vst2::AEffect* e = p.effect();
    const int n = p.params();
    p.start(Rate, Block);

    // The audio thread owns the even parameters, the other thread the odd ones; each keeps the
    // last value it set.
    std::vector<float> audio_last(static_cast<std::size_t>(n), -1.0f),
        other_last(static_cast<std::size_t>(n), -1.0f);
    std::atomic<bool> audio_done{false};
    std::string audio_problem, other_problem;
    long other_rounds = 0;

    std::thread other([&] {
        std::mt19937 rng(t.seed + 17);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::uniform_int_distribution<int> pick(0, (n - 1) / 2);
        char text[256];
        while (!audio_done.load(std::memory_order_acquire)) {
            const int i = 2 * pick(rng) + 1;
            if (i < n) {
                const float v = u(rng);
                e->setParameter(e, i, v);
                other_last[static_cast<std::size_t>(i)] = v;
            }
            const int j = pick(rng) * 2;
            for (std::int32_t op :
                 {vst2::effGetParamDisplay, vst2::effGetParamName, vst2::effGetParamLabel}) {
                std::memset(text, 0, sizeof text);
                e->dispatcher(e, op, j, 0, text, 0.0f);
                if (std::memchr(text, 0, 64) == nullptr && other_problem.empty())
                    other_problem =
                        "a text of parameter " + std::to_string(j) + " runs past 64 bytes";
            }
            (void)e->getParameter(e, j);
            void* chunk = nullptr;
            const std::intptr_t size =
                e->dispatcher(e, vst2::effGetChunk, other_rounds % 2, 0, &chunk, 0.0f);
            if ((size <= 0 || chunk == nullptr) && other_problem.empty())
                other_problem = "effGetChunk gave no chunk";
            ++other_rounds;
        }
    });

    std::thread audio([&] {
        std::mt19937 rng(t.seed + 3);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::uniform_int_distribution<int> pick(0, (n - 1) / 2);
        const Stereo in = test_signal(Block * 1024, Rate, t.seed);
        Stereo out(Block);
        float* outs[2] = {out.left.data(), out.right.data()};
        const auto blocks = static_cast<long>(t.thread_seconds * Rate / Block);
        for (long b = 0; b < blocks; ++b) {
            const int i = 2 * pick(rng);
            const float v = u(rng);
            e->setParameter(e, i, v);
            audio_last[static_cast<std::size_t>(i)] = v;
            const std::size_t at = static_cast<std::size_t>(b % 1024) * Block;
            float* ins[2] = {const_cast<float*>(in.left.data() + at),
                             const_cast<float*>(in.right.data() + at)};
            e->processReplacing(e, ins, outs, Block);
            if (audio_problem.empty())
                if (std::string bad = bad_sample(out, static_cast<std::size_t>(b) * Block);
                    !bad.empty())
                    audio_problem = bad;
        }
        audio_done.store(true, std::memory_order_release);
    });
    audio.join();
    other.join();

    if (!audio_problem.empty()) return Verdict::fail(audio_problem);
    if (!other_problem.empty()) return Verdict::fail(other_problem);
    // No change was lost: each parameter holds the last value its thread gave it.
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float want = i % 2 == 0 ? audio_last[k] : other_last[k];
        if (want < 0.0f) continue;
        const float got = e->getParameter(e, i);
        if (got != want)
            return Verdict::fail("parameter " + std::to_string(i) + " reads " + num(got) +
                                 ", its thread last set " + num(want));
    }
    return Verdict::pass(num(t.thread_seconds) + " s of audio, " + std::to_string(other_rounds) +
                         " rounds on the other thread");
}

} // namespace

void add_thread_checks(std::vector<Check>& list) {
    list.push_back({"automation on the audio thread while another sets, reads and saves",
                    automation_across_threads});
}

} // namespace validate
