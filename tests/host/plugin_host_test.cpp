// Drives the built plug-in library only through the VST 2 C interface, as a host does. The
// library's path comes from the MOXIDEL_PLUGIN variable or the first argument.
#include "cli/tool_cli.h"
#include "support/signal.h"
#include "sys/persistent_key_list.h"
#include "testhost/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

using testhost::TestHost;

namespace {

std::string plugin_path;

struct PluginTest : ::testing::Test {
    testhost::PluginLibrary library;
    TestHost host;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(library.load(plugin_path, error)) << error;
        ASSERT_NE(host.open(library.entry("VSTPluginMain")), nullptr);
    }
    vst2::AEffect* e() const { return host.effect(); }
};

// Parameter indices of the host's list.
constexpr int Flags = 0, Tempo = 1, D1Time = 60, D1Fdbk = 64, D1FiltType = 68, D1PanLfoWf = 59;

TEST_F(PluginTest, TheEffectRecord) {
    EXPECT_EQ(e()->magic, vst2::fourcc('V', 's', 't', 'P'));
    EXPECT_EQ(e()->numPrograms, 34);
    EXPECT_EQ(e()->numParams, 121);
    EXPECT_EQ(e()->numInputs, 2);
    EXPECT_EQ(e()->numOutputs, 2);
    // Every build draws its editor in the host's window (a Win32 or an X11 child window).
    constexpr std::int32_t editor = vst2::effFlagsHasEditor;
    EXPECT_EQ(e()->flags, vst2::effFlagsCanReplacing | vst2::effFlagsCanMono | editor);
    EXPECT_EQ(e()->uniqueID, vst2::fourcc('M', 'x', 'D', 'l'));
    EXPECT_EQ(e()->uniqueID, 0x4D78446C);
    EXPECT_EQ(e()->version, 1);
    EXPECT_EQ(e()->initialDelay, 0);
    EXPECT_FLOAT_EQ(e()->ioRatio, 1.0f);
    EXPECT_NE(e()->processReplacing, nullptr);
    EXPECT_EQ(e()->processDoubleReplacing, nullptr);
}

TEST(PluginEntry, BothNamesStartThePluginAndVersionZeroGetsNothing) {
    testhost::PluginLibrary library;
    std::string error;
    ASSERT_TRUE(library.load(plugin_path, error)) << error;
    ASSERT_NE(library.entry("main"), nullptr);
    ASSERT_NE(library.entry("VSTPluginMain"), nullptr);
    TestHost old_host;
    ASSERT_NE(old_host.open(library.entry("main")), nullptr);
    EXPECT_EQ(old_host.effect()->numParams, 121);
    TestHost ancient;
    ancient.version = 0;
    EXPECT_EQ(ancient.open(library.entry("VSTPluginMain")), nullptr);
    EXPECT_EQ(ancient.open(library.entry("main")), nullptr);
}

TEST_F(PluginTest, VendorProductVersionsAndIdentity) {
    EXPECT_EQ(host.text(vst2::effGetVendorString), "Veltrax");
    EXPECT_EQ(host.text(vst2::effGetProductString), "Veltrax Moxidel 1.34");
    EXPECT_EQ(host.text(vst2::effGetEffectName), "Moxidel");
    EXPECT_EQ(host.dispatch(vst2::effGetVendorVersion), 308);
    EXPECT_EQ(host.dispatch(vst2::effGetVstVersion), 2200);
    EXPECT_EQ(host.dispatch(vst2::effGetPlugCategory), vst2::kPlugCategEffect);
    EXPECT_EQ(host.dispatch(vst2::effIdentify), vst2::fourcc('N', 'v', 'E', 'f'));
    EXPECT_EQ(host.dispatch(vst2::effGetTailSize), 0);
    EXPECT_EQ(host.dispatch(vst2::effKeysRequired), 0);
    EXPECT_EQ(host.dispatch(vst2::effGetNumProgramCategories), 1);
}

TEST_F(PluginTest, CanDoAnswers) {
    const std::pair<const char*, std::intptr_t> cases[] = {
        {"receiveVstTimeInfo", 1},
        {"receiveVstEvents", 1},
        {"receiveVstMidiEvent", 1},
        {"sendVstEvents", 1},
        {"sendVstMidiEvent", 1},
        {"ReceiveVstTimeInfo", 0},
        {"offline", 0},
        {"", 0},
    };
    for (const auto& [text, answer] : cases)
        EXPECT_EQ(host.dispatch(vst2::effCanDo, 0, 0, const_cast<char*>(text)), answer) << text;
}

