// The editor opened and closed in a host window while the audio thread runs and automation
// arrives from a third thread, as it does when a user opens the editor during playback.
#include "host_window.h"
#include "instance.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace validate {

namespace {

constexpr double Rate = 44100.0;
constexpr int Block = 256, Opens = 5;

// Opens the editor Opens times in a host window while one thread processes audio and another sets
// random parameters. It fails on the first editor or audio problem, and skips when the plug-in has
// no editor or there is no display.
Verdict editor_during_audio(const Target& t) {
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    vst2::AEffect* e = p.effect();
    if ((e->flags & vst2::effFlagsHasEditor) == 0)
        return Verdict::skip("the plug-in has no editor");
    // The plug-in writes a pointer to its own rectangle into rect and answers 1.
    vst2::ERect* rect = nullptr;
    if (p.dispatch(vst2::effEditGetRect, 0, 0, &rect) != 1 || rect == nullptr)
        return Verdict::fail("effEditGetRect gives no size");
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0)
        return Verdict::fail("effEditGetRect gives " + std::to_string(width) + " x " +
                             std::to_string(height));
    std::string why;
    // The host window gets the editor's size; having no window system is a skip, not a failure.
    std::unique_ptr<HostWindow> window = open_host_window(width, height, why);
    if (window == nullptr) return Verdict::skip(why);

    // Started before the threads, so processReplacing never runs ahead of resume.
    p.start(Rate, Block);
    std::atomic<bool> stop{false};
    std::string audio_problem;
    long blocks = 0, changes = 0;
    std::thread audio([&] {
        const Stereo in = test_signal(Block * 512, Rate, t.seed);
        Stereo out(Block);
        float* outs[2] = {out.left.data(), out.right.data()};
        while (!stop.load(std::memory_order_acquire)) {
            // Walks the 512-block signal over and over: block 513 starts again at frame 256.
            const std::size_t at = static_cast<std::size_t>(blocks % 512) * Block;
            float* ins[2] = {const_cast<float*>(in.left.data() + at),
                             const_cast<float*>(in.right.data() + at)};
            e->processReplacing(e, ins, outs, Block);
            // Only the first bad sample is kept; its offset counts every frame processed so far,
            // not the position within the signal.
            if (audio_problem.empty())
                if (std::string bad = bad_sample(out, static_cast<std::size_t>(blocks) * Block);
                    !bad.empty())
                    audio_problem = bad;
            ++blocks;
            // Roughly the pace of a real-time host, leaving the machine to the other threads.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread automation([&] {
        // Seeded from the run's seed, so the parameter sequence repeats with it.
        std::mt19937 rng(t.seed + 5);
        std::uniform_int_distribution<int> pick(0, e->numParams - 1);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        while (!stop.load(std::memory_order_acquire)) {
            e->setParameter(e, pick(rng), u(rng));
            ++changes;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    std::string problem;
    for (int round = 0; round < Opens && problem.empty(); ++round) {
        const std::string which = "open " + std::to_string(round + 1);
        if (p.dispatch(vst2::effEditOpen, 0, 0, window->parent()) != 1) {
            problem = which + ": effEditOpen answers 0";
            break;
        }
        // The host's window thread: its events and the editor's idle calls.
        for (int i = 0; i < 20; ++i) {
            window->pump(15);
            p.dispatch(vst2::effEditIdle);
        }
        // A failed child query on X11 answers -1, which this also reports.
        if (window->children() < 1) problem = which + ": no editor window in the host's window";
        // Closed also after a failure: the host window goes before the instance does.
        p.dispatch(vst2::effEditClose);
        // Gives the window system time to remove the editor's window before it is counted.
        window->pump(100);
        if (problem.empty() && window->children() != 0)
            problem = which + ": the editor's window stays after effEditClose";
    }
    // Both threads stop only after every round, and both are joined before any verdict, as a check
    // must.
    stop.store(true, std::memory_order_release);
    audio.join();
    automation.join();
    // An editor problem is reported ahead of an audio one.
    if (!problem.empty()) return Verdict::fail(problem);
    if (!audio_problem.empty()) return Verdict::fail(audio_problem);
    return Verdict::pass(std::to_string(Opens) + " opens, " + std::to_string(blocks) + " blocks, " +
                         std::to_string(changes) + " automated changes");
}

} // namespace

void add_editor_checks(std::vector<Check>& list) {
    list.push_back({"editor opened and closed during audio and automation", editor_during_audio});
}

} // namespace validate
