// A host that knows the plug-in only through its C interface: it loads Moxidel.dll, opens the
// editor in a frame window of its own, drags a knob with real mouse input (SendInput) and checks
// what the plug-in told it. Runs under Wine in a virtual display.
#include "gui/win32/screen_win32.h"
#include "support/edit_gestures.h"
#include "vst2/vst2_abi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace wine_test;

namespace {

const char* plugin_path = "Moxidel.dll";

struct HostCall {
    int opcode;
    int index;
    float value;
};
std::vector<HostCall> calls;

std::intptr_t VST2_CALL host_cb(vst2::AEffect*, std::int32_t op, std::int32_t index, std::intptr_t,
                                void*, float opt) {
    switch (op) {
    case vst2::audioMasterVersion: return 2400;
    case vst2::audioMasterAutomate:
    case vst2::audioMasterBeginEdit:
    case vst2::audioMasterEndEdit: calls.push_back({op, index, opt}); return 1;
    default: return 0;
    }
}

std::string exe_folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Window points of the controls, from where the editor places them.
struct Spot {
    int x, y;
};

// Chooses one entry of the popup menu the plug-in shows, by keyboard inside the menu's modal
// loop: the entry is found by its text through the popup window, then reached with Down keys
// (which pass over separators only) and taken with Return.
struct MenuChoice {
    std::string entry; // the entry's text, or its beginning
    std::string chosen;
    std::string seen; // every entry's text, for a failure's message
    std::vector<WORD> keys;
    std::size_t next = 0;
    bool found = false;
    int looks = 0;
};
MenuChoice menu_choice;

void CALLBACK choose_menu_entry(HWND, UINT, UINT_PTR id, DWORD) {
    if (!menu_choice.found) {
        HWND popup = FindWindowA("#32768", nullptr);
        if (popup == nullptr) return;
        auto menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        if (menu == nullptr) return;
        int steps = 0;
        menu_choice.seen.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
            if ((info.fType & MFT_SEPARATOR) != 0) continue;
            ++steps;
            char text[256] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            menu_choice.seen += std::string("[") + text + "]";
            if (std::string(text).rfind(menu_choice.entry, 0) == 0) {
                menu_choice.chosen = text;
                menu_choice.keys.assign(static_cast<std::size_t>(steps), VK_DOWN);
                menu_choice.keys.push_back(VK_RETURN);
                menu_choice.found = true;
                break;
            }
        }
        // A popup still being filled gets a few more looks before it is given up.
        if (!menu_choice.found && ++menu_choice.looks >= 10) {
            key(VK_ESCAPE, true);
            key(VK_ESCAPE, false);
            KillTimer(nullptr, id);
        }
        return;
    }
    if (menu_choice.next >= menu_choice.keys.size()) {
        KillTimer(nullptr, id);
        return;
    }
    const WORD vk = menu_choice.keys[menu_choice.next++];
    key(vk, true);
    key(vk, false);
}

struct EditorHost : ::testing::Test {
    HMODULE library = nullptr;
    vst2::AEffect* effect = nullptr;
    HWND frame = nullptr;