// A new instance plays its current program, the first factory program.
TEST_F(PluginTest, NamesLabelsAndDisplays) {
    struct Case {
        int index;
        const char* name;
        const char* label;
        const char* display;
    };
    const Case cases[] = {
        {Flags, "Flags", "", "BT 1"},
        {Tempo, "Tempo", "BPM", "120.000"},
        {2, "Predly lvl", "dB", "0.0"},
        {D1Time, "D1 time", "beat", "1/2"},
        {D1Fdbk, "D1 fdbk", "%", "35.0"},
        {D1FiltType, "D1 filt type", "", "Resonator"},
        {120, "D2 HS level", "dB", "0.0"},
        {69, "D1 filt cutoff", "Hz", "1000"},
        {70, "D1 filt cutoff LFO per", "beat", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host.text(vst2::effGetParamName, c.index), c.name) << c.index;
        EXPECT_EQ(host.text(vst2::effGetParamLabel, c.index), c.label) << c.index;
        EXPECT_EQ(host.text(vst2::effGetParamDisplay, c.index), c.display) << c.index;
    }
    // Texts are cut at 22 characters; beyond the list nothing is written.
    EXPECT_EQ(host.text(vst2::effGetParamName, 104), "D2 filt cutoff LFO dep");
    char untouched[8] = "#######";
    host.dispatch(vst2::effGetParamName, 121, 0, untouched);
    EXPECT_STREQ(untouched, "#######");
    EXPECT_FLOAT_EQ(host.get_param(121), 0.0f);
}

TEST_F(PluginTest, TextEntrySetsParameters) {
    char text[] = "70";
    EXPECT_EQ(host.dispatch(vst2::effString2Parameter, D1Fdbk, 0, text), 1);
    EXPECT_NEAR(host.get_param(D1Fdbk), 0.7f, 1e-6f);
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, D1Fdbk), "70.0");
    char time[] = "3/8";
    EXPECT_EQ(host.dispatch(vst2::effString2Parameter, D1Time, 0, time), 1);
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, D1Time), "3/8");
    char bad[] = "loud";
    EXPECT_EQ(host.dispatch(vst2::effString2Parameter, D1Fdbk, 0, bad), 0);
    EXPECT_NEAR(host.get_param(D1Fdbk), 0.7f, 1e-6f);
    EXPECT_EQ(host.dispatch(vst2::effString2Parameter, D1Fdbk, 0, nullptr), 1);
    EXPECT_EQ(host.dispatch(vst2::effString2Parameter, 121, 0, text), 0);
    char flags[] = "BT 2";
    EXPECT_EQ(host.dispatch(vst2::effString2Parameter, Flags, 0, flags), 0); // no text entry
}

TEST_F(PluginTest, ParameterProperties) {
    vst2::VstParameterProperties p{};
    ASSERT_EQ(host.dispatch(vst2::effGetParameterProperties, D1FiltType, 0, &p), 1);
    EXPECT_STREQ(p.label, "D1 filt type");
    EXPECT_STREQ(p.shortLabel, "D1 filt");
    EXPECT_EQ(p.flags, vst2::kVstParameterUsesIntegerMinMax);
    EXPECT_EQ(p.minInteger, 0);
    EXPECT_EQ(p.maxInteger, 3);
    ASSERT_EQ(host.dispatch(vst2::effGetParameterProperties, D1PanLfoWf, 0, &p), 1);
    EXPECT_EQ(p.maxInteger, 9);
    ASSERT_EQ(host.dispatch(vst2::effGetParameterProperties, D1Fdbk, 0, &p), 1);
    EXPECT_EQ(p.flags, vst2::kVstParameterCanRamp);
    EXPECT_EQ(p.minInteger, 0);
    EXPECT_EQ(host.dispatch(vst2::effGetParameterProperties, 121, 0, &p), 0);
}

