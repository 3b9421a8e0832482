/*
 * Tests offline::render against FakeEcho, an in-process DspInterface. FakeEcho and its three
 * LoggedParams append to one shared log, so the order of host calls can be asserted along with the
 * samples. The Render fixture writes an input WAV into a scratch directory, builds options with an
 * 80-frame tail at 8 kHz, and reads the stereo result back. expected() gives the exact samples
 * FakeEcho must produce. Cases cover call order, mono-to-stereo feeding, tail length, block-size
 * independence, automation timing and program loading, and check that usage and I/O errors leave
 * existing files alone.
 */
#include "render/renderer.h"
#include "support/test_params.h"

#include "framework/param_named.h"
#include "framework/text_buffer.h"
#include "presets/program_slot.h"
#include "render/audio_file.h"
#include "support/signal.h"
#include "tools/tool_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using tools_testing::read_bytes;
using tools_testing::ScratchDir;
using tools_testing::write_text;
using Sound = std::vector<std::vector<float>>;

// A linear parameter lo..hi that reports its reads and changes to the processor's log and
// accepts only a whole number as text.
class LoggedParam : public testing_support::LinearParam {
public:
    // Keeps a reference to the log, which must outlive the parameter; in FakeEcho both belong to
    // the same object.
    LoggedParam(double lo, double hi, std::vector<std::string>& log)
        : LinearParam(lo, hi), log_(log) {}
    // Logs each call and takes the value from LinearParam, but reports failure unless scan_double
    // consumed the entire text, so text with trailing characters such as "50%" is refused.
    double parse(const char* text, bool& ok) const override {
        const std::string_view t(text);
        std::size_t used = 0;
        double x = 0.0;
        const bool whole = zevu::scan_double(t, x, &used) && used == t.size();
        log_.push_back("parse " + testing_support::name_of(*this, 64));
        const double v = LinearParam::parse(text, ok);
        ok = ok && whole;
        return v;
    }
    // Left empty so that each change shows in the log as a single update entry.
    void pre_update() override {}
    void update() override { log_.push_back("update " + testing_support::name_of(*this, 64)); }

private:
    std::vector<std::string>& log_;
};

// out = gain * in[n] + echo * in[n - 3] per channel: enough state across blocks that a frame
// lost, repeated or misplaced by the block loop changes the result.
class FakeEcho : public zevu::DspInterface {
public:
    static constexpr int Lag = 3;

