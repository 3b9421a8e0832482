/*
 * Tests the preset manager's eight memories as the panel drives them. Recalling a memory starts a
 * morph that a window timer advances one tick at a time, sending blended programs to the host at
 * the morph priority. Store mode instead writes the current program into a memory. The Rig
 * connects a fake clock, a recording host and the panel controls to one manager, and tick() sets
 * the fake time before it delivers each tick, so every moment is fixed by the test. A Shell double
 * answers file dialogs and message boxes for the bank tests, and the last test calls both
 * interpolators directly.
 */
#include "editor/preset_rig.h"
#include "editor/prog_interpolator.h"
#include "gui/menu_nodes.h"
#include "presets/bank_file.h"
#include "support/scratch_dir.h"
#include "sys/file_selector.h"
#include "sys/library_path.h"
#include "sys/shell_double.h"
#include "sys/simple_message_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace preset_testing;
using diviva::ControlInterface;

namespace {

// Parameter indices that the editor blend treats specially: Flags jumps to the target at the first
// step, and Tempo keeps the session's live value.
constexpr int Flags = 0;
constexpr int Tempo = 1;
// The priority the host receives with every morph step.
constexpr int Morph = 150;

// Values spread over 0..1 that differ from one seed to the next.
zevu::ProgramSlot spread_slot(int count, unsigned seed, const std::string& name) {
    zevu::ProgramSlot s;
    s.set_name(name);
    s.resize_params(count);
    for (int k = 0; k < count; ++k) {
        // One linear congruential step per value: bits 8..23 of the seed, divided by 65535, give a
        // value in 0..1, so different seeds give unrelated programs of the same length.
        seed = seed * 1664525u + 1013904223u;
        s.set_param(k, static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f);
    }
    return s;
}

struct Rig {
    Algo algo;
    RecordingHost host;
    EditorStandIn editor;
    PanelControls panel;
    ProgInterpolator editor_blend;
    zevu::PresetManager manager;

    explicit Rig(const char* resource = "default_preset_bank", bool plain_blend = false) {
        // From here on, ControlInterface::now() reads fake_now, and the destructor unsets this
        // clock again.
        ControlInterface::set_clock(read_fake_now);
        algo.init();
        algo.reset_params();
        host.algo = &algo;
        editor.plugin = &algo;
        editor.host = &host;
        // With plain_blend the manager gets no editor interpolator, so Tempo is blended like any
        // other value instead of staying live.
        manager.init(editor, plain_blend ? nullptr : &editor_blend, panel.controls, resource);
    }
    ~Rig() { ControlInterface::set_clock(nullptr); }

    int count() { return algo.get_nbr_params(); }
    zevu::ProgramSlot current() {
        zevu::ProgramSlot s;
        algo.store_program(s);
        s.set_name(algo.get_program_name());
        return s;
    }
    void set_fade(const std::string& text) { panel.type(panel.fade_time_box, text); }
    void press_memory(int i) { PanelControls::press(panel.memories[i]); }
    // Returns -1 when memory i has no running morph.
    int timer(int i) { return manager.use_memory_listener(i).get_timer_id(); }
    // A tick of memory i's timer at time t, as the window delivers it.
    int tick(int i, double t) {
        // Setting fake_now first makes the manager's own clock reads match the tick's time.
        fake_now = t;
        return panel.window.tick(timer(i), t);
    }
    // A timer that the window still runs has an entry in its period table.
    bool window_runs(int id) { return panel.window.get_timer_periods().count(id) != 0; }
    // A memory far from the current program in every value.
    zevu::ProgramSlot contrast_memory(int i) {
        // The start and the target come from different seeds, and the start is loaded straight
        // into the algorithm without going through the host.
        algo.load_program(spread_slot(count(), 7, "Start"));
        manager.use_memories().set_program(i, spread_slot(count(), 99, "Target"));
        return manager.use_memories().use_program(i);
    }
};

// Dialogs and message boxes answered by the test, and what they were asked.
struct Shell : sys::ShellDoubleInterface {
    struct Message {
        std::string text, caption;
        int buttons;
    };
    // Chosen by default, so pressing a bank button goes on to load or save unless a case changes
    // this.
    int dialog_answer = sys::FileSelector::Chosen;
    std::string path;
    // Returned by every message box. A 0 answer to the overwrite question lets the save go ahead.
    int box_answer = 0;
    std::vector<std::string> titles;
    std::vector<bool> saves;
    std::vector<Message> messages;