TEST_F(PluginTest, PinProperties) {
    vst2::VstPinProperties pin{};
    ASSERT_EQ(host.dispatch(vst2::effGetInputProperties, 1, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Input");
    EXPECT_EQ(pin.flags, vst2::kVstPinIsActive | vst2::kVstPinIsStereo);
    ASSERT_EQ(host.dispatch(vst2::effGetOutputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Output");
    EXPECT_EQ(host.dispatch(vst2::effGetOutputProperties, 2, 0, &pin), 0);
}

TEST_F(PluginTest, ProgramsAndTheirNames) {
    EXPECT_EQ(host.dispatch(vst2::effGetProgram), 0);
    EXPECT_EQ(host.text(vst2::effGetProgramName), "Basic Echo");
    EXPECT_EQ(host.text(vst2::effGetProgramNameIndexed, 33), "Metal Comb");
    EXPECT_EQ(host.dispatch(vst2::effGetProgramNameIndexed, 34, 0, nullptr), 0);
    host.dispatch(vst2::effSetProgram, 0, 2); // "Dotted Eighth": D1 time 3/4, fdbk 45
    EXPECT_EQ(host.dispatch(vst2::effGetProgram), 2);
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, D1Time), "3/4");
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, D1Fdbk), "45.0");
    host.dispatch(vst2::effSetProgram, 0, 34); // beyond the bank: ignored
    EXPECT_EQ(host.dispatch(vst2::effGetProgram), 2);
    char name[] = "My Echo";
    host.dispatch(vst2::effSetProgramName, 0, 0, name);
    EXPECT_EQ(host.text(vst2::effGetProgramName), "My Echo");
    EXPECT_EQ(host.text(vst2::effGetProgramNameIndexed, 2), "My Echo");
    // Host automation right after a program change passes: the change released its claims.
    host.set_param(D1Fdbk, 0.9f);
    EXPECT_FLOAT_EQ(host.get_param(D1Fdbk), 0.9f);
    // An edited program keeps its edit when the host comes back to it.
    host.dispatch(vst2::effSetProgram, 0, 3);
    host.dispatch(vst2::effSetProgram, 0, 2);
    EXPECT_FLOAT_EQ(host.get_param(D1Fdbk), 0.9f);
    // Copying the current program.
    EXPECT_EQ(host.dispatch(vst2::effCopyProgram, 5), 1);
    EXPECT_EQ(host.text(vst2::effGetProgramNameIndexed, 5), "My Echo");
    EXPECT_EQ(host.dispatch(vst2::effCopyProgram, 34), 0);
}

TEST_F(PluginTest, ChunksRoundTripAndDamagedOnesAreRefused) {
    host.set_param(D1Fdbk, 0.8f);
    void* data = nullptr;
    const auto bank_size = host.dispatch(vst2::effGetChunk, 0, 0, &data);
    ASSERT_EQ(bank_size, 8 + 34 * 560);
    const std::vector<std::uint8_t> bank(static_cast<std::uint8_t*>(data),
                                         static_cast<std::uint8_t*>(data) + bank_size);
    const auto program_size = host.dispatch(vst2::effGetChunk, 1, 0, &data);
    ASSERT_EQ(program_size, 560);
    std::vector<std::uint8_t> program(static_cast<std::uint8_t*>(data),
                                      static_cast<std::uint8_t*>(data) + program_size);

    host.set_param(D1Fdbk, 0.1f);
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 1, program_size, program.data()), 1);
    EXPECT_FLOAT_EQ(host.get_param(D1Fdbk), 0.8f);
    host.set_param(D1Fdbk, 0.2f);
    std::vector<std::uint8_t> bank_copy = bank;
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 0, bank_size, bank_copy.data()), 1);
    EXPECT_FLOAT_EQ(host.get_param(D1Fdbk), 0.8f);

    // Damaged chunks: the host's byte count bounds every read; nothing changes.
    host.set_param(D1Fdbk, 0.3f);
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 1, program_size - 1, program.data()), 0);
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 0, bank_size - 100, bank_copy.data()), 0);
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 0, 4, bank_copy.data()), 0);
    std::vector<std::uint8_t> corrupt = program;
    corrupt[6] = 0xff; // a value count far beyond the chunk
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 1, program_size, corrupt.data()), 0);
    EXPECT_EQ(host.dispatch(vst2::effSetChunk, 1, 0, nullptr), 0);
    EXPECT_FLOAT_EQ(host.get_param(D1Fdbk), 0.3f);
    EXPECT_EQ(host.text(vst2::effGetProgramName), "Basic Echo");
}

