/*
 * Tests the plug-in's VST2 binding by driving it through an in-process host callback that answers
 * queries from a shared HostState and records what the plug-in sends back. HostFixture points the
 * global state at its own HostState for each test, and this must happen before any plug-in exists,
 * because the callback reads it on almost every call. PluginFixture builds the real plug-in with a
 * clock the test advances, so parameter claims expire under test control. FakeAlgo and FakeGui
 * replace the algorithm and editor to check automation thresholds, parameter properties and editor
 * open and close. EditorFixture adds an off-screen window whose timers the test fires by hand, on
 * a second clock.
 */
#include "editor/carvelle_gui.h"
#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"
#include "gui/control_interface.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"
#include "host/host_dsp_vst2_win.h"
#include "host/host_gui_vst2_win.h"
#include "host/plugin_entry.h"
#include "host/vst2_win_editor.h"
#include "host/vst2_win_plugin.h"
#include "presets/program_slot.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

using namespace zevu;

namespace {

// What the in-process host answers and records.
struct HostState {
    // The plug-in's notion of now, read through the lambda PluginFixture passes to create_plugin;
    // tests advance it to let holds expire.
    double clock = 100.0;
    // Returned for audioMasterGetNumAutomatableParameters; the threshold test sets it before
    // effMainsChanged.
    std::intptr_t automatable = 0;
    // Returned for audioMasterGetParameterQuantization; the adapter maps 0 and 1 to 0.0 and 4 to
    // 0.25.
    std::intptr_t quantization = 0;
    bool time_available = true;
    bool tempo_valid = true;
    double tempo = 120.0;
    // Handed back as a pointer for audioMasterGetDirectory; null means the host offers no
    // directory.
    const char* directory = nullptr;
    // (index, value) of each audioMasterAutomate, in the order received.
    std::vector<std::pair<int, float>> automated;
    // Automation and edit framing in order: (opcode, index).
    std::vector<std::pair<int, int>> edits;
    // Counts audioMasterUpdateDisplay calls.
    int display_updates = 0;
    // MIDI events the plug-in sent to the host.
    std::size_t midi_out = 0;
    // Kept here because the callback returns its address, so it must outlive the call.
    vst2::VstTimeInfo time{};
};
// Global because host_cb is a plain function pointer with no user data; set in SetUp and cleared
// in TearDown.
HostState* state = nullptr;

// Every handled opcode except the version query reads state; automation goes to both lists so
// edits keeps its order relative to begin and end edit; unknown opcodes answer 0.
std::intptr_t VST2_CALL host_cb(vst2::AEffect*, std::int32_t op, std::int32_t index, std::intptr_t,
                                void* ptr, float opt) {
    switch (op) {
    case vst2::audioMasterVersion: return 2400;
    case vst2::audioMasterAutomate:
        state->automated.emplace_back(index, opt);
        state->edits.emplace_back(op, index);
        return 0;
    case vst2::audioMasterBeginEdit:
    case vst2::audioMasterEndEdit: state->edits.emplace_back(op, index); return 1;
    case vst2::audioMasterUpdateDisplay: ++state->display_updates; return 1;
    case vst2::audioMasterProcessEvents:
        // Counts events, not calls: one call with three events adds 3.
        if (ptr != nullptr) state->midi_out += static_cast<vst2::VstEvents*>(ptr)->numEvents;
        return 1;
    case vst2::audioMasterGetNumAutomatableParameters: return state->automatable;
    case vst2::audioMasterGetParameterQuantization: return state->quantization;
    case vst2::audioMasterGetDirectory: return reinterpret_cast<std::intptr_t>(state->directory);
    case vst2::audioMasterGetTime:
        // Answering 0 is how the host says it has no time info; the adapter then sets
        // no_time_info.
        if (!state->time_available) return 0;
        state->time.tempo = state->tempo;
        // With tempo_valid false the flags are empty, and can_tempo reads 0.0.
        state->time.flags = state->tempo_valid ? vst2::kVstTempoValid : 0;
        return reinterpret_cast<std::intptr_t>(&state->time);
    default: return 0;
    }
}

struct HostFixture : ::testing::Test {
    HostState host;
    void SetUp() override { state = &host; }
    void TearDown() override { state = nullptr; }
};

// The real plug-in, built as the library's entry builds it, with the test's clock.
struct PluginFixture : HostFixture {
    vst2::AEffect* effect = nullptr;
    Vst2Plugin* plugin = nullptr;
    void SetUp() override {
        HostFixture::SetUp();
        // The lambda captures this, so host.clock += 0.4 moves the plug-in's time by 0.4 s.
        effect = create_plugin(host_cb, [this] { return host.clock; });
        ASSERT_NE(effect, nullptr);
        // Recovers the plug-in object behind the AEffect so tests can call it directly.
        plugin = Vst2Plugin::from(effect);
    }
    void TearDown() override {
        // Closed through the dispatcher, as a host would; effect is not used after this.
        if (effect != nullptr) effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        HostFixture::TearDown();
    }
};

// Parameter index used by the plug-in tests; in the editor test its knob is at (89, 208).
constexpr int Fdbk = 64;

// Trace at clock 100: priority 200 claims; 100 is refused at 100.4; 200 at 100.4 renews the claim;
// 125 at 100.85 is refused, 0.45 s after renewal; 100 at 100.95 passes, 0.55 s after.
TEST_F(PluginFixture, AHigherPriorityHoldsAParameterForHalfASecond) {
    EXPECT_TRUE(plugin->change_param(Fdbk, 0.2f, 200));
    EXPECT_FALSE(plugin->change_param(Fdbk, 0.9f, 100));
    EXPECT_FLOAT_EQ(plugin->get_parameter(Fdbk), 0.2f); // refused: nothing changed
    host.clock += 0.4;
    EXPECT_FALSE(plugin->can_change_param(Fdbk, 100));
    EXPECT_TRUE(plugin->change_param(Fdbk, 0.3f, 200)); // equal passes, and renews the claim
    host.clock += 0.45;
    EXPECT_FALSE(plugin->change_param(Fdbk, 0.9f, 125));
    host.clock += 0.1; // 0.55 s after the last claim
    EXPECT_TRUE(plugin->change_param(Fdbk, 0.9f, 100));
    EXPECT_FLOAT_EQ(plugin->get_parameter(Fdbk), 0.9f);
}

// A release from a priority other than the holder's is ignored; only the holder's own release
// frees the parameter at once.
TEST_F(PluginFixture, ReleaseByTheHolderOnly) {
    ASSERT_TRUE(plugin->claim_param(Fdbk, 150));
    plugin->release_param(Fdbk, 200); // not the holder: the claim stands
    EXPECT_FALSE(plugin->change_param(Fdbk, 0.1f, 100));
    plugin->release_param(Fdbk, 150);
    EXPECT_TRUE(plugin->change_param(Fdbk, 0.1f, 100));
}

// apply_program's flags read as (release holds, tell the host): a plain program change frees the
// parameter, while a morph step holds it at its priority like any change.
TEST_F(PluginFixture, AProgramChangeReleasesAMorphStepHolds) {
    ProgramSlot slot;
    // Fills the slot with the current values, so the slot differs from the plug-in only in Fdbk.
    plugin->use_algo()->store_program(slot);
    slot.set_param(Fdbk, 0.75f);
    plugin->apply_program(slot, 200, true, false); // as effSetProgram
    EXPECT_TRUE(plugin->change_param(Fdbk, 0.5f, 100));
    slot.set_param(Fdbk, 0.25f);
    plugin->apply_program(slot, 150, false, true); // a morph step: no release, automated
    EXPECT_FALSE(plugin->change_param(Fdbk, 0.5f, 100));
    EXPECT_FLOAT_EQ(plugin->get_parameter(Fdbk), 0.25f);
    EXPECT_FALSE(host.automated.empty());
    host.clock += 0.51;
    // 0.51 s after the morph's claim the 0.5 s hold has lapsed.
    EXPECT_TRUE(plugin->change_param(Fdbk, 0.5f, 100));
}

// An accepted automated change reaches audioMasterAutomate and refreshes the display; a refused
// one reports nothing.
TEST_F(PluginFixture, AutomatedChangesTellTheHost) {
    EXPECT_TRUE(plugin->change_param_automated(Fdbk, 0.6f, 200));
    ASSERT_EQ(host.automated.size(), 1u);
    EXPECT_EQ(host.automated[0].first, Fdbk);
    EXPECT_FLOAT_EQ(host.automated[0].second, 0.6f);
    EXPECT_GT(host.display_updates, 0);
    EXPECT_FALSE(plugin->change_param_automated(Fdbk, 0.1f, 100));
    EXPECT_EQ(host.automated.size(), 1u);
}

// A new instance loads its first program without echoing it to MIDI: nobody changed anything.
// A program the host chooses is echoed, as any program change is.
TEST_F(PluginFixture, OnlyAChosenProgramIsEchoedToMidi) {
    std::vector<float> in(512, 0.0f), out_l(512), out_r(512);
    // One silent buffer feeds both inputs.
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out_l.data(), out_r.data()};
    // Value 1 turns processing on; the blocks below depend on it.
    effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    effect->processReplacing(effect, inputs, outputs, 512);
    // Two blocks, so a queued echo would have had a chance to go out.
    effect->processReplacing(effect, inputs, outputs, 512);
    EXPECT_EQ(host.midi_out, 0u);
    // Program 1 is passed in the value argument; the echo appears in the next processed block.
    effect->dispatcher(effect, vst2::effSetProgram, 0, 1, nullptr, 0.0f);
    effect->processReplacing(effect, inputs, outputs, 512);
    EXPECT_GT(host.midi_out, 0u);
}