    // The third parameter's name starts with the second's, which lets the lookup tests tell a
    // full-name match from a prefix match; the parameters only exist after this call.
    void init() override {
        log.push_back("init");
        gain_ = std::make_shared<LoggedParam>(0.0, 2.0, log);
        echo_ = std::make_shared<LoggedParam>(0.0, 1.0, log);
        spare_ = std::make_shared<LoggedParam>(0.0, 1.0, log);
        gain_->init(1.0, 0, "Gain");
        echo_->init(0.0, 1, "D1 fdbk");
        spare_->init(0.5, 2, "D1 fdbk mod");
    }
    // Sets gain and echo back to 1.0 and 0.0; the third parameter keeps its value.
    void reset_params() override {
        log.push_back("reset_params");
        gain_->init(1.0, 0, "Gain");
        echo_->init(0.0, 1, "D1 fdbk");
    }
    void shutdown() override {}
    zevu::HostDspInterface* get_host() override { return nullptr; }
    void set_host(zevu::HostDspInterface*) override {}
    zevu::GuiInterface* get_gui() override { return nullptr; }
    void set_gui(zevu::GuiInterface*) override {}
    int get_nbr_in_buses() const override { return 1; }
    const zevu::AudioBus& use_in_bus(int) const override { return bus_; }
    int get_nbr_out_buses() const override { return 1; }
    const zevu::AudioBus& use_out_bus(int) const override { return bus_; }
    void set_sample_rate(float rate) override {
        log.push_back("rate " + zevu::format_general(rate));
    }
    int get_nbr_params() const override { return 3; }
    zevu::NormalizedParamInterface* use_param(int index) override {
        switch (index) {
        case 0: return gain_.get();
        case 1: return echo_.get();
        case 2: return spare_.get();
        default: return nullptr;
        }
    }
    void set_program_name(const std::string&) override {}
    std::string get_program_name() const override { return {}; }
    void set_meta_param(int, float) override {}
    double get_num_property(const char*) const override { return 0.0; }
    std::string get_str_property(const char*) const override { return {}; }
    void reset() override {
        log.push_back("reset");
        for (auto& h : history_)
            h.fill(0.0f);
    }
    void set_tempo(float bpm) override { log.push_back("tempo " + zevu::format_general(bpm)); }
    void editor_closed() override {}
    void load_program(const zevu::ProgramValuesInterface& slot) override {
        // The reference cast throws std::bad_cast if the renderer passes anything but a
        // ProgramSlot; the log records the slot's name.
        log.push_back("program " + dynamic_cast<const zevu::ProgramSlot&>(slot).get_name());
    }
    void store_program(zevu::ProgramValuesInterface&) override {}
    int process_replacing(float** outputs, float** inputs, int frames, int) override {
        // Adds one entry for a run of consecutive calls, so the log reads the same however many
        // blocks the render needs; log.back() relies on init having logged first.
        if (log.back() != "process") log.push_back("process");
        // Both gains are read once per call, so the exact switch frames in
        // AutomationLandsOnItsFrame (10 and 40, inside one 64-frame block) can only come from the
        // renderer splitting calls at automation times.
        const auto g = static_cast<float>(gain_->get_value());
        const auto e = static_cast<float>(echo_->get_value());
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i) {
                const float x = inputs[c][i];
                // Each slot of the three-frame ring is read before it is overwritten, so it still
                // holds the input from three frames back; at frame 3 the slot at position 0 gives
                // in[0], and the first three frames read the zeros left by reset.
                outputs[c][i] = g * x + e * history_[c][pos_[c]];
                history_[c][pos_[c]] = x;
                pos_[c] = (pos_[c] + 1) % Lag;
            }
        return 0;
    }
    int process_adding(float**, float**, int, int) override { return 0; }

    std::vector<std::string> log;

private:
    zevu::AudioBus bus_{"Main", "Left", "Right"};
    std::shared_ptr<LoggedParam> gain_, echo_, spare_;
    // Per-channel delay lines and write positions, kept across calls so that block boundaries
    // matter.
    std::array<std::array<float, Lag>, 2> history_{};
    std::array<int, 2> pos_{};
};

// What FakeEcho must give for one channel: the input and the silent tail through the formula.
std::vector<float> expected(const std::vector<float>& in, std::size_t total, float g, float e) {
    std::vector<float> y(total);
    for (std::size_t n = 0; n < total; ++n) {
        const float x = n < in.size() ? in[n] : 0.0f;
        // Checking n >= Lag first keeps the unsigned subtraction from wrapping; inputs past the
        // end of in count as zero, which is how the tail's last echoes are formed.
        const float old =
            n >= FakeEcho::Lag && n - FakeEcho::Lag < in.size() ? in[n - FakeEcho::Lag] : 0.0f;
        y[n] = g * x + e * old;
    }
    return y;
}

// Each test gets its own ScratchDir, with in.wav and out.wav as the default file names.
class Render : public testing::Test {
protected:
    void write_input(const Sound& sound, int rate = 8000) {
        std::string error;
        ASSERT_TRUE(offline::write_float_wav(input(), sound, rate, error)) << error;
    }
    offline::RenderOptions options() const {
        offline::RenderOptions o;
        o.input = input();
        o.output = output();
        o.tail_seconds = 0.01; // 80 frames at 8 kHz
        return o;
    }
    Sound read_output() const {
        offline::AudioData out;
        std::string error;
        EXPECT_TRUE(offline::read_audio(output(), out, error)) << error;
        EXPECT_EQ(out.channels.size(), 2u);
        return out.channels;
    }
    std::string input() const { return dir.file("in.wav"); }
    std::string output() const { return dir.file("out.wav"); }

    ScratchDir dir;
};