TEST_F(PluginTest, HostTempoReachesTheTempoParameter) {
    host.tempo = 30.0;
    host.start_audio();
    host.run(std::vector<float>(512, 0.0f), std::vector<float>(512, 0.0f), 512);
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, Tempo), "60.000");
    host.tempo = 500.0;
    host.run(std::vector<float>(512, 0.0f), std::vector<float>(512, 0.0f), 512);
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, Tempo), "125.000");
    // Without the tempo-valid flag nothing is forwarded.
    host.tempo_valid = false;
    host.tempo = 90.0;
    host.run(std::vector<float>(512, 0.0f), std::vector<float>(512, 0.0f), 512);
    EXPECT_EQ(host.text(vst2::effGetParamDisplay, Tempo), "125.000");
}

// A fresh instance (the "Basic Echo" program replaced by the defaults through text entry).
void make_fresh(const TestHost& host) {
    char time[] = "3/4", fdbk[] = "50";
    host.dispatch(vst2::effString2Parameter, D1Time, 0, time);
    host.dispatch(vst2::effString2Parameter, D1Fdbk, 0, fdbk);
}

TEST_F(PluginTest, ImpulseResponseThroughTheInterface) {
    host.start_audio();
    make_fresh(host);
    const std::size_t n = 3 * 16538 + 10;
    std::vector<float> in(n, 0.0f);
    in[0] = 1.0f;
    const auto out = host.run(in, std::vector<float>(n, 0.0f), 512);
    EXPECT_FLOAT_EQ(out[0][0], 1.0f);
    EXPECT_FLOAT_EQ(out[0][16538], 0.25f);
    EXPECT_FLOAT_EQ(out[1][16538], 0.25f);
    EXPECT_FLOAT_EQ(out[0][2 * 16538], 0.125f);
}

// Noise at -12 dB: a level below the feedback loop's limiter.
std::vector<float> quieter(std::vector<float> v) {
    for (float& x : v)
        x *= 0.25f;
    return v;
}

std::vector<float> impulse(std::size_t n) {
    std::vector<float> v(n, 0.0f);
    v[0] = 1.0f;
    return v;
}

// Some hosts announce the rate only together with the block size.
TEST_F(PluginTest, RateGivenOnlyWithTheBlockSizeTimesTheEchoes) {
    EXPECT_EQ(host.dispatch(vst2::effSetBlockSizeAndSampleRate, 0, 512, nullptr, 96000.0f), 1);
    host.dispatch(vst2::effMainsChanged, 0, 1);
    // "Basic Echo": line 1 at 1/2 beat, 0.25 s at the host's 120 BPM; feedback 35 %.
    const std::size_t echo = 24000, echo_at_44k = 11025;
    const auto in = impulse(echo + 100);
    const auto out = host.run(in, in, 512); // a centred impulse
    EXPECT_FLOAT_EQ(out[0][0], 1.0f);
    EXPECT_FLOAT_EQ(out[1][0], 1.0f);
    // Both inputs enter the line; level 1 x centre pan 0.5 x feedback 0.35 on each side.
    EXPECT_FLOAT_EQ(out[0][echo], 2.0f * 0.5f * 0.35f);
    EXPECT_FLOAT_EQ(out[1][echo], 2.0f * 0.5f * 0.35f);
    EXPECT_EQ(out[0][echo_at_44k], 0.0f);
    double between = 0.0;
    for (std::size_t i = 1; i < echo; ++i)
        between += std::fabs(out[0][i]) + std::fabs(out[1][i]);
    EXPECT_EQ(between, 0.0);
}

// A host may process before it sets any rate or switches the plug-in on: it gets sound at the
// default rate, not a crash.
TEST_F(PluginTest, ProcessingStraightAfterOpenIsSafe) {
    EXPECT_EQ(host.dispatch(vst2::effOpen), 0);
    const std::size_t n = 12000;
    const auto l = quieter(testing_support::noise(n, 21)),
               r = quieter(testing_support::noise(n, 22));
    std::vector<float> in_l = l, in_r = r, out_l(n, 9.0f), out_r(n, 9.0f);
    float* ins[2] = {in_l.data(), in_r.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    e()->processReplacing(e(), ins, outs, static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(out_l[i]) && std::isfinite(out_r[i])) << i;
    }
    // The direct sound until "Basic Echo"'s first echo at 44.1 kHz, 11025 samples on.
    for (std::size_t i = 0; i < 11025; ++i) {
        ASSERT_EQ(out_l[i], l[i]) << i;
        ASSERT_EQ(out_r[i], r[i]) << i;
    }
    // Then the echo of both inputs: level 1 x centre pan 0.5 x feedback 0.35.
    EXPECT_NEAR(out_l[11025], l[11025] + 0.5f * 0.35f * (l[0] + r[0]), 1e-5f);
    EXPECT_NEAR(out_r[11030], r[11030] + 0.5f * 0.35f * (l[5] + r[5]), 1e-5f);
}