    // Registers itself for the shell calls for as long as it lives.
    Shell() { sys::set_shell_double(this); }
    ~Shell() override { sys::set_shell_double(nullptr); }
    int select_file(sys::FileSelector& selector, bool save) override {
        titles.push_back(selector.get_title());
        saves.push_back(save);
        // Only a chosen dialog hands back the path; a cancelled or failed one leaves the selector
        // as it was.
        if (dialog_answer == sys::FileSelector::Chosen) selector.set_path(path);
        return dialog_answer;
    }
    int show_message(const std::string& text, const std::string& caption, int buttons,
                     int) override {
        messages.push_back({text, caption, buttons});
        return box_answer;
    }
    int open_url(const std::string&) override { return -1; }
};

// Each program gets its own seed (1000 + i) and a name of the form "File i".
zevu::BankManager bank_of(int programs, int values) {
    zevu::BankManager b;
    b.resize(programs);
    for (int i = 0; i < programs; ++i)
        b.set_program(
            i, spread_slot(values, 1000u + static_cast<unsigned>(i), "File " + std::to_string(i)));
    return b;
}

} // namespace

TEST(PresetManager, StartsWithTheFactoryMemoriesAndAOneSecondFade) {
    Rig rig;
    const char* names[] = {"Clean Quarter", "Dotted Dub", "Ping-Pong 8th", "Bright Triplet",
                           "Wobble Tape",   "Grit Fold",  "Wide Taps",     "Ambient Wash"};
    ASSERT_EQ(rig.manager.use_memories().get_nbr_programs(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rig.manager.use_memories().use_program(i).get_name(), names[i]);
    EXPECT_NEAR(rig.manager.get_fade_time(), 1.0, 1e-12);
    // The fader holds log(seconds + 1) / log(100): 1 s gives log 2 / log 100, about 0.1505, and 99
    // s gives exactly 1.
    EXPECT_NEAR(rig.panel.fade_time.get_value(), std::log(2.0) / std::log(100.0), 1e-12);
    EXPECT_EQ(rig.panel.fade_time_box.get_text(), "1");
    // -1 means that no memory is current until one is recalled or stored.
    EXPECT_EQ(rig.manager.use_context().get_current(), -1);
    // Starting the panel moves nothing.
    EXPECT_TRUE(rig.host.loads.empty());
}

TEST(PresetManager, WithoutAFactoryBankEveryMemoryIsTheCurrentProgram) {
    Algo probe;
    probe.init();
    probe.reset_params();
    zevu::ProgramSlot expected;
    probe.store_program(expected);
    // A null, empty or unknown resource name each falls back to copies of the freshly reset
    // program, named after the algorithm's program name.
    for (const char* resource : {static_cast<const char*>(nullptr), "", "no_such_bank"}) {
        Rig rig(resource);
        expected.set_name(rig.algo.get_program_name());
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(rig.manager.use_memories().use_program(i), expected)
                << (resource ? resource : "null") << " memory " << i;
    }
}

TEST(PresetManager, InitNeedsTheAlgorithmAndTheHost) {
    PanelControls panel;
    EditorStandIn editor;
    zevu::PresetManager manager;
    // The editor has no plugin and no host, so init throws and the manager stays uninitialised.
    EXPECT_THROW(manager.init(editor, nullptr, panel.controls, nullptr), std::runtime_error);
    EXPECT_FALSE(manager.is_initialised());
}

TEST(PresetMorph, ZeroFadeLandsOnTheMemoryAtTheFirstTickAndStops) {
    Rig rig;
    rig.set_fade("0");
    ASSERT_EQ(rig.manager.get_fade_time(), 0.0);
    const zevu::ProgramSlot target = rig.contrast_memory(5);
    const float live_tempo = rig.algo.use_param(Tempo)->get_normalized();
    fake_now = 50.0;
    // The press only starts a timer with period 100; the first program is sent at the first tick.
    rig.press_memory(5);
    const int id = rig.timer(5);
    ASSERT_GE(id, 0);
    EXPECT_EQ(rig.panel.window.get_timer_periods().at(id), 100);
    EXPECT_TRUE(rig.host.loads.empty()); // nothing before the first tick
    // With a zero fade the first tick already reaches the end: one load, named after the memory,
    // and then the timer is released.
    EXPECT_EQ(rig.tick(5, 50.1), 0);
    ASSERT_EQ(rig.host.loads.size(), 1u);
    const zevu::ProgramSlot& step = rig.host.loads[0].slot;
    EXPECT_EQ(rig.host.loads[0].priority, Morph);
    EXPECT_EQ(step.get_name(), "Target");
    for (int k = 0; k < rig.count(); ++k)
        EXPECT_EQ(step.get_param(k), k == Tempo ? live_tempo : target.get_param(k)) << k;
    EXPECT_EQ(rig.timer(5), -1);
    EXPECT_FALSE(rig.window_runs(id));
    EXPECT_EQ(rig.manager.use_context().get_current(), 5);
    EXPECT_EQ(rig.panel.name.get_text(), "Target");
}

TEST(PresetMorph, HalfwayThroughATenSecondFadeTempoStaysLiveAndFlagsJumpFirst) {
    Rig rig;
    rig.set_fade("10");
    const zevu::ProgramSlot target = rig.contrast_memory(3);
    const zevu::ProgramSlot start = rig.current();
    ASSERT_NE(start.get_param(Flags), target.get_param(Flags));
    fake_now = 200.0;
    rig.press_memory(3);
    ASSERT_GE(rig.timer(3), 0);

    // At 0.1 s into a 10 s fade, Flags has already jumped while Tempo is still the starting value.
    rig.tick(3, 200.1);
    ASSERT_EQ(rig.host.loads.size(), 1u);
    EXPECT_EQ(rig.host.loads[0].slot.get_param(Flags), target.get_param(Flags));
    EXPECT_EQ(rig.host.loads[0].slot.get_param(Tempo), start.get_param(Tempo));

    // The session's tempo moves while the morph runs; the morph follows it, never the memory.
    rig.algo.use_param(Tempo)->change_normalized(0.8125f);
    // Ticks n = 2..50 end at 205.0 s, halfway through the fade, so each blended value should sit
    // near the mean of start and target.
    for (int n = 2; n <= 50; ++n)
        rig.tick(3, 200.0 + 0.1 * n);
    const zevu::ProgramSlot& half = rig.host.loads.back().slot;
    EXPECT_EQ(half.get_param(Tempo), 0.8125f);
    EXPECT_EQ(half.get_param(Flags), target.get_param(Flags));
    int discrete = 0;
    for (int k = 2; k < rig.count(); ++k) {
        discrete += rig.algo.use_param(k)->is_discrete();
        const double middle = (start.get_param(k) + target.get_param(k)) / 2.0;
        // Every parameter from index 2 is checked, discrete ones included, because the editor
        // blend glides them as well.
        EXPECT_NEAR(half.get_param(k), middle, 2e-6) << "parameter " << k;
    }
    EXPECT_GT(discrete, 0); // types and waveforms glide too
    for (const auto& load : rig.host.loads)
        EXPECT_EQ(load.priority, Morph);
    EXPECT_GE(rig.timer(3), 0); // still running
}

// Whatever the tick times and whichever blend, the last step is the memory itself.
TEST(PresetMorph, AMorphEndsExactlyOnItsTarget) {
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain blend" : "editor blend");
        Rig rig("default_preset_bank", plain);
        rig.set_fade("3");
        const zevu::ProgramSlot target = rig.contrast_memory(6);
        fake_now = 10.0;
        rig.press_memory(6);
        double t = 10.0;
        int ticks = 0;
        // The loop ends when the timer is released; the 100-tick guard stops a morph that never
        // ends from looping forever.
        while (rig.timer(6) >= 0 && ticks < 100) {
            // Steps of 0.1, 0.113 and 0.126 s in turn. The 27th tick, at 13.051 s, is the first
            // one past the end of the 3 s fade.
            t += 0.1 + 0.013 * (ticks % 3); // late ticks, as a busy window delivers them
            rig.tick(6, t);
            ++ticks;
        }
        EXPECT_EQ(rig.timer(6), -1);
        EXPECT_LT(ticks, 31);
        const zevu::ProgramSlot& last = rig.host.loads.back().slot;
        for (int k = 0; k < rig.count(); ++k) {
            // The editor blend keeps Tempo live, so only the plain blend has to land on the
            // memory's Tempo.
            if (k == Tempo && !plain) continue;
            EXPECT_EQ(last.get_param(k), target.get_param(k)) << "parameter " << k;
        }
        // Before the end, no step had reached the target.
        const zevu::ProgramSlot& before = rig.host.loads[rig.host.loads.size() - 2].slot;
        // Starts after Flags and Tempo and skips discrete parameters, because the plain blend has
        // already jumped those to the target.
        int continuous = 2;
        while (rig.algo.use_param(continuous)->is_discrete())
            ++continuous;
        EXPECT_NE(before.get_param(continuous), target.get_param(continuous));
    }
}