// Expected order: setup, rate, tempo only when one is given, then each text parameter parsed and
// updated in the order listed (D1 fdbk before Gain, not index order), then one reset before
// processing; without tempo or texts those entries are absent.
TEST_F(Render, DrivesTheAlgorithmInHostOrder) {
    write_input({testing_support::noise(100)});
    auto o = options();
    o.tempo = 90.0;
    o.params = {{"D1 fdbk", "0.25"}, {"Gain", "0.5"}};
    FakeEcho algo;
    std::string error;
    ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << error;
    const std::vector<std::string> order = {
        "init",           "reset_params", "rate 8000",   "tempo 90", "parse D1 fdbk",
        "update D1 fdbk", "parse Gain",   "update Gain", "reset",    "process"};
    EXPECT_EQ(algo.log, order);

    FakeEcho no_tempo;
    o.tempo.reset();
    o.params.clear();
    ASSERT_EQ(offline::render(o, no_tempo, error), offline::RenderOk) << error;
    EXPECT_EQ(no_tempo.log,
              (std::vector<std::string>{"init", "reset_params", "rate 8000", "reset", "process"}));
}

TEST_F(Render, MonoFeedsBothInputsAndTheTailFollowsTheInput) {
    struct Case {
        int rate;
        double tail;
        std::size_t frames;
        std::size_t tail_frames;
    };
    // At 8 kHz, 1000 frames plus 80 of tail; a zero tail adds nothing; an empty input with a 0.5 s
    // tail at 22050 Hz gives 11025 frames of pure tail.
    const Case cases[] = {{8000, 0.01, 1000, 80}, {44100, 0.0, 257, 0}, {22050, 0.5, 0, 11025}};
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.rate) + " Hz, tail " + std::to_string(c.tail);
        const auto x = testing_support::noise(c.frames, 7);
        write_input({x}, c.rate);
        auto o = options();
        o.tail_seconds = c.tail;
        o.params = {{"Gain", "0.5"}, {"D1 fdbk", "0.75"}};
        FakeEcho algo;
        std::string error;
        ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << label << error;
        offline::AudioData out;
        ASSERT_TRUE(offline::read_audio(output(), out, error)) << label << error;
        EXPECT_EQ(out.rate, c.rate) << label;
        ASSERT_EQ(out.channels.size(), 2u) << label;
        // The single input channel must reach both outputs, and the output must keep the input's
        // rate.
        const auto want = expected(x, c.frames + c.tail_frames, 0.5f, 0.75f);
        EXPECT_EQ(out.channels[0], want) << label;
        EXPECT_EQ(out.channels[1], want) << label;
    }
}

TEST_F(Render, KeepsStereoChannelsApart) {
    const auto l = testing_support::noise(300, 3);
    const auto r = testing_support::sine(440.0, 8000.0, 300, 0.5);
    write_input({l, r});
    auto o = options();
    o.params = {{"D1 fdbk", "1"}};
    FakeEcho algo;
    std::string error;
    ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << error;
    const Sound out = read_output();
    ASSERT_EQ(out.size(), 2u);
    // 300 input frames plus the 80-frame tail; with both gains at 1, each channel echoes only its
    // own history.
    EXPECT_EQ(out[0], expected(l, 380, 1.0f, 1.0f));
    EXPECT_EQ(out[1], expected(r, 380, 1.0f, 1.0f));
}

TEST_F(Render, BlockSizeDoesNotChangeTheResult) {
    write_input({testing_support::noise(1000, 5), testing_support::noise(1000, 9)});
    // Blocks of one and seven frames split the three-frame echo across block edges; 65536 exceeds
    // the whole 1080-frame render.
    const int blocks[] = {1, 7, 512, 65536};
    Sound first;
    for (int block : blocks) {
        auto o = options();
        o.block = block;
        o.params = {{"Gain", "1.5"}, {"D1 fdbk", "0.5"}};
        FakeEcho algo;
        std::string error;
        ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << block << error;
        const Sound out = read_output();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].size(), 1080u) << block;
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(out, first) << "block " << block;
    }
}

struct UsageCase {
    std::vector<std::pair<std::string, std::string>> params;
    bool input_exists;
    std::string message;
};