// Sources as musicians feed a delay: a centred mono signal and a wide stereo one.
struct Source {
    const char* name;
    std::vector<float> left, right;
};

std::vector<Source> sources(std::size_t n) {
    const auto mono = quieter(testing_support::noise(n, 31));
    return {{"centred mono", mono, mono},
            {"wide stereo", quieter(testing_support::noise(n, 32)),
             quieter(testing_support::noise(n, 33))}};
}

// Hosts often hand the same buffers for input and output.
TEST(PluginAudio, InPlaceBuffersGiveWhatSeparateBuffersGive) {
    testhost::PluginLibrary library;
    std::string error;
    ASSERT_TRUE(library.load(plugin_path, error)) << error;
    const int block = 512;
    for (const Source& s : sources(44100 * 5 / 2)) {
        TestHost separate, shared;
        for (TestHost* h : {&separate, &shared}) {
            ASSERT_NE(h->open(library.entry("VSTPluginMain")), nullptr);
            h->dispatch(vst2::effSetProgram, 0, 10); // "Multi-Tap Rhythm": three taps, feedback
            h->start_audio(44100.0f, block);
        }
        const auto reference = separate.run(s.left, s.right, block);
        std::vector<float> l = s.left, r = s.right;
        vst2::AEffect* e = shared.effect();
        for (std::size_t pos = 0; pos < l.size(); pos += block) {
            const auto len = std::min<std::size_t>(block, l.size() - pos);
            float* io[2] = {l.data() + pos, r.data() + pos};
            e->processReplacing(e, io, io, static_cast<std::int32_t>(len));
        }
        EXPECT_EQ(l, reference[0]) << s.name;
        EXPECT_EQ(r, reference[1]) << s.name;
        // The program was heard: taps and echoes, not the input alone.
        EXPECT_NE(reference[0], s.left) << s.name;
    }
}

// Every factory program, bit for bit: an intermediate result kept at a precision of its own
// (the x87 unit's) would round differently where the host cuts its blocks.
TEST(PluginAudio, BlockSizeDoesNotChangeTheOutput) {
    testhost::PluginLibrary library;
    std::string error;
    ASSERT_TRUE(library.load(plugin_path, error)) << error;
    const auto l = testing_support::noise(30000, 1), r = testing_support::noise(30000, 2);
    TestHost probe;
    ASSERT_NE(probe.open(library.entry("VSTPluginMain")), nullptr);
    const int programs = probe.effect()->numPrograms;
    ASSERT_GT(programs, 0);
    for (int program = 0; program < programs; ++program) {
        std::vector<std::vector<float>> reference;
        for (int block : {30000, 1, 7, 255, 1000}) {
            TestHost host;
            ASSERT_NE(host.open(library.entry("VSTPluginMain")), nullptr);
            host.dispatch(vst2::effSetProgram, 0, program);
            host.start_audio(44100.0f, block);
            const auto out = host.run(l, r, block);
            if (reference.empty())
                reference = out;
            else
                for (std::size_t c = 0; c < 2; ++c) {
                    double worst = 0.0;
                    for (std::size_t i = 0; i < out[c].size(); ++i)
                        worst = std::max(
                            worst, std::fabs(static_cast<double>(out[c][i]) - reference[c][i]));
                    EXPECT_EQ(worst, 0.0)
                        << "program " << program << ", block " << block << ", channel " << c;
                }
        }
    }
}