TEST(PresetMorph, ANewRecallStartsFromTheSoundReachedSoFar) {
    Rig rig;
    rig.set_fade("10");
    rig.contrast_memory(1);
    rig.manager.use_memories().set_program(2, spread_slot(rig.count(), 555, "Other"));
    fake_now = 0.0;
    rig.press_memory(1);
    const int first = rig.timer(1);
    // Fifty ticks of 0.1 s reach 5 s, the middle of the 10 s morph toward memory 1.
    for (int n = 1; n <= 50; ++n)
        rig.tick(1, 0.1 * n);
    const zevu::ProgramSlot reached = rig.host.loads.back().slot;

    // Recalling another memory stops the running morph and releases its timer before the new morph
    // starts.
    rig.press_memory(2);
    EXPECT_EQ(rig.timer(1), -1);
    EXPECT_FALSE(rig.window_runs(first));
    ASSERT_GE(rig.timer(2), 0);
    // A tick at the very start of the new morph plays its starting point.
    rig.tick(2, fake_now);
    const zevu::ProgramSlot& restart = rig.host.loads.back().slot;
    for (int k = 2; k < rig.count(); ++k)
        EXPECT_EQ(restart.get_param(k), reached.get_param(k)) << "parameter " << k;
    // One morph runs: the first one's timer is gone from the window.
    EXPECT_EQ(rig.panel.window.tick(first, fake_now + 0.1), -1);
}