    void SetUp() override {
        calls.clear();
        library = LoadLibraryA(plugin_path);
        ASSERT_NE(library, nullptr) << plugin_path;
        auto entry = reinterpret_cast<vst2::AEffect*(VST2_CALL*)(vst2::HostCallback)>(
            reinterpret_cast<void*>(GetProcAddress(library, "VSTPluginMain")));
        ASSERT_NE(entry, nullptr);
        effect = entry(host_cb);
        ASSERT_NE(effect, nullptr);
        dispatch(vst2::effOpen);
        dispatch(vst2::effSetSampleRate, nullptr, 44100.0f);
        dispatch(vst2::effMainsChanged, nullptr, 0.0f, 1);
    }
    void TearDown() override {
        if (effect != nullptr) {
            dispatch(vst2::effEditClose);
            dispatch(vst2::effMainsChanged, nullptr, 0.0f, 0);
            dispatch(vst2::effClose);
        }
        if (frame != nullptr) DestroyWindow(frame);
        pump(50);
        if (library != nullptr) FreeLibrary(library);
    }
    std::intptr_t dispatch(std::int32_t op, void* ptr = nullptr, float opt = 0.0f,
                           std::intptr_t value = 0) {
        return effect->dispatcher(effect, op, 0, value, ptr, opt);
    }
    // Pumps messages and gives the editor its idle calls, as hosts do.
    void run(int ms) {
        const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
        while (static_cast<int>(end - GetTickCount()) > 0) {
            pump(10);
            dispatch(vst2::effEditIdle);
        }
    }
    POINT screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(frame, &p);
        return p;
    }
    // The editor in the frame: its size asked before the first open, as hosts do.
    void open_editor() {
        vst2::ERect* rect = nullptr;
        ASSERT_EQ(dispatch(vst2::effEditGetRect, &rect), 1);
        ASSERT_NE(rect, nullptr);
        ASSERT_EQ(rect->right - rect->left, 500);
        ASSERT_EQ(rect->bottom - rect->top, 422);
        if (frame == nullptr) frame = create_frame(500, 422, "Moxidel editor host");
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(dispatch(vst2::effEditOpen, frame), 1);
        run(300);
    }
    int child_windows() const {
        int n = 0;
        for (HWND c = GetWindow(frame, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            ++n;
        return n;
    }
    // A left click on a window point of the editor; then `ms` of messages and idle calls.
    void click_at(Spot s, int ms = 200) {
        move_to(screen(s.x, s.y));
        run(40);
        button(MOUSEEVENTF_LEFTDOWN);
        run(40);
        button(MOUSEEVENTF_LEFTUP);
        run(ms);
    }
    // Clicks a button that opens a popup menu and chooses the entry that begins with `entry`
    // by keyboard; then `ms` of messages and idle calls.
    void choose_in_menu(Spot menu_button, const std::string& entry, int ms) {
        menu_choice = {entry, {}, {}, {}, 0, false, 0};
        const UINT_PTR feeder = ::SetTimer(nullptr, 0, 80, &choose_menu_entry);
        ASSERT_NE(feeder, 0u);
        click_at(menu_button, ms);
        KillTimer(nullptr, feeder);
    }
    // Presses on a point, moves up 3 pixels at a time for `ms`, releases.
    void drag_up(POINT start, int ms) {
        move_to(start);
        run(40);
        button(MOUSEEVENTF_LEFTDOWN);
        run(30);
        const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
        while (static_cast<int>(end - GetTickCount()) > 0) {
            POINT at = cursor();
            at.y -= 3;
            move_to(at);
            run(25);
        }
        button(MOUSEEVENTF_LEFTUP);
        run(400);
    }
};

constexpr int line1_feedback = 64;
constexpr int line1_feedback_x = 89, line1_feedback_y = 120 + 88;

} // namespace