TEST_F(PluginTest, MonoOutputWhenTheRightOutputIsNotConnected) {
    host.right_connected = false;
    host.start_audio();
    const auto l = testing_support::noise(2000, 3), r = testing_support::noise(2000, 4);
    const auto mono = host.run(l, r, 256);
    for (std::size_t i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ(mono[0][i], l[i] + r[i]) << i; // direct sound
}

TEST_F(PluginTest, OutOfRangeAndNaNValuesAreLimited) {
    host.start_audio();
    const float bad[] = {std::nanf(""), 5.0f, -3.0f, INFINITY};
    for (int i = 0; i < 121; ++i)
        host.set_param(i, bad[i % 4]);
    for (int i = 0; i < 121; ++i) {
        const float v = host.get_param(i);
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i << ": " << v;
    }
    const auto out =
        host.run(testing_support::noise(44100, 5), testing_support::noise(44100, 6), 512);
    for (const auto& ch : out)
        for (float s : ch)
            ASSERT_TRUE(std::isfinite(s));
}

TEST_F(PluginTest, AccumulatingProcessAdds) {
    host.start_audio();
    std::vector<float> l(300, 0.25f), r(300, -0.25f);
    std::vector<float> out_l(300, 1.0f), out_r(300, 1.0f);
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {out_l.data(), out_r.data()};
    e()->process(e(), ins, outs, 300);
    EXPECT_FLOAT_EQ(out_l[0], 1.25f);
    EXPECT_FLOAT_EQ(out_r[0], 0.75f);
}

TEST_F(PluginTest, AutomationThresholdFollowsTheHost) {
    // Levels: Flags and Tempo 1; cutoffs and resonances 2; times and feedbacks 3; ... Ten
    // automatable parameters take levels 1 to 3.
    host.automatable = 10;
    host.start_audio();
    EXPECT_EQ(host.dispatch(vst2::effCanBeAutomated, Flags), 1);
    EXPECT_EQ(host.dispatch(vst2::effCanBeAutomated, D1Fdbk), 1);
    EXPECT_EQ(host.dispatch(vst2::effCanBeAutomated, D1FiltType), 0); // level 4
    EXPECT_EQ(host.dispatch(vst2::effCanBeAutomated, 121), 1);
}

TEST_F(PluginTest, ProgramChangesClaimAndHostAutomationEchoesNothing) {
    host.dispatch(vst2::effSetProgram, 0, 1);
    const int updates = host.display_updates.load();
    EXPECT_GT(updates, 0);
    host.set_param(D1Fdbk, 0.5f);
    EXPECT_TRUE(host.automated.empty()); // the host's own writes are not echoed
}

// The host's threads at once: one changes parameters and saves chunks while another processes.
TEST_F(PluginTest, ConcurrentParameterAndChunkCallsWhileProcessing) {
    host.start_audio();
    std::atomic<bool> stop{false};
    std::thread editor([&] {
        for (int i = 0; i < 400 && !stop.load(); ++i) {
            host.set_param(i % 121, static_cast<float>(i % 10) / 10.0f);
            // A program change echoes every parameter towards the audio thread's hand-off.
            if (i % 50 == 0) host.dispatch(vst2::effSetProgram, 0, (i / 50) % 3);
            void* data = nullptr;
            host.dispatch(vst2::effGetChunk, i % 2, 0, &data);
            host.get_param((i * 7) % 121);
        }
        stop = true;
    });
    std::vector<float> l(256, 0.1f), r(256, -0.1f), ol(256), or_(256);
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), or_.data()};
    bool finite = true;
    for (int b = 0; !stop.load() || b < 4; ++b) {
        host.send_midi({{0xB0, 99, b % 121}, {0xB0, 98, 0}, {0xB0, 6, b & 127}});
        e()->processReplacing(e(), ins, outs, 256);
        for (float s : ol)
            finite = finite && std::isfinite(s);
    }
    editor.join();
    EXPECT_TRUE(finite);
}

// A per-user option set for the life of a test and put back afterwards: the store outlives
// every instance, and other programs (or the user) may have left another value there.
class StoredOption {
public:
    static constexpr const char* Path = "Veltrax/Moxidel";
    StoredOption(const char* name, const char* value) : name_(name) {
        sys::PersistentKeyList store(Path, true);
        had_ = store.read_value(name_, old_) == 0;
        written_ = store.write_value(name_, value) == 0;
    }
    ~StoredOption() {
        if (had_) sys::PersistentKeyList(Path, true).write_value(name_, old_);
    }
    StoredOption(const StoredOption&) = delete;
    StoredOption& operator=(const StoredOption&) = delete;
    bool written() const { return written_; }

private:
    std::string name_, old_;
    bool had_ = false, written_ = false;
};