// create_plugin returns null for a host reporting version 0 and for a null callback.
TEST_F(HostFixture, MainRefusesAHostAnsweringVersionZero) {
    auto refuse = [](vst2::AEffect*, std::int32_t, std::int32_t, std::intptr_t, void*,
                     float) -> std::intptr_t { return 0; };
    EXPECT_EQ(create_plugin(refuse, nullptr), nullptr);
    EXPECT_EQ(create_plugin(nullptr, nullptr), nullptr);
}

// An algorithm whose parameters are a given list of automation levels and kinds.
class FakeAlgo : public DspInterface {
public:
    // One parameter's automation level, whether it is discrete, and its range lo to hi.
    struct Kind {
        int level;
        bool discrete;
        double lo, hi;
    };
    explicit FakeAlgo(std::vector<Kind> kinds) {
        for (const auto& s : kinds) {
            // Parameter type whose discreteness is chosen per entry; its update hooks do nothing.
            struct P : testing_support::LinearParam {
                P(double lo, double hi, bool d) : LinearParam(lo, hi), discrete(d) {}
                bool is_discrete() const override { return discrete; }
                void pre_update() override {}
                void update() override {}
                bool discrete;
            };
            auto p = std::make_shared<P>(s.lo, s.hi, s.discrete);
            p->init(s.lo, s.level, "P");
            params_.push_back(p);
        }
    }
    void init() override {}
    void reset_params() override {}
    void shutdown() override {}
    HostDspInterface* get_host() override { return nullptr; }
    void set_host(HostDspInterface*) override {}
    GuiInterface* get_gui() override { return nullptr; }
    void set_gui(GuiInterface*) override {}
    int get_nbr_in_buses() const override { return 1; }
    const AudioBus& use_in_bus(int) const override { return bus_; }
    int get_nbr_out_buses() const override { return 1; }
    const AudioBus& use_out_bus(int) const override { return bus_; }
    void set_sample_rate(float) override {}
    int get_nbr_params() const override { return static_cast<int>(params_.size()); }
    NormalizedParamInterface* use_param(int i) override {
        return params_[static_cast<std::size_t>(i)].get();
    }
    void set_program_name(const std::string&) override {}
    std::string get_program_name() const override { return {}; }
    void set_meta_param(int, float) override {}
    double get_num_property(const char*) const override { return 0.0; }
    std::string get_str_property(const char*) const override { return {}; }
    void reset() override {}
    void set_tempo(float) override {}
    void editor_closed() override {}
    void load_program(const ProgramValuesInterface&) override {}
    void store_program(ProgramValuesInterface&) override {}
    int process_replacing(float**, float**, int n, int) override { return n; }
    int process_adding(float**, float**, int n, int) override { return n; }

private:
    // The same one-channel bus serves as the only input and only output.
    AudioBus bus_{"Mono", "Only"};
    std::vector<std::shared_ptr<NormalizedParamInterface>> params_;
};

