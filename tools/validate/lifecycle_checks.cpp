// Opening and closing, and the calls strict hosts make at the edges of the lifecycle: audio
// before resume, empty blocks, editor idle with no editor.
#include "instance.h"

namespace validate {

namespace {

constexpr int Opens = 100;

// Entry, effOpen, effClose, with the library loaded anew for each instance (and unloaded after:
// the runner holds no copy meanwhile).
Verdict open_close_cold(const Target& t) {
    for (int i = 0; i < Opens; ++i) {
        testhost::PluginLibrary library;
        std::string error;
        if (!library.load(t.path, error))
            return Verdict::fail("load " + std::to_string(i) + ": " + error);
        Target fresh = t;
        fresh.entry = library.entry("VSTPluginMain");
        if (fresh.entry == nullptr)
            return Verdict::fail("no entry after reload " + std::to_string(i));
        Instance p(fresh);
        if (!p.ok())
            return Verdict::fail("the entry gave no instance at open " + std::to_string(i));
        if (p.effect()->magic != vst2::Magic)
            return Verdict::fail("bad magic at open " + std::to_string(i));
    }
    return Verdict::pass();
}

// The library stays loaded; each instance runs a block of audio between resume and suspend,
// and an instance opened beside it must not disturb it.
Verdict open_close_warm(const Target& t) {
    const Stereo in = test_signal(2048, 44100.0, t.seed);
    Stereo first;
    for (int i = 0; i < Opens; ++i) {
        Instance p(t);
        if (!p.ok())
            return Verdict::fail("the entry gave no instance at open " + std::to_string(i));
        p.start(44100.0, 512);
        const Stereo out = p.process(in, 512);
        p.suspend();
        if (std::string bad = bad_sample(out); !bad.empty())
            return Verdict::fail("open " + std::to_string(i) + ": " + bad);
        // Every fresh instance sounds the same: nothing carries over from the last one.
        if (i == 0) {
            first = out;
        } else if (std::string diff = compare(first, out); !diff.empty()) {
            return Verdict::fail("open " + std::to_string(i) + " sounds unlike open 0: " + diff);
        }
    }
    return Verdict::pass();
}

// Hosts that forget effMainsChanged still call process: the plug-in must survive it and give
// finite output, with and without a sample rate set.
Verdict process_before_resume(const Target& t) {
    const Stereo in = test_signal(4096, 44100.0, t.seed);
    {
        Instance p(t);
        if (!p.ok()) return Verdict::fail("no instance");
        const Stereo out = p.process(in, 512);
        if (std::string bad = bad_sample(out); !bad.empty())
            return Verdict::fail("no rate set: " + bad);
    }
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    p.set_rate(48000.0);
    p.dispatch(vst2::effSetBlockSize, 0, 512);
    const Stereo out = p.process(in, 512);
    if (std::string bad = bad_sample(out); !bad.empty()) return Verdict::fail("rate set: " + bad);
    // Resumed afterwards, it behaves like any resumed instance.
    p.resume();
    const Stereo later = p.process(in, 512);
    Instance q(t);
    q.start(48000.0, 512);
    if (std::string diff = compare(q.process(in, 512), later); !diff.empty())
        return Verdict::fail("after the late resume: " + diff);
    return Verdict::pass();
}

// A block of zero frames, between every real block, changes nothing and touches no buffer.
Verdict zero_frame_calls(const Target& t) {
    const Stereo in = test_signal(44100, 44100.0, t.seed);
    Instance plain(t), with_empty(t);
    if (!plain.ok() || !with_empty.ok()) return Verdict::fail("no instance");
    plain.start(44100.0, 512);
    with_empty.start(44100.0, 512);
    vst2::AEffect* e = with_empty.effect();
    // Empty calls before the first real one, with buffers the plug-in must not write.
    float guard_l[4] = {7, 7, 7, 7}, guard_r[4] = {7, 7, 7, 7};
    float in_l[4] = {1, 1, 1, 1}, in_r[4] = {1, 1, 1, 1};
    float* ins[2] = {in_l, in_r};
    float* outs[2] = {guard_l, guard_r};
    for (int i = 0; i < 3; ++i)
        e->processReplacing(e, ins, outs, 0);
    for (float x : guard_l)
        if (x != 7.0f) return Verdict::fail("a zero-frame call wrote the output buffer");
    for (float x : guard_r)
        if (x != 7.0f) return Verdict::fail("a zero-frame call wrote the output buffer");
    bool empty_next = true;
    const Stereo out = with_empty.process(in, [&] {
        empty_next = !empty_next;
        // Every other block: a zero-frame call first.
        if (empty_next) e->processReplacing(e, ins, outs, 0);
        return 512;
    });
    if (std::string diff = compare(plain.process(in, 512), out); !diff.empty())
        return Verdict::fail("with zero-frame calls between blocks: " + diff);
    return Verdict::pass();
}

// Hosts send editor idle whether or not an editor is open; with none it must do nothing.
Verdict edit_idle_without_editor(const Target& t) {
    Instance p(t);
    if (!p.ok()) return Verdict::fail("no instance");
    for (int i = 0; i < 50; ++i)
        p.dispatch(vst2::effEditIdle);
    p.start(44100.0, 512);
    const Stereo in = test_signal(8192, 44100.0, t.seed);
    Stereo out(0);
    for (int i = 0; i < 16; ++i) {
        p.dispatch(vst2::effEditIdle);
        out.append(p.process(
            in.slice(static_cast<std::size_t>(i) * 512, static_cast<std::size_t>(i + 1) * 512),
            512));
    }
    // A close with nothing open is as harmless.
    p.dispatch(vst2::effEditClose);
    p.dispatch(vst2::effEditIdle);
    if (std::string bad = bad_sample(out); !bad.empty()) return Verdict::fail(bad);
    return Verdict::pass();
}

} // namespace

void add_lifecycle_checks(std::vector<Check>& list) {
    list.push_back({"open and close 100 times, cold", open_close_cold, true});
    list.push_back({"open and close 100 times, warm", open_close_warm});
    list.push_back({"processing before effMainsChanged", process_before_resume});
    list.push_back({"zero-frame calls", zero_frame_calls});
    list.push_back({"effEditIdle with no editor", edit_idle_without_editor});
}

} // namespace validate