TEST(PresetMorph, ARefusedTimerLeavesTheMemoryIdle) {
    Rig rig;
    // Because the window refuses timers, the press can start no morph and no program is sent.
    rig.panel.window.close_platform(); // the window now refuses every timer
    rig.press_memory(4);
    EXPECT_EQ(rig.timer(4), -1);
    EXPECT_TRUE(rig.host.loads.empty());
}

TEST(PresetMorph, CloseAndDestructionStopRunningMorphs) {
    Rig rig;
    rig.press_memory(2);
    const int id = rig.timer(2);
    ASSERT_TRUE(rig.window_runs(id));
    // close() stops the morph, removes its timer from the window and leaves the manager
    // uninitialised.
    rig.manager.close();
    EXPECT_FALSE(rig.manager.is_initialised());
    EXPECT_EQ(rig.timer(2), -1);
    EXPECT_FALSE(rig.window_runs(id));
    EXPECT_EQ(rig.panel.window.tick(id, fake_now + 1.0), -1);
    EXPECT_TRUE(rig.host.loads.empty());

    // A manager destroyed mid-morph leaves no timer aimed at its listeners.
    PanelControls panel;
    int orphan = -1;
    {
        zevu::PresetManager manager;
        // Reuses the first rig's editor, which has a plugin and a host, with a separate panel. The
        // null resource gives the default memories.
        manager.init(rig.editor, nullptr, panel.controls, nullptr);
        PanelControls::press(panel.memories[0]);
        orphan = manager.use_memory_listener(0).get_timer_id();
        ASSERT_GE(orphan, 0);
    }
    // Leaving the scope destroyed the manager while its morph was running; the window must have
    // dropped the timer.
    EXPECT_EQ(panel.window.get_timer_periods().count(orphan), 0u);
    EXPECT_EQ(panel.window.tick(orphan, fake_now + 1.0), -1);
}