// 121 parameters: 8 at level 0, 3 at level 1, 110 at level 2. With the host allowing 10, level 0
// fits (8) but adding level 1 gives 11, so the threshold stays 0 and only 8 report as automatable.
TEST_F(HostFixture, AutomationThresholdCountsLevelsUpToTheHostsNumber) {
    std::vector<FakeAlgo::Kind> kinds;
    for (int i = 0; i < 8; ++i)
        kinds.push_back({0, false, 0, 1});
    for (int i = 0; i < 3; ++i)
        kinds.push_back({1, false, 0, 1});
    for (int i = 0; i < 110; ++i)
        kinds.push_back({2, false, 0, 1});
    BankManager bank;
    Vst2Plugin plugin(host_cb, std::make_unique<FakeAlgo>(kinds), nullptr, nullptr, bank, 1,
                      [] { return 0.0; });
    host.automatable = 10;
    // The threshold is read from the host on effMainsChanged, so host.automatable must be set
    // first.
    plugin.dispatch(vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(plugin.automation_threshold(), 0);
    int automatable = 0;
    for (int i = 0; i < 121; ++i)
        automatable +=
            static_cast<int>(plugin.dispatch(vst2::effCanBeAutomated, i, 0, nullptr, 0.0f));
    EXPECT_EQ(automatable, 8);
    // With the host answering 0 the threshold is also 0.
    host.automatable = 0; // left as it was
    plugin.dispatch(vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(plugin.automation_threshold(), 0);
    // A mono bus: one input, one output, no stereo flag.
    EXPECT_EQ(plugin.effect()->numInputs, 1);
    vst2::VstPinProperties pin{};
    ASSERT_EQ(plugin.dispatch(vst2::effGetInputProperties, 0, 0, &pin, 0.0f), 1);
    EXPECT_EQ(pin.flags, vst2::kVstPinIsActive);
}

// Ranges 0..1 discrete give a switch, 0..5 an integer range, reversed 5..0 the same ordered 0..5,
// and a continuous parameter can ramp.
TEST_F(HostFixture, DiscreteParametersAreSwitchesOrIntegerRanges) {
    BankManager bank;
    Vst2Plugin plugin(host_cb,
                      std::make_unique<FakeAlgo>(std::vector<FakeAlgo::Kind>{
                          {0, true, 0, 1}, {0, true, 0, 5}, {0, true, 5, 0}, {0, false, 0, 1}}),
                      nullptr, nullptr, bank, 1, [] { return 0.0; });
    vst2::VstParameterProperties p{};
    plugin.dispatch(vst2::effGetParameterProperties, 0, 0, &p, 0.0f);
    EXPECT_EQ(p.flags, vst2::kVstParameterIsSwitch);
    plugin.dispatch(vst2::effGetParameterProperties, 1, 0, &p, 0.0f);
    EXPECT_EQ(p.flags, vst2::kVstParameterUsesIntegerMinMax);
    EXPECT_EQ(p.minInteger, 0);
    EXPECT_EQ(p.maxInteger, 5);
    plugin.dispatch(vst2::effGetParameterProperties, 2, 0, &p, 0.0f);
    EXPECT_EQ(p.minInteger, 0);
    EXPECT_EQ(p.maxInteger, 5);
    plugin.dispatch(vst2::effGetParameterProperties, 3, 0, &p, 0.0f);
    EXPECT_EQ(p.flags, vst2::kVstParameterCanRamp);
}

TEST_F(PluginFixture, DspAdapterAsksTheHost) {
    // The algorithm's host adapter is wired in by create_plugin.
    HostDspInterface* dsp = plugin->use_algo()->get_host();
    ASSERT_NE(dsp, nullptr);
    // can_tempo is 1.0 only while the host returns time info with a valid tempo flag.
    EXPECT_DOUBLE_EQ(dsp->get_num_property("can_tempo"), 1.0);
    host.tempo_valid = false;
    EXPECT_DOUBLE_EQ(dsp->get_num_property("can_tempo"), 0.0);
    TempoInfo info;
    dsp->get_tempo_info(info);
    EXPECT_FALSE(info.no_time_info);
    EXPECT_FALSE(info.tempo_wanted);
    host.time_available = false;
    TempoInfo none;
    dsp->get_tempo_info(none);
    EXPECT_TRUE(none.no_time_info);
    EXPECT_DOUBLE_EQ(dsp->get_num_property("can_tempo"), 0.0);
    // Pairs of (host quantization, expected property): 0 and 1 both mean no step; 4 gives steps of
    // 0.25.
    const std::pair<std::intptr_t, double> quant[] = {{0, 0.0}, {1, 0.0}, {4, 0.25}};
    for (const auto& [q, answer] : quant) {
        host.quantization = q;
        EXPECT_DOUBLE_EQ(dsp->get_num_property("param_quantization"), answer) << q;
    }
    EXPECT_DOUBLE_EQ(dsp->get_num_property("other"), 0.0);
    // Output bus 0 answers connected for one channel, not for two.
    EXPECT_TRUE(dsp->is_output_connected(0, 1));
    EXPECT_FALSE(dsp->is_output_connected(0, 2));
}

TEST_F(PluginFixture, GuiAdapterSettingsLocationAndProperties) {
    HostGuiVst2Win gui;
    gui.set_plugin(plugin);
    host.directory = "/opt/host/plugins";
    // With a host directory, the settings path is that directory followed by the vendor and
    // product folders.
    EXPECT_EQ(gui.get_settings_location(), "/opt/host/plugins/Veltrax/Moxidel VST2");
    host.directory = nullptr;
    // Without one, the adapter still yields an absolute path ending in the same folders.
    const std::string own = gui.get_settings_location();
    EXPECT_NE(own.find("Veltrax/Moxidel VST2"), std::string::npos) << own;
    EXPECT_EQ(own.front(), '/');
    EXPECT_EQ(gui.get_str_property("interface_standard"), "VST 2.0");
    EXPECT_EQ(gui.get_str_property("interface_info")
                  .rfind("VST is a trademark of Steinberg Media AG.\n", 0),
              0u);
    EXPECT_DOUBLE_EQ(gui.get_num_property("can_resize_window"), 0.0);
    // The adapter forwards to the plug-in, so its claim at 200 blocks priority 100.
    EXPECT_TRUE(gui.change_param_automated(Fdbk, 0.4f, 200));
    EXPECT_FALSE(gui.can_change_param(Fdbk, 100));
}

// An editor that records what the binding asks of it.
class FakeGui : public GuiInterface {
public:
    void init() override {}
    void set_default_state() override {}
    void shutdown() override {}
    HostGuiInterface* get_host_gui() override { return nullptr; }
    void set_host_gui(HostGuiInterface*) override {}
    DspInterface* get_plugin() override { return nullptr; }
    void set_plugin(DspInterface*) override {}
    void set_window(diviva::WindowInterface*) override {}
    diviva::WindowInterface* get_window() override { return nullptr; }
    // 500 by 422, the size the editor rect reports below.
    void get_size(int& w, int& h) override { w = 500, h = 422; }
    void get_open_size(int& w, int& h) override { w = 500, h = 422; }
    // Like a real editor, the window may exist before the rest of the opening fails.
    int open(void* parent) override {
        window_parent = parent;
        if (throw_on_open) throw std::runtime_error("no fonts");
        return open_answer;
    }
    void close() override { window_parent = nullptr; }
    void param_changed(int, float, int) override {}
    void tempo_changed(float t) override { tempos.push_back(t); }
    void set_param_light(int, int) override {}
    std::vector<float> tempos;
    bool throw_on_open = false;
    int open_answer = 0;
    // The host window the GUI's window lives in; null while it has none.
    void* window_parent = nullptr;
};

// Two tempos before an idle reach the GUI as the latest one, once; the second idle has nothing new
// to send.
TEST(EditorBinding, TempoReachesTheGuiOncePerIdleWithTheLatestValue) {
    FakeGui gui;
    Vst2WinEditor editor(nullptr, &gui);
    editor.set_tempo(100.0);
    editor.set_tempo(130.0);
    editor.idle();
    editor.idle();
    EXPECT_EQ(gui.tempos, std::vector<float>{130.0f});
    vst2::ERect* rect = nullptr;
    // get_rect answers 1 and points rect at storage holding the GUI's size.
    EXPECT_EQ(editor.get_rect(&rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bottom, 422);
    EXPECT_EQ(rect->right, 500);
}

// A host told that the editor did not open never closes it: a failed open must leave no window
// behind in the host's frame, and must say it failed.
TEST(EditorBinding, OpenAnswersWhetherTheGuiOpenedAndAFailureLeavesNoWindow) {
    int frame = 0;
    void* const parent = &frame;
    struct Case {
        bool throws;
        int gui_answer;
        std::intptr_t answer;
        bool window_stays;
    };
    // A GUI answer of 0 means opened and the binding answers 1; a negative answer or a throw gives
    // 0, with the window taken out of the host's frame.
    const Case cases[] = {{false, 0, 1, true}, {false, -1, 0, false}, {true, 0, 0, false}};
    for (const Case& c : cases) {
        FakeGui gui;
        Vst2WinEditor editor(nullptr, &gui);
        gui.throw_on_open = c.throws;
        gui.open_answer = c.gui_answer;
        EXPECT_EQ(editor.open(parent), c.answer) << c.throws << " " << c.gui_answer;
        EXPECT_EQ(gui.window_parent, c.window_stays ? parent : nullptr)
            << c.throws << " " << c.gui_answer;
        // close also clears the parent after a successful open.
        editor.close();
        EXPECT_EQ(gui.window_parent, nullptr);
    }
}

} // namespace

namespace {

// Clock for controls, separate from host.clock; only tick advances it.
double editor_now = 0.0;

// A window that cannot open, as when the host's parent is unusable.
class RefusingWindow : public diviva::OffscreenWindow {
public:
    RefusingWindow() : OffscreenWindow({500, 422}) {}
    // -1 from the platform open makes the window refuse to open.
    int open_platform(void*) override { return -1; }
};

// The real plug-in with its editor drawn off-screen, driven through the dispatcher.
struct EditorFixture : HostFixture {
    vst2::AEffect* effect = nullptr;
    diviva::OffscreenWindow* window = nullptr;
    bool refuse = false;
    void SetUp() override {
        HostFixture::SetUp();
        // Sets the controls' clock process-wide, so every control reads editor_now.
        diviva::ControlInterface::set_clock([] { return editor_now; });
        effect = create_plugin(
            host_cb, [this] { return host.clock; },
            [this]() -> std::unique_ptr<diviva::WindowInterface> {
                auto w = refuse ? std::make_unique<RefusingWindow>()
                                : std::make_unique<diviva::OffscreenWindow>(diviva::Size{500, 422});
                window = w.get();
                return w;
            });
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        if (effect != nullptr) effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        HostFixture::TearDown();
    }
    std::intptr_t dispatch(std::int32_t op, void* ptr = nullptr) {
        return effect->dispatcher(effect, op, 0, 0, ptr, 0.0f);
    }
    // Each tick adds 0.03 s and fires every registered timer once at the new time, whatever its
    // period.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            editor_now += 0.03;
            const std::map<int, int> timers = window->get_timer_periods();
            for (const auto& entry : timers)
                window->tick(entry.first, editor_now);
        }
    }
};

} // namespace