TEST_F(EditorHost, HasAnEditorWhoseSizeIsKnownBeforeOpening) {
    EXPECT_NE(effect->flags & vst2::effFlagsHasEditor, 0);
    vst2::ERect* rect = nullptr;
    ASSERT_EQ(dispatch(vst2::effEditGetRect, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 500);
}

TEST_F(EditorHost, ADragWithTheRealMouseAutomatesTheParameterBetweenBeginAndEndEdit) {
    open_editor();
    EXPECT_EQ(child_windows(), 1);
    const float before = effect->getParameter(effect, line1_feedback);
    const Capture knob_before =
        capture_screen({screen(line1_feedback_x - 14, line1_feedback_y - 14).x,
                        screen(line1_feedback_x - 14, line1_feedback_y - 14).y,
                        screen(line1_feedback_x + 14, line1_feedback_y + 14).x,
                        screen(line1_feedback_x + 14, line1_feedback_y + 14).y});
    drag_up(screen(line1_feedback_x, line1_feedback_y), 600);
    const float after = effect->getParameter(effect, line1_feedback);
    EXPECT_GT(after, before + 0.05f);

    ASSERT_GE(calls.size(), 3u);
    std::string sequence;
    for (const HostCall& c : calls)
        sequence += std::to_string(c.opcode) + ":" + std::to_string(c.index) + " ";
    EXPECT_EQ(calls.front().opcode, vst2::audioMasterBeginEdit) << sequence;
    EXPECT_EQ(calls.front().index, line1_feedback);
    // A release glide may still report after the end; the drag reports inside it.
    const edit_gestures::Count n = edit_gestures::count(calls, line1_feedback);
    EXPECT_FALSE(n.other_index) << sequence;
    EXPECT_EQ(n.begins, 1);
    EXPECT_EQ(n.ends, 1);
    EXPECT_GT(n.automates_inside, 0);
    EXPECT_FLOAT_EQ(calls.back().opcode == vst2::audioMasterAutomate ? calls.back().value : after,
                    after);

    const Capture knob_after =
        capture_screen({screen(line1_feedback_x - 14, line1_feedback_y - 14).x,
                        screen(line1_feedback_x - 14, line1_feedback_y - 14).y,
                        screen(line1_feedback_x + 14, line1_feedback_y + 14).x,
                        screen(line1_feedback_x + 14, line1_feedback_y + 14).y});
    EXPECT_NE(knob_before.pixels, knob_after.pixels) << "the knob is drawn turned";
    RECT client{};
    GetClientRect(frame, &client);
    const POINT tl = screen(0, 0);
    const Capture shot = capture_screen({tl.x, tl.y, tl.x + 500, tl.y + 422});
    const std::string path = exe_folder() + "editor-after-drag.png";
    EXPECT_TRUE(write_png(shot, path)) << path;
    std::printf("screen capture of the editor after the drag: %s\n", path.c_str());
}

TEST_F(EditorHost, HostAutomationIsDrawnAndAClosedEditorReopens) {
    open_editor();
    const POINT tl = screen(line1_feedback_x - 14, line1_feedback_y - 14);
    const RECT knob{tl.x, tl.y, tl.x + 28, tl.y + 28};
    const Capture before = capture_screen(knob);
    effect->setParameter(effect, line1_feedback,
                         effect->getParameter(effect, line1_feedback) > 0.5f ? 0.0f : 1.0f);
    run(300);
    EXPECT_NE(capture_screen(knob).pixels, before.pixels);
    EXPECT_TRUE(calls.empty()) << "the host's own change is not sent back";

    for (int round = 0; round < 3; ++round) {
        dispatch(vst2::effEditClose);
        run(50);
        EXPECT_EQ(child_windows(), 0);
        open_editor();
        EXPECT_EQ(child_windows(), 1);
    }
    // A second open without a close leaves one editor window.
    ASSERT_EQ(dispatch(vst2::effEditOpen, frame), 1);
    run(100);
    EXPECT_EQ(child_windows(), 1);
}

namespace {

constexpr Spot line1_filter_highpass{196 + 27 + 6, 120 + 69 + 6};
constexpr Spot beat_unit_switch{120 + 42 + 8, 40 + 8};
constexpr Spot tempo_up_arrow{120 + 10 + 9 + 4, 14 + 1 + 4};
constexpr Spot display_value_box{37 + 33 + 20, 242 + 29 + 4};
constexpr Spot line1_pan_knob{89, 120 + 37};
constexpr Spot line1_level_knob{35, 120 + 37};
constexpr Spot waveform_cell_1{165 + 142 + 18 + 6, 242 + 12 + 6};
constexpr int flags = 0, tempo = 1, line1_level = 55, line1_pan_waveform = 59;
constexpr int line1_filter_type = 68, line2_level = 88;

std::string param_display(vst2::AEffect* effect, int index) {
    char text[64] = {};
    effect->dispatcher(effect, vst2::effGetParamDisplay, index, 0, text, 0.0f);
    return text;
}

bool automated(int index) {
    for (const HostCall& c : calls)
        if (c.opcode == vst2::audioMasterAutomate && c.index == index) return true;
    return false;
}

} // namespace

TEST_F(EditorHost, EveryKindOfControlReachesItsParameter) {
    open_editor();

    // A switch cell.
    click_at(line1_filter_highpass);
    EXPECT_NEAR(effect->getParameter(effect, line1_filter_type), 1.0f / 3.0f, 1e-6f);
    EXPECT_TRUE(automated(line1_filter_type));

    // A flip-flop: the beat unit bit of the flags.
    const std::string flags_before = param_display(effect, flags);
    click_at(beat_unit_switch);
    EXPECT_NE(param_display(effect, flags), flags_before);
    EXPECT_TRUE(automated(flags));

    // The tempo spin's up arrow.
    const float tempo_before = effect->getParameter(effect, tempo);
    click_at(tempo_up_arrow);
    EXPECT_GT(effect->getParameter(effect, tempo), tempo_before);
    EXPECT_TRUE(automated(tempo));

    // A value typed into the display after focusing a knob.
    click_at({line1_feedback_x, line1_feedback_y});
    click_at(display_value_box);
    run(200);
    press(VK_END);
    for (int i = 0; i < 8; ++i)
        press(VK_BACK);
    type("70");
    press(VK_RETURN);
    run(300);
    EXPECT_EQ(param_display(effect, line1_feedback).rfind("70", 0), 0u)
        << param_display(effect, line1_feedback);

    // The focused knob's oscillator waveform, in the display.
    click_at(line1_pan_knob);
    click_at(waveform_cell_1);
    EXPECT_NEAR(effect->getParameter(effect, line1_pan_waveform), 1.0f / 9.0f, 1e-6f);

    // A right-drag moves the other line's level with the first's.
    calls.clear();
    move_to(screen(line1_level_knob.x, line1_level_knob.y));
    run(40);
    button(MOUSEEVENTF_RIGHTDOWN);
    run(30);
    for (int i = 0; i < 20; ++i) {
        POINT at = cursor();
        at.y -= 3;
        move_to(at);
        run(25);
    }
    button(MOUSEEVENTF_RIGHTUP);
    run(400);
    EXPECT_TRUE(automated(line1_level));
    EXPECT_TRUE(automated(line2_level));
    EXPECT_FLOAT_EQ(effect->getParameter(effect, line2_level),
                    effect->getParameter(effect, line1_level));

    const POINT tl = screen(0, 0);
    const std::string path = exe_folder() + "editor-every-control.png";
    EXPECT_TRUE(write_png(capture_screen({tl.x, tl.y, tl.x + 500, tl.y + 422}), path)) << path;
    std::printf("screen capture of the editor after every kind of control: %s\n", path.c_str());
}

namespace {

std::string mouse_setting() {
    char value[16] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Veltrax", "MouseCompatibility", RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS)
        return "absent";
    return value;
}

constexpr Spot setup_button{77 + 17, 36 + 7};

} // namespace

TEST_F(EditorHost, TheSetupMenuOpensAtTheButtonAndTakesAKeyboardChoice) {
    open_editor();
    const std::string before = mouse_setting();
    choose_in_menu(setup_button, "Enhanced mouse mode", 1500);
    ASSERT_TRUE(menu_choice.found) << "the menu showed its entry";
    EXPECT_EQ(menu_choice.next, menu_choice.keys.size());
    const std::string after = mouse_setting();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after == "0" || after == "1") << after;
    // Back as it was, for the next run in this Wine prefix.
    choose_in_menu(setup_button, "Enhanced mouse mode", 1500);
    EXPECT_NE(mouse_setting(), after);
}

TEST_F(EditorHost, AMemoryChosenInThePresetMenuMorphsThePlugInToIt) {
    open_editor();
    constexpr Spot memory_menu_button{266 + 91 + 17, 15 + 7};
    // The factory fade is one second, in steps of a tenth.
    choose_in_menu(memory_menu_button, " 3 - ", 2500);
    ASSERT_TRUE(menu_choice.found) << "the menu showed the memory: " << menu_choice.seen;
    const std::string name = menu_choice.chosen.substr(5);
    char program_name[64] = {};
    dispatch(vst2::effGetProgramName, program_name);
    EXPECT_EQ(program_name, name);
    // Each step reached the host as automation of the whole sound.
    int steps_of_level = 0;
    for (const HostCall& c : calls)
        steps_of_level += c.opcode == vst2::audioMasterAutomate && c.index == line1_level;
    EXPECT_GE(steps_of_level, 5);
    const POINT tl = screen(0, 0);
    const std::string path = exe_folder() + "editor-after-recall.png";
    EXPECT_TRUE(write_png(capture_screen({tl.x, tl.y, tl.x + 500, tl.y + 422}), path)) << path;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) plugin_path = argv[1];
    return RUN_ALL_TESTS();
}