TEST(PresetManager, StoreIntoMemoryThreeTakesTheProgramsNameAndReturnsToLoad) {
    Rig rig;
    rig.algo.set_program_name("Night Bus");
    // The loaded slot's name is not used; the memory gets the program name set above.
    rig.algo.load_program(spread_slot(rig.count(), 31, "ignored"));
    const zevu::ProgramSlot now = rig.current();
    // Pressing the mode button switches to Store, which puts the button's value at 0.5 or above.
    PanelControls::press(rig.panel.mode);
    ASSERT_GE(rig.panel.mode.get_value(), 0.5);
    rig.press_memory(2);
    EXPECT_EQ(rig.manager.use_memories().use_program(2), now);
    EXPECT_EQ(rig.manager.use_memories().use_program(2).get_name(), "Night Bus");
    // The store itself returns the mode to Load.
    EXPECT_EQ(rig.panel.mode.get_value(), 0.0);
    EXPECT_EQ(rig.timer(2), -1); // storing morphs nowhere
    EXPECT_TRUE(rig.host.loads.empty());
    EXPECT_EQ(rig.manager.use_context().get_current(), 2);
    EXPECT_EQ(rig.panel.name.get_text(), "Night Bus");
    // Back in Load mode, the next press recalls.
    rig.press_memory(2);
    EXPECT_GE(rig.timer(2), 0);
}

TEST(PresetManager, RenamingNamesTheChosenMemoryOrElseTheProgram) {
    Rig rig;
    // Before any memory is chosen, typing a name renames the algorithm's program.
    rig.panel.type(rig.panel.name, "Before Any");
    EXPECT_EQ(rig.algo.get_program_name(), "Before Any");
    rig.press_memory(4);
    // After a recall, the name box renames that memory and leaves the program's name alone.
    rig.panel.type(rig.panel.name, "Renamed");
    EXPECT_EQ(rig.manager.use_memories().use_program(4).get_name(), "Renamed");
    EXPECT_EQ(rig.algo.get_program_name(), "Before Any");
}

TEST(PresetManager, FadeTimeBoxReadsALeadingNumberLimitedToNinetyNine) {
    struct Case {
        const char* typed;
        double seconds;
        const char* shown;
    };
    // A leading number is parsed, clamped to 0..99 and shown as a whole number: "  12.4xyz" keeps
    // 12.4 s but shows "12". Text, negatives, NaN and empty input read as 0, and infinity reads as
    // 99.
    const Case cases[] = {
        {"abc", 0.0, "0"}, {"150", 99.0, "99"},       {"7", 7.0, "7"},     {"-3", 0.0, "0"},
        {"nan", 0.0, "0"}, {"  12.4xyz", 12.4, "12"}, {"inf", 99.0, "99"}, {"", 0.0, "0"},
    };
    Rig rig;
    for (const Case& c : cases) {
        rig.set_fade("5"); // away from every expected value first
        rig.set_fade(c.typed);
        EXPECT_NEAR(rig.manager.get_fade_time(), c.seconds, 1e-9) << '"' << c.typed << '"';
        EXPECT_EQ(rig.panel.fade_time_box.get_text(), c.shown) << '"' << c.typed << '"';
        EXPECT_NEAR(rig.panel.fade_time.get_value(), std::log(c.seconds + 1.0) / std::log(100.0),
                    1e-12);
    }
    // The fader's ends are 0 and 99 s.
    rig.panel.fade_time.set_value_user(1.0, 200);
    EXPECT_NEAR(rig.manager.get_fade_time(), 99.0, 1e-9);
    EXPECT_EQ(rig.panel.fade_time_box.get_text(), "99");
}