// The window is made when the plug-in is created, so the rect is known while it is still closed.
TEST_F(EditorFixture, TheEditorsSizeIsKnownBeforeItFirstOpens) {
    EXPECT_NE(effect->flags & vst2::effFlagsHasEditor, 0);
    vst2::ERect* rect = nullptr;
    ASSERT_EQ(dispatch(vst2::effEditGetRect, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 500);
    EXPECT_EQ(rect->bottom - rect->top, 422);
    EXPECT_FALSE(window->is_open());
}

// A second effEditOpen without close keeps one open window with one timer; close removes both, in
// each of three rounds.
TEST_F(EditorFixture, OpenCloseAndASecondOpenWithoutCloseLeaveOneWindow) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(dispatch(vst2::effEditOpen), 1);
        EXPECT_TRUE(window->is_open());
        ASSERT_EQ(dispatch(vst2::effEditOpen), 1);
        EXPECT_TRUE(window->is_open());
        // One window, one pick-up timer.
        EXPECT_EQ(window->get_timer_periods().size(), 1u);
        dispatch(vst2::effEditIdle);
        dispatch(vst2::effEditClose);
        EXPECT_FALSE(window->is_open());
        EXPECT_TRUE(window->get_timer_periods().empty());
    }
}

TEST_F(EditorFixture, AFailedOpenAnswersZeroAndLeavesNothingOpen) {
    // Rebuilt with refuse set, since the factory reads refuse when the plug-in is created.
    TearDown();
    refuse = true;
    SetUp();
    EXPECT_EQ(dispatch(vst2::effEditOpen), 0);
    EXPECT_FALSE(window->is_open());
    EXPECT_TRUE(window->get_timer_periods().empty());
}