TEST_F(Render, ParameterProblemsAreUsageErrorsThatTouchNoFile) {
    // Misspelled, differently cased or space-padded names get a suggestion of the close name; a
    // name with no close match points to --list-params; a bad value names the parameter and what
    // it takes.
    const UsageCase cases[] = {
        {{{"Gian", "1"}}, true, "unknown parameter \"Gian\"; did you mean \"Gain\"?"},
        {{{"gain", "1"}}, true, "unknown parameter \"gain\"; did you mean \"Gain\"?"},
        {{{"D1", "0.5"}}, true, "unknown parameter \"D1\" (--list-params"},
        {{{"D1 fdbk ", "0.5"}}, true, "unknown parameter \"D1 fdbk \"; did you mean \"D1 fdbk\"?"},
        {{{"Gain", "1"}, {"Nope", "1"}}, true, "unknown parameter \"Nope\" (--list-params"},
        // Names are checked before the input is read.
        {{{"Nope", "1"}}, false, "unknown parameter \"Nope\""},
        {{{"Gain", "loud"}}, true, "\"loud\" is not a value of Gain; it takes"},
        {{{"D1 fdbk", "50%"}}, true, "\"50%\" is not a value of D1 fdbk; it takes"},
        {{{"Gain", "1"}, {"D1 fdbk", ""}}, true, "\"\" is not a value of D1 fdbk; it takes"},
    };
    for (const auto& c : cases) {
        const std::string label = c.message;
        // Removed each round because a previous case may have created it.
        std::filesystem::remove(input());
        if (c.input_exists) write_input({{0.1f, 0.2f}});
        write_text(output(), "previous render");
        const auto before = dir.names();
        auto o = options();
        o.params = c.params;
        FakeEcho algo;
        std::string error;
        EXPECT_EQ(offline::render(o, algo, error), offline::RenderUsageError) << label;
        // rfind at position 0 only matches at the start, so the message must begin with the
        // expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // No processing, the old output byte for byte, and no new or removed files in the
        // directory.
        EXPECT_EQ(std::count(algo.log.begin(), algo.log.end(), "process"), 0) << label;
        EXPECT_EQ(read_bytes(output()), "previous render") << label;
        EXPECT_EQ(dir.names(), before) << label;
    }
}

// FakeEcho takes no MIDI, so any MIDI message is refused before rendering with this exact message,
// and the existing output stays.
TEST_F(Render, MidiForATargetWithoutMidiIsAUsageErrorThatTouchesNoFile) {
    write_input({{0.1f, 0.2f}});
    write_text(output(), "previous render");
    auto o = options();
    o.midi.push_back({0.0, {0xB0, 7, 127}});
    FakeEcho algo;
    std::string error;
    EXPECT_EQ(offline::render(o, algo, error), offline::RenderUsageError);
    EXPECT_EQ(error, "the plug-in takes no MIDI");
    EXPECT_EQ(read_bytes(output()), "previous render");
}

struct IoCase {
    const char* what;
    const char* input;  // in the scratch directory; "" for a valid one
    const char* output; // in the scratch directory
    const char* problem;
};

// Covers a missing input, an input that is not audio, and two output paths whose directory cannot
// exist; the problem text includes the system's own wording, and the directory listing must match
// so no extra file is left behind.
TEST_F(Render, IoProblemsLeaveAnExistingOutputAsItWas) {
    write_input({{0.1f, 0.2f, 0.3f}});
    write_text(dir.file("words.wav"), "not a sound");
    write_text(dir.file("plain.txt"), "a file");
    const IoCase cases[] = {
        {"missing input", "missing.wav", "out.wav", "no such file"},
        {"input not audio", "words.wav", "out.wav", "words.wav"},
        {"output directory missing", "", "none/out.wav", "No such file or directory"},
        {"output under a file", "", "plain.txt/out.wav", "Not a directory"},
    };
    for (const auto& c : cases) {
        write_text(output(), "previous render");
        const auto before = dir.names();
        auto o = options();
        // An empty input name keeps the valid in.wav from options().
        if (*c.input != '\0') o.input = dir.file(c.input);
        o.output = dir.file(c.output);
        o.params = {{"Gain", "2"}};
        FakeEcho algo;
        std::string error;
        EXPECT_EQ(offline::render(o, algo, error), offline::RenderIoError) << c.what;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(read_bytes(output()), "previous render") << c.what;
        EXPECT_EQ(dir.names(), before) << c.what;
    }
}