TEST(PresetManager, TheMemoryMenuListsNumberedNamesUnderTheModeWithTheCurrentTicked) {
    Rig rig;
    zevu::PresetSelectorListener& selector = rig.manager.use_selector_listener();
    // Checks that the window shows the selector's own menu, then returns that menu's entries, or
    // an empty list when no menu is open.
    auto entries = [&]() {
        diviva::MenuList* menu = rig.panel.window.get_menu();
        EXPECT_EQ(menu, &selector.use_menu());
        return menu != nullptr ? menu->get_children() : std::vector<diviva::MenuNodeInterface*>{};
    };
    PanelControls::press(rig.panel.menu);
    std::vector<diviva::MenuNodeInterface*> nodes = entries();
    ASSERT_EQ(nodes.size(), 9u);
    ASSERT_NE(dynamic_cast<diviva::MenuDelimiter*>(nodes[0]), nullptr);
    EXPECT_EQ(nodes[0]->get_label(), "Load preset");
    const char* expected[] = {" 1 - Clean Quarter",  " 2 - Dotted Dub",  " 3 - Ping-Pong 8th",
                              " 4 - Bright Triplet", " 5 - Wobble Tape", " 6 - Grit Fold",
                              " 7 - Wide Taps",      " 8 - Ambient Wash"};
    for (int i = 0; i < 8; ++i) {
        // Entries start at node 1, after the delimiter that names the mode.
        auto* item = dynamic_cast<diviva::MenuItem*>(nodes[static_cast<std::size_t>(i) + 1]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->get_label(), expected[i]);
        EXPECT_FALSE(item->has_check_mark()) << i; // nothing chosen yet
    }

    // Choosing entry 5 recalls memory 5 as its button would.
    auto* fifth = dynamic_cast<diviva::MenuItem*>(nodes[5]);
    // nodes[5] is the fifth entry, memory index 4, because node 0 is the delimiter.
    fifth->get_listener()->on_menu_item(*fifth);
    EXPECT_EQ(rig.manager.use_context().get_current(), 4);
    EXPECT_GE(rig.timer(4), 0);
    EXPECT_EQ(rig.panel.name.get_text(), "Wobble Tape");

    // In Store mode the reopened menu has a new header, and memory 4, now current, carries the
    // only check mark.
    PanelControls::press(rig.panel.mode);
    PanelControls::press(rig.panel.menu);
    nodes = entries();
    ASSERT_EQ(nodes.size(), 9u);
    EXPECT_EQ(nodes[0]->get_label(), "Store preset");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dynamic_cast<diviva::MenuItem*>(nodes[static_cast<std::size_t>(i) + 1])
                      ->has_check_mark(),
                  i == 4)
            << i;
    // In Store mode an entry stores.
    rig.algo.set_program_name("Stored From Menu");
    auto* first = dynamic_cast<diviva::MenuItem*>(nodes[1]);
    // In Store mode the first entry stores into memory 0, and the mode returns to Load just as it
    // does after a button press.
    first->get_listener()->on_menu_item(*first);
    EXPECT_EQ(rig.manager.use_memories().use_program(0).get_name(), "Stored From Menu");
    EXPECT_EQ(rig.panel.mode.get_value(), 0.0);
}