TEST_F(EditorFixture, ADragIsFramedByBeginAndEndEditAroundItsAutomation) {
    ASSERT_EQ(dispatch(vst2::effEditOpen), 1);
    Vst2Plugin* plugin = Vst2Plugin::from(effect);
    const float before = plugin->get_parameter(Fdbk);
    const diviva::Point at = {89, 120 + 88}; // the first line's feedback knob
    window->click(at, diviva::MouseClick::Left);
    // The mouse moves before the knob's first tick claims the parameter: still one edit.
    for (int i = 0; i < 30; ++i)
        window->move({at.x, at.y - 1});
    // One tick lets the knob claim Fdbk, send begin edit and automate the new value.
    tick();
    window->click(at, 0);
    // The ticks right after the release run no glide: the drag had stopped moving.
    EXPECT_GT(plugin->get_parameter(Fdbk), before + 0.05f);
    ASSERT_GE(host.edits.size(), 3u);
    EXPECT_EQ(host.edits.front(), std::make_pair(int(vst2::audioMasterBeginEdit), Fdbk));
    EXPECT_EQ(host.edits.back(), std::make_pair(int(vst2::audioMasterEndEdit), Fdbk));
    // Every entry between the first and last is an automate of Fdbk.
    for (std::size_t i = 1; i + 1 < host.edits.size(); ++i)
        EXPECT_EQ(host.edits[i], std::make_pair(int(vst2::audioMasterAutomate), Fdbk));
    // The last value sent to the host is the parameter's final value.
    EXPECT_FLOAT_EQ(host.automated.back().second, plugin->get_parameter(Fdbk));
    dispatch(vst2::effEditClose);
}

TEST_F(EditorFixture, HostAutomationMovesTheKnobAtTheNextTick) {
    ASSERT_EQ(dispatch(vst2::effEditOpen), 1);
    auto* gui = dynamic_cast<CarvelleGui*>(Vst2Plugin::from(effect)->use_gui());
    ASSERT_NE(gui, nullptr);
    diviva::ControlInterface* knob = gui->get_param_control(Fdbk);
    ASSERT_NE(knob, nullptr);
    // The host's own change, made outside the editor's timer.
    effect->setParameter(effect, Fdbk, 0.125f);
    // The host's thread only notes the change; the editor's timer moves the knob.
    EXPECT_NE(knob->get_value(), 0.125);
    tick();
    EXPECT_DOUBLE_EQ(knob->get_value(), 0.125);
    // The plug-in answers the host's own change with no automation of its own.
    EXPECT_TRUE(host.edits.empty());
    dispatch(vst2::effEditClose);
}