// The plug-in reads its options when it is built, so they are set before the fixture opens it.
struct DefaultNrpnOrder : PluginTest {
    StoredOption nrpn{"NRPN Compatibility", "0"};
};

TEST_F(DefaultNrpnOrder, MidiEventsMoveParameters) {
    ASSERT_TRUE(nrpn.written());
    host.start_audio();
    EXPECT_EQ(host.want_midi.load(), 1) << "resume asks for MIDI";
    // NRPN 5, data entry 64 / 0. The default (old) order: CC 99 carries the number's low
    // half, CC 98 the high half.
    EXPECT_EQ(host.send_midi({{0xB0, 99, 5}, {0xB0, 98, 0}, {0xB0, 6, 64}, {0xB0, 38, 0}}), 1);
    const float nrpn5 = 8192.0f / 16383.0f;
    EXPECT_FLOAT_EQ(host.get_param(5), nrpn5);
    // The other order names NRPN 640, which is bound to nothing: parameter 5 stays.
    host.send_midi({{0xB0, 99, 0}, {0xB0, 98, 5}, {0xB0, 6, 0}, {0xB0, 38, 0}});
    EXPECT_FLOAT_EQ(host.get_param(5), nrpn5);
    // Not echoed to the host's automation.
    EXPECT_TRUE(host.automated.empty());
    // Events of other types and null lists change nothing.
    EXPECT_EQ(host.dispatch(vst2::effProcessEvents, 0, 0, nullptr), 1);
}

TEST_F(PluginTest, ProgramChangeEchoesEveryParameterAtTheNextBlock) {
    host.start_audio();
    const std::vector<float> silence(64, 0.0f);
    host.run(silence, silence, 64);
    host.midi_out.clear();
    host.dispatch(vst2::effSetProgram, 0, 1);
    EXPECT_TRUE(host.midi_out.empty()) << "nothing goes out between blocks";
    host.run(silence, silence, 64);
    ASSERT_EQ(host.midi_out.size(), 1u);
    const auto& events = host.midi_out[0];
    ASSERT_EQ(events.size(), 121u * 4u);
    // Each parameter as its NRPN: number MSB and LSB controllers, then data entry 6 and 38.
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i][0], 0xB0) << i;
        const int expected_cc[] = {-1, -1, 6, 38};
        if (i % 4 >= 2) {
            EXPECT_EQ(events[i][1], expected_cc[i % 4]) << i;
        }
    }
    host.run(silence, silence, 64);
    EXPECT_EQ(host.midi_out.size(), 1u) << "each echo goes out once";
}

} // namespace

int main(int argc, char** argv) {
    // Ours first: gtest answers --help with its own flags only, and on standard error.
    const int answered = offline::answer_help_and_version(
        argc, argv, "moxidel-testhost",
        "usage: moxidel-testhost [gtest options] PLUGIN-LIBRARY\n"
        "  checks a VST 2 plug-in library through the C interface only, as a host does\n"
        "  (the library may also come from the MOXIDEL_PLUGIN variable);\n"
        "  --gtest_filter=PATTERN picks tests, --gtest_list_tests lists them\n"
        "  --help, --version\n");
    if (answered >= 0) return answered;
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* env = std::getenv("MOXIDEL_PLUGIN")) plugin_path = env;
    if (argc > 1) plugin_path = argv[1];
    if (plugin_path.empty() && !::testing::GTEST_FLAG(list_tests)) {
        std::fprintf(stderr, "usage: moxidel-testhost [gtest options] PLUGIN-LIBRARY\n");
        return 2;
    }
    // Every test loads the library: one that is no plug-in is said once, not by each test.
    if (!::testing::GTEST_FLAG(list_tests)) {
        testhost::PluginLibrary library;
        std::string error;
        if (!library.load(plugin_path, error)) {
            std::fprintf(stderr, "moxidel-testhost: cannot load %s: %s\n", plugin_path.c_str(),
                         error.c_str());
            return 1;
        }
        if (library.entry("VSTPluginMain") == nullptr && library.entry("main") == nullptr) {
            std::fprintf(stderr, "moxidel-testhost: %s is no VST 2 plug-in (no entry)\n",
                         plugin_path.c_str());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