TEST(PresetManager, LoadingABankIntoTheMemories) {
    struct Case {
        const char* what;
        int programs, values;
        int dialog_answer;
        int code; // 0: loaded; 1: nothing happens
    };
    // n is the algorithm's parameter count; the cases vary the bank's program count and program
    // length against eight memories of n values.
    const int n = Algo().get_nbr_params();
    const Case cases[] = {
        {"the host's 34 programs", 34, n, sys::FileSelector::Chosen, zevu::BankProgramCountDiffers},
        {"shorter programs", 8, n - 1, sys::FileSelector::Chosen, zevu::BankParamCountDiffers},
        {"eight memories", 8, n, sys::FileSelector::Chosen, 0},
        {"a cancelled dialog", 8, n, sys::FileSelector::Cancelled, 1},
        {"a failed dialog", 8, n, sys::FileSelector::Failed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchDir dir;
        Rig rig;
        Shell shell;
        shell.path = dir.file("bank.pbk");
        shell.dialog_answer = c.dialog_answer;
        const zevu::BankManager file = bank_of(c.programs, c.values);
        // Each case first writes its bank into a fresh scratch directory, so the file exists
        // whatever the dialog answers.
        ASSERT_EQ(zevu::save_bank_file(shell.path, file), 0);
        const zevu::BankManager before = rig.manager.use_memories();

        PanelControls::press(rig.panel.load_bank);
        ASSERT_EQ(shell.titles.size(), 1u);
        EXPECT_EQ(shell.titles[0], "Load preset bank");
        EXPECT_FALSE(shell.saves[0]);
        // The dialog offers a single file type, with the pattern *.pbk.
        const auto& types = rig.manager.use_file_selector().get_types();
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].first, "Veltrax plug-in preset bank (*.pbk)");
        EXPECT_EQ(types[0].second, "*.pbk");
        // A negative code expects an error box that quotes the path and the code, with the
        // memories unchanged. A code of 0 expects the file's programs in the memories. Any other
        // value expects no box and no change.
        if (c.code < 0) {
            ASSERT_EQ(shell.messages.size(), 1u);
            EXPECT_EQ(shell.messages[0].caption, "Error");
            EXPECT_EQ(shell.messages[0].text,
                      "Can't load bank file\n" + shell.path + "\n\nCode " + std::to_string(c.code));
            EXPECT_TRUE(rig.manager.use_memories() == before);
        } else if (c.code == 0) {
            EXPECT_TRUE(shell.messages.empty());
            EXPECT_TRUE(rig.manager.use_memories() == file);
        } else {
            EXPECT_TRUE(shell.messages.empty());
            EXPECT_TRUE(rig.manager.use_memories() == before);
        }
        // Loading a bank never starts a morph.
        EXPECT_TRUE(rig.host.loads.empty());
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(rig.timer(i), -1);
    }
}

TEST(PresetManager, SavingTheMemoriesAsksBeforeReplacingAFile) {
    struct Case {
        const char* what;
        bool exists;
        int box_answer; // to the Conflict question
        bool written;
    };
    // A box answer of 0 lets the save overwrite the file; an answer of 1 or -1 leaves the old
    // file, which still reads "old".
    const Case cases[] = {
        {"a new file", false, 0, true},
        {"an existing file, overwrite", true, 0, true},
        {"an existing file, keep it", true, 1, false},
        {"an existing file, no box", true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchDir dir;
        Rig rig;
        Shell shell;
        shell.path = dir.file("mine.pbk");
        shell.box_answer = c.box_answer;
        // A file holding plain text stands in for an existing bank.
        if (c.exists) std::ofstream(shell.path) << "old";
        PanelControls::press(rig.panel.save_bank);
        ASSERT_EQ(shell.titles.size(), 1u);
        EXPECT_EQ(shell.titles[0], "Save preset bank");
        EXPECT_TRUE(shell.saves[0]);
        if (c.exists) {
            ASSERT_EQ(shell.messages.size(), 1u);
            EXPECT_EQ(shell.messages[0].caption, "Conflict");
            EXPECT_EQ(shell.messages[0].text, shell.path + "\nalready exists. Overwrite ?");
            EXPECT_EQ(shell.messages[0].buttons, sys::SimpleMessageBox::YesNo);
        } else {
            EXPECT_TRUE(shell.messages.empty());
        }
        zevu::BankManager back;
        // Reading the file back shows whether the save actually happened.
        const int loaded = zevu::load_bank_file(shell.path, back, false);
        if (c.written) {
            EXPECT_EQ(loaded, 0);
            EXPECT_TRUE(back == rig.manager.use_memories());
        } else {
            std::ifstream in(shell.path);
            std::string text;
            in >> text;
            EXPECT_EQ(text, "old");
        }
    }
}

TEST(PresetManager, AFailedSaveIsReportedWithItsPathAndCode) {
    testing_support::ScratchDir dir;
    Rig rig;
    Shell shell;
    // The folder does not exist, so opening the file fails and the box reports BankCannotOpen.
    shell.path = dir.file("missing-folder/bank.pbk");
    PanelControls::press(rig.panel.save_bank);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].caption, "Error");
    EXPECT_EQ(shell.messages[0].text, "Can't save bank file\n" + shell.path + "\n\nCode " +
                                          std::to_string(zevu::BankCannotOpen));

    // A cancelled save dialog ends silently.
    shell.messages.clear();
    shell.dialog_answer = sys::FileSelector::Cancelled;
    PanelControls::press(rig.panel.save_bank);
    EXPECT_TRUE(shell.messages.empty());
}