// Default gain 1 and echo 0 pass the two samples through to both channels, and the directory then
// holds only the two files.
TEST_F(Render, ASuccessfulRenderReplacesTheOutput) {
    write_input({{0.25f, -0.5f}});
    write_text(output(), "previous render");
    auto o = options();
    o.tail_seconds = 0.0;
    FakeEcho algo;
    std::string error;
    ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << error;
    EXPECT_EQ(read_output(), (Sound{{0.25f, -0.5f}, {0.25f, -0.5f}}));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"in.wav", "out.wav"}));
}

// Gain text 0.25 is applied first, then normalized 0.5 overrides it, which on Gain's 0..2 range is
// 1.0; an unknown name in the values list is also a usage error.
TEST_F(Render, NormalizedValuesReachParametersAfterTheTexts) {
    write_input({{0.5f, 1.0f}});
    auto o = options();
    o.tail_seconds = 0.0;
    o.params = {{"Gain", "0.25"}};
    o.values = {{"Gain", 0.5}};
    FakeEcho algo;
    std::string error;
    ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << error;
    EXPECT_NEAR(algo.use_param(0)->get_normalized(), 0.5f, 1e-6f);
    o.values = {{"Nope", 0.5}};
    FakeEcho other;
    EXPECT_EQ(offline::render(o, other, error), offline::RenderUsageError);
    EXPECT_EQ(error.rfind("unknown parameter \"Nope\"", 0), 0u) << error;
}

// At 8 kHz, 0.00125 s is frame 10 and 0.005 s is frame 40; normalized 0.25 and 0.125 give gains
// 0.5 and 0.25, and with a constant input of 1 and no echo the output equals the gain.
TEST_F(Render, AutomationLandsOnItsFrame) {
    write_input({std::vector<float>(100, 1.0f)}); // 8 kHz
    auto o = options();
    o.tail_seconds = 0.0;
    o.block = 64;
    o.params = {{"Gain", "1"}};
    // Frames 40 and 10, given out of order; "Gain" spans 0..2.
    o.automation = {{0.005, "Gain", 0.125}, {0.00125, "Gain", 0.25}};
    FakeEcho algo;
    std::string error;
    ASSERT_EQ(offline::render(o, algo, error), offline::RenderOk) << error;
    const Sound out = read_output();
    for (std::size_t i = 0; i < 100; ++i) {
        const float gain = i < 10 ? 1.0f : i < 40 ? 0.5f : 0.25f;
        ASSERT_FLOAT_EQ(out[0][i], gain) << i;
    }
    o.automation = {{0.001, "Nope", 0.5}};
    FakeEcho other;
    EXPECT_EQ(offline::render(o, other, error), offline::RenderUsageError);
}

// The bank's program 1 is loaded after the rate and before the text parameters; a number past the
// bank's end, or any number with no bank, is a usage error.
TEST_F(Render, AFactoryProgramLoadsBeforeTheTexts) {
    write_input({{0.5f}});
    zevu::BankManager programs;
    programs.resize(2);
    programs.use_program(1).set_name("Second");
    auto o = options();
    o.program = 1;
    o.params = {{"Gain", "0.5"}};
    FakeEcho algo;
    std::string error;
    ASSERT_EQ(offline::render(o, algo, error, &programs), offline::RenderOk) << error;
    const std::vector<std::string> order = {"init",           "reset_params", "rate 8000",
                                            "program Second", "parse Gain",   "update Gain",
                                            "reset",          "process"};
    EXPECT_EQ(algo.log, order);
    o.program = 2;
    FakeEcho other;
    EXPECT_EQ(offline::render(o, other, error, &programs), offline::RenderUsageError);
    EXPECT_EQ(error, "no program 2 (0 to 1)");
    EXPECT_EQ(offline::render(o, other, error, nullptr), offline::RenderUsageError);
}

TEST_F(Render, FindsParametersByTheirFullName) {
    FakeEcho algo;
    // Called directly because the parameters only exist after init; lookup is by exact,
    // case-sensitive full name, so a prefix or an empty name gives -1.
    algo.init();
    const std::pair<const char*, int> cases[] = {
        {"Gain", 0}, {"D1 fdbk", 1}, {"D1 fdbk mod", 2}, {"D1 fdbk m", -1}, {"", -1}, {"GAIN", -1},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(offline::find_param(algo, name), index) << '"' << name << '"';
}

} // namespace