TEST(PresetManager, TheBankDirectoryKeepsTheLastFileName) {
    Rig rig;
    // The manager appends the platform's separator to the directory.
    const std::string sep(1, sys::path_separator());
    rig.manager.set_bank_directory("/home/u/settings");
    EXPECT_EQ(rig.manager.use_file_selector().get_path(), "/home/u/settings" + sep);
    // A backslash path: after the directory changes, only the file name survives.
    rig.manager.use_file_selector().set_path("C:\\Banks\\live set.pbk");
    rig.manager.set_bank_directory("/data");
    EXPECT_EQ(rig.manager.use_file_selector().get_path(), "/data" + sep + "live set.pbk");
}

TEST(PresetInterpolators, ThePlainBlendJumpsDiscreteParametersAndCarriesTheTargetsExtra) {
    Algo algo;
    algo.init();
    zevu::ProgStLdDefault plain;
    ProgInterpolator editor;
    plain.set_links(nullptr, nullptr, &algo);
    editor.set_links(nullptr, nullptr, &algo);
    const int n = algo.get_nbr_params();
    // from is five values shorter than n; for the indices it lacks, every blend takes the target's
    // value.
    zevu::ProgramSlot from = spread_slot(n - 5, 3, "from"); // an older, shorter program
    zevu::ProgramSlot to = spread_slot(n, 4, "to");
    to.resize_extra(3);
    to.use_extra()[0] = 9;
    to.use_extra()[2] = 7;
    for (zevu::ProgStLdInterface* blend : {static_cast<zevu::ProgStLdInterface*>(&plain),
                                           static_cast<zevu::ProgStLdInterface*>(&editor)}) {
        const bool is_plain = blend == &plain;
        SCOPED_TRACE(is_plain ? "plain" : "editor");
        zevu::ProgramSlot out;
        blend->interpolate(out, from, to, 0.25);
        ASSERT_EQ(out.get_nbr_params(), n);
        // The target's three extra values are carried into the result.
        ASSERT_EQ(out.get_extra_size(), 3);
        EXPECT_EQ(out.use_extra()[0], 9);
        EXPECT_EQ(out.use_extra()[2], 7);
        int discrete = 0;
        for (int k = 0; k < n; ++k) {
            // min(k, n - 6) only keeps the read in range; its value is not used when k >= n - 5.
            const float a = from.get_param(std::min(k, n - 6)), b = to.get_param(k);
            // A linear blend at 0.25: a = 0.2 and b = 0.6 give 0.3.
            float want = k >= n - 5 ? b : static_cast<float>(a + (b - a) * 0.25);
            // The plain blend jumps discrete parameters straight to the target.
            if (is_plain && algo.use_param(k)->is_discrete()) want = b, ++discrete;
            if (!is_plain && k == Flags) want = b;
            // The editor blend takes Tempo from the algorithm's live value, and it jumps Flags to
            // the target.
            if (!is_plain && k == Tempo) want = algo.use_param(Tempo)->get_normalized();
            EXPECT_NEAR(out.get_param(k), want, 1e-6) << k;
        }
        if (is_plain) {
            EXPECT_GT(discrete, 0);
        }
    }
}
