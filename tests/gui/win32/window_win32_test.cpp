// The toolkit's Win32 window in a real frame window, driven by real input (SendInput) and read
// back from the screen. Run under Wine in a virtual display by run.sh, or on Windows.
#include "demo_editor.h"
#include "screen_win32.h"

#include "gui/menu_text.h"
#include "gui/offscreen_window.h"
#include "gui/win32/menu_win32.h"
#include "gui/win32/rendering_buffer_win32.h"
#include "gui/win32/text_line_editor_win32.h"
#include "gui/win32/timer_table_win32.h"
#include "gui/win32/window_win32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

using namespace diviva;
using namespace wine_test;

namespace {

// Folder of the running executable, including the trailing separator; the twin libraries and the
// capture PNG go there. With no separator, npos + 1 wraps to 0 and the result is empty.
std::string exe_folder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Receives timer ticks and finished text input, noting what came.
struct Probe : MessageHandlerInterface {
    // Every message is accepted with 0. Only Notify times and finished text, with its outcome, are
    // noted.
    int handle_message(MessageInterface& m) override {
        if (auto* n = dynamic_cast<Notify*>(&m)) times.push_back(n->time);
        if (auto* t = dynamic_cast<TextInputFinished*>(&m))
            texts.push_back(t->text + (t->accepted ? " ok" : " cancel"));
        return 0;
    }
    std::vector<double> times;
    std::vector<std::string> texts;
};

// Each test gets a fresh 560 x 240 frame, a new DemoEditor, and a window of the content size
// opened as the frame's child. The frame is larger than 500 x 178, which leaves room for a larger
// window. TearDown closes the window before destroying the editor it points into, and destroys the
// frame last.
class WineWindow : public ::testing::Test {
protected:
    void SetUp() override {
        frame = create_frame(560, 240, "Moxidel window test");
        ASSERT_NE(frame, nullptr);
        editor = std::make_unique<DemoEditor>();
        window = std::make_unique<WindowWin32>(DemoEditor::ContentSize);
        editor->attach(*window);
        ASSERT_EQ(window->open(frame), 0);
        // Gives the window time to paint before any capture or input.
        pump(150);
    }
    void TearDown() override {
        if (window) window->close();
        window.reset();
        editor.reset();
        DestroyWindow(frame);
        pump(30);
    }
    // Client coordinates of the editor window to screen coordinates, for SendInput and cursor
    // checks.
    POINT screen(Point p) const {
        POINT s{p.x, p.y};
        ClientToScreen(window->get_hwnd(), &s);
        return s;
    }
    RECT window_rect() const {
        RECT r{};
        GetWindowRect(window->get_hwnd(), &r);
        return r;
    }
    // Integer centre; for ProbeBox (420,130)-(480,170) it is (450,150).
    static Point centre(const Box& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

    HWND frame = nullptr;
    std::unique_ptr<DemoEditor> editor;
    std::unique_ptr<WindowWin32> window;
};

} // namespace

TEST_F(WineWindow, OpensAsAChildOfTheHostWindowWithItsClassAndTitle) {
    HWND hwnd = window->get_hwnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetParent(hwnd), frame);
    char name[128] = {};
    GetClassNameA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, WindowWin32::get_class_name());
    EXPECT_EQ(std::string(name).rfind("VeltraxAudioPlugin", 0), 0u);
    GetWindowTextA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "Veltrax Audio Plug-in");
    // Only the high word of the style is compared; 0x50000000 is WS_CHILD | WS_VISIBLE.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 0xFFFF0000u, 0x50000000u);
    const RECT r = window_rect();
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 178);
    EXPECT_EQ(WindowWin32::get_open_count(), 1);
    EXPECT_EQ(window->open(frame), 0) << "opening an open window changes nothing";
    EXPECT_EQ(WindowWin32::get_open_count(), 1);
}

TEST_F(WineWindow, PaintsInFourTileColumnsAndShowsTheTreesPixels) {
    editor->background.tiles.clear();
    // The copy count is read before the forced repaint, so only that paint's copies are counted,
    // one per tile.
    const int copies = window->use_buffer().get_copy_count();
    InvalidateRect(window->get_hwnd(), nullptr, FALSE);
    UpdateWindow(window->get_hwnd());
    // 128 x 128 tiles over 500 x 178: columns end at 128, 256, 384 and 500, and rows end at 128
    // and 178. They are listed row by row, eight in all.
    const std::vector<Box> expected = {
        {0, 0, 128, 128},   {128, 0, 256, 128},   {256, 0, 384, 128},   {384, 0, 500, 128},
        {0, 128, 128, 178}, {128, 128, 256, 178}, {256, 128, 384, 178}, {384, 128, 500, 178},
    };
    EXPECT_EQ(editor->background.tiles, expected);
    EXPECT_EQ(window->use_buffer().get_copy_count() - copies, 8);
    pump(50);

    // The same editor drawn in memory is what the screen shows.
    DemoEditor twin;
    // A second editor is needed because the first is attached to the on-screen window. Both load
    // the same pictures.
    OffscreenWindow memory(DemoEditor::ContentSize);
    twin.attach(memory);
    ASSERT_EQ(memory.open(nullptr), 0);
    memory.redraw({0, 0, 500, 178});
    const Capture shot = capture_screen(window_rect());
    ASSERT_EQ(shot.width, 500);
    ASSERT_EQ(shot.height, 178);
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < 178; ++y)
        for (int x = 0; x < 500; ++x)
            if (shot.at(x, y) != (memory.get_image().at(x, y) & 0xFFFFFF) && wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
    EXPECT_EQ(wrong, 0) << "first at " << first_x << "," << first_y;
    // The probe's colour shows the control layer is drawn over the background.
    EXPECT_EQ(shot.at(DemoEditor::ProbeBox.left + 5, DemoEditor::ProbeBox.top + 5), 0x3060A0u);
    memory.close();
}

TEST_F(WineWindow, TheStripsOutsideTheContentShowThePlainFace) {
    window->close();
    // Reopened 40 by 22 pixels larger than the content. The probe stays where it was, and the
    // extra strips must show the system face colour.
    window->set_window_size({540, 200});
    ASSERT_EQ(window->open(frame), 0);
    pump(100);
    const RECT r = window_rect();
    ASSERT_EQ(r.right - r.left, 540);
    const Capture shot = capture_screen(r);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // COLORREF holds 0x00BBGGRR, so it is reassembled as 0x00RRGGBB to match the capture.
    const std::uint32_t plain = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    // Points just past the content: the right strip, the bottom strip, the corner, and the first
    // column past 500 and first row past 178.
    for (const auto& [x, y] : {std::pair{520, 10}, {10, 190}, {530, 190}, {500, 177}, {0, 178}})
        EXPECT_EQ(shot.at(x, y), plain) << x << "," << y;
    EXPECT_EQ(shot.at(DemoEditor::ProbeBox.left + 5, DemoEditor::ProbeBox.top + 5), 0x3060A0u);
}

TEST_F(WineWindow, ClicksCarryButtonsModifiersAndDoubleClicks) {
    const POINT p = screen(centre(DemoEditor::ProbeBox));
    click(p);
    click(p); // within the double-click time: the second press is a double click
    pump(50);
    click(p, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    // Control and shift are held down across the middle click and released after it.
    key(VK_CONTROL, true);
    key(VK_SHIFT, true);
    pump(30);
    click(p, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    key(VK_SHIFT, false);
    key(VK_CONTROL, false);
    pump(30);
    using C = ClickProbe::Click;
    // Each press gives an entry and each release an entry with buttons 0. Left is 1, right 2,
    // middle 4, and control with shift gives modifiers 3. Only the second left press is flagged as
    // a double click.
    const std::vector<C> expected = {{1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 0, 0},
                                     {2, 0, 0}, {0, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const auto& got = editor->probe.clicks;
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(got[i].modifiers, expected[i].modifiers) << i;
        EXPECT_EQ(got[i].double_click, expected[i].double_click) << i;
    }
}

namespace {

// Presses on the knob, moves the mouse up 3 pixels at a time for `ms`, and releases. Returns
// where the cursor was just before the release.
POINT drag_knob(POINT start, int ms, bool* hidden_during) {
    move_to(start);
    pump(40);
    button(MOUSEEVENTF_LEFTDOWN);
    pump(20);
    *hidden_during = !cursor_showing();
    // The drag is timed by the wall clock. Each step moves up 3 pixels from wherever the cursor is
    // now, not from start.
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        POINT at = cursor();
        at.y -= 3;
        move_to(at);
        pump(25);
        *hidden_during = *hidden_during && !cursor_showing();
    }
    // Taken before the release, so the caller can compare it with where the cursor ends up.
    const POINT before = cursor();
    button(MOUSEEVENTF_LEFTUP);
    pump(60);
    return before;
}

} // namespace

TEST_F(WineWindow, AKnobDragOfASecondTurnsItAndPutsTheCursorBack) {
    const POINT start = screen(DemoEditor::KnobCentre);
    const double before = editor->knob.get_value();
    bool hidden = false;
    const POINT released = drag_knob(start, 1000, &hidden);
    EXPECT_TRUE(hidden) << "the cursor hides while the knob is dragged";
    EXPECT_TRUE(cursor_showing());
    EXPECT_FALSE(window->is_cursor_hidden());
    const POINT now = cursor();
    // After the one-second drag the cursor returns to where the press began, not where it was
    // released.
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.y, start.y) << "released at y " << released.y;
    pump(400); // the glide settles
    EXPECT_GT(editor->knob.get_value(), before + 0.05);
    EXPECT_FALSE(editor->knob_log.changes.empty());
    // No handler keeps the mouse capture after the release.
    EXPECT_EQ(window->get_capture_handler(), nullptr);

    InvalidateRect(window->get_hwnd(), nullptr, FALSE);
    UpdateWindow(window->get_hwnd());
    pump(50);
    const Capture shot = capture_screen(window_rect());
    // Written next to the executable so the result can be inspected by hand.
    const std::string path = exe_folder() + "window-after-drag.png";
    EXPECT_TRUE(write_png(shot, path)) << path;
    std::printf("screen capture after the drag: %s\n", path.c_str());
}

TEST_F(WineWindow, AShortKnobDragLeavesTheCursorWhereTheUserPutIt) {
    const POINT start = screen(DemoEditor::KnobCentre);
    bool hidden = false;
    const POINT released = drag_knob(start, 100, &hidden);
    EXPECT_TRUE(hidden);
    const POINT now = cursor();
    // After only 100 ms the cursor stays where the release happened.
    EXPECT_EQ(now.x, released.x);
    EXPECT_EQ(now.y, released.y);
    EXPECT_LT(now.y, start.y - 2) << "the mouse did move";
    EXPECT_TRUE(cursor_showing());
    pump(300);
}

TEST_F(WineWindow, ACaptureIsReleasedOnlyByTheThreadThatTookIt) {
    move_to(screen(DemoEditor::KnobCentre));
    pump(40);
    button(MOUSEEVENTF_LEFTDOWN);
    pump(40);
    ASSERT_EQ(window->get_capture_handler(), &editor->knob);
    int result = 0;
    // A release sent from another thread is refused with -1. The Win32 capture and the knob's
    // capture both stay until the real release arrives on the window's thread.
    std::thread other([&] {
        MouseRelease release(&editor->knob, {0, 0});
        result = window->handle_message(release);
    });
    other.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(GetCapture(), window->get_hwnd());
    EXPECT_EQ(window->get_capture_handler(), &editor->knob);
    button(MOUSEEVENTF_LEFTUP);
    pump(60);
    EXPECT_EQ(window->get_capture_handler(), nullptr);
    EXPECT_NE(GetCapture(), window->get_hwnd());
    // Lets the knob settle before TearDown, as after the drags above.
    pump(300);
}

TEST_F(WineWindow, TextEntryEndsByReturnEscapeOrAClickElsewhere) {
    const POINT box = screen(centre(DemoEditor::TextArea));
    TextLineEditorWin32& line = window->use_line_editor();
    struct Case {
        const char* typed;
        WORD end_key; // 0: a click elsewhere
        const char* shown;
        std::size_t actions;
    };
    // The cases run in order and share one text box. Return keeps 42 with one action. Escape drops
    // 77, leaving 42 with no new action. A click elsewhere accepts 55 and adds the second action.
    const Case cases[] = {
        {"42", VK_RETURN, "42", 1},
        {"77", VK_ESCAPE, "42", 1},
        {"55", 0, "55", 2},
    };
    for (const Case& c : cases) {
        click(box);
        pump(50);
        ASSERT_TRUE(line.is_active()) << c.typed;
        HWND edit = line.get_edit_hwnd();
        ASSERT_NE(edit, nullptr);
        RECT r{};
        // The edit control must sit on TextArea's corner and be 70 pixels wide, like TextArea.
        GetWindowRect(edit, &r);
        const POINT corner = screen({DemoEditor::TextArea.left, DemoEditor::TextArea.top});
        EXPECT_EQ(r.left, corner.x);
        EXPECT_EQ(r.top, corner.y);
        EXPECT_EQ(r.right - r.left, 70);
        EXPECT_EQ(GetFocus(), edit);
        char initial[64] = {};
        GetWindowTextA(edit, initial, sizeof initial);
        // The edit starts with the box's current text: 120, then 42, then 42 again.
        EXPECT_EQ(std::string(initial), editor->text.get_text());
        type(c.typed);
        // A key ends the edit; otherwise a click at (20,160) lands in the main panel, outside
        // every control.
        if (c.end_key != 0)
            press(c.end_key);
        else
            click(screen({20, 160}));
        pump(50);
        EXPECT_FALSE(line.is_active()) << c.typed;
        EXPECT_FALSE(IsWindow(edit)) << c.typed;
        EXPECT_FALSE(editor->text.is_editing());
        EXPECT_EQ(editor->text.get_text(), c.shown) << c.typed;
        EXPECT_EQ(editor->text_log.actions.size(), c.actions) << c.typed;
    }
}

TEST_F(WineWindow, ASecondRequestFinishesTheOpenEditFirst) {
    click(screen(centre(DemoEditor::TextArea)));
    pump(50);
    type("66");
    Probe other;
    // Sent while the first edit holds 66. The window must end that edit as accepted before opening
    // this one for the other requester.
    TextInputRequest second(&other, "abc", "", {10, 10, 60, 24});
    EXPECT_EQ(window->handle_message(second), 0);
    pump(50);
    EXPECT_EQ(editor->text.get_text(), "66") << "the first edit ended accepted";
    EXPECT_FALSE(editor->text.is_editing());
    TextLineEditorWin32& line = window->use_line_editor();
    ASSERT_TRUE(line.is_active());
    EXPECT_EQ(line.get_requester(), &other);
    type("z");
    press(VK_ESCAPE);
    pump(50);
    // Only the second requester hears the cancel, with the typed z.
    EXPECT_EQ(other.texts, std::vector<std::string>{"z cancel"});
}

TEST_F(WineWindow, ClosingTheWindowTakesAnOpenEditWithIt) {
    click(screen(centre(DemoEditor::TextArea)));
    pump(50);
    HWND edit = window->use_line_editor().get_edit_hwnd();
    ASSERT_TRUE(IsWindow(edit));
    type("9");
    // Closing during an edit removes the edit window and ends editing without accepting the typed
    // 9.
    window->close();
    pump(30);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(editor->text.is_editing());
    EXPECT_EQ(editor->text.get_text(), "120") << "closing is no confirmation";
}

namespace {

// Keys sent into the popup's modal loop, one per timer tick.
struct MenuKeys {
    std::vector<WORD> keys;
    std::size_t next = 0;
    MenuWin32* menu = nullptr;
    std::string title, ampersand;
};
// Global because the timer callback gets no user pointer. The test using it assigns every field
// first.
MenuKeys menu_keys;

// Runs on a thread timer. While no key has been sent yet and the popup exists, it reads the texts
// of the first two items by position. It then sends one key per tick and kills its timer once the
// list is used up.
void CALLBACK send_menu_key(HWND, UINT, UINT_PTR id, DWORD) {
    if (menu_keys.next == 0 && menu_keys.menu->get_hmenu() != nullptr) {
        char text[256] = {};
        GetMenuStringA(menu_keys.menu->get_hmenu(), 0, text, sizeof text, MF_BYPOSITION);
        menu_keys.title = text;
        GetMenuStringA(menu_keys.menu->get_hmenu(), 1, text, sizeof text, MF_BYPOSITION);
        menu_keys.ampersand = text;
    }
    if (menu_keys.next >= menu_keys.keys.size()) {
        KillTimer(nullptr, id);
        return;
    }
    const WORD vk = menu_keys.keys[menu_keys.next++];
    key(vk, true);
    key(vk, false);
}

} // namespace

TEST_F(WineWindow, AnItemTwoLevelsDownReachesItsListener) {
    // The eight keys, one per tick, have to lead through More and Deeper to Target, as the
    // chosen-id check below requires.
    menu_keys = {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
                 0,
                 &window->use_menu(),
                 {},
                 {}};
    // A thread timer with no window, so its callback is run by whatever loop dispatches the
    // thread's messages.
    const UINT_PTR feeder = ::SetTimer(nullptr, 0, 80, &send_menu_key);
    ASSERT_NE(feeder, 0u);
    click(screen(centre(DemoEditor::ButtonBox)));
    pump(100);
    KillTimer(nullptr, feeder);
    EXPECT_EQ(editor->button_log.actions.size(), 1u);
    EXPECT_EQ(menu_keys.next, menu_keys.keys.size());
    EXPECT_EQ(editor->choice.chosen, std::vector<int>{editor->target.get_id()});
    EXPECT_EQ(menu_keys.ampersand, "Load && Save") << "shown as one ampersand";
    EXPECT_EQ(menu_keys.title, menu_title_text("Setup"));
    // The popup and its owner window are gone, the owner's class with them.
    EXPECT_EQ(window->use_menu().get_hmenu(), nullptr);
    EXPECT_EQ(window->use_menu().get_owner_hwnd(), nullptr);
    WNDCLASSA info{};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), MenuWin32::get_class_name(), &info));
}

// Covers a timer's ticks through to the window closing, including a tick that arrives after the
// close.
TEST_F(WineWindow, TimersTickOnTheControlsClockAndStopWhenTheWindowCloses) {
    Probe probe;
    diviva::SetTimer start(&probe, 0.02f);
    ASSERT_EQ(window->handle_message(start), 0);
    pump(200);
    // Only three ticks are required of the roughly ten that a 20 ms timer could give in 200 ms.
    ASSERT_GE(probe.times.size(), 3u);
    EXPECT_LT(std::abs(probe.times.back() - ControlInterface::now()), 0.5)
        << "ticks and clicks are timed by one clock";
    // The system id is kept so a late tick can be replayed after the close.
    const UINT_PTR system_id = TimerTableWin32::find_system_id(*window, start.id);
    EXPECT_NE(system_id, 0u);

    // The knob's glide timer runs as well while its button is held.
    move_to(screen(DemoEditor::KnobCentre));
    pump(30);
    button(MOUSEEVENTF_LEFTDOWN);
    pump(60);
    // At least two records: the probe's timer and the knob's.
    EXPECT_GE(TimerTableWin32::get_records().size(), 2u);

    // Closed while the button is still down: the close alone must empty the timer table before the
    // release is sent.
    window->close();
    button(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(TimerTableWin32::get_records().empty());
    EXPECT_EQ(window->find_timer(start.id), nullptr);
    const std::size_t ticks = probe.times.size();
    pump(150);
    TimerTableWin32::tick(system_id); // a tick that was already on its way
    EXPECT_EQ(probe.times.size(), ticks);
    EXPECT_EQ(WindowWin32::get_open_count(), 0);
}

TEST_F(WineWindow, ATimerThatIsClearedStopsAndForgetsItsRecord) {
    Probe probe;
    diviva::SetTimer start(&probe, 0.02f);
    ASSERT_EQ(window->handle_message(start), 0);
    pump(100);
    ClearTimer stop(start.id);
    EXPECT_EQ(window->handle_message(stop), 0);
    EXPECT_EQ(window->handle_message(stop), -1) << "no longer recorded";
    EXPECT_TRUE(TimerTableWin32::get_records().empty());
    const std::size_t ticks = probe.times.size();
    EXPECT_GT(ticks, 0u);
    // A further 100 ms with no new tick shows the system timer was stopped as well.
    pump(100);
    EXPECT_EQ(probe.times.size(), ticks);
}

namespace {

// Function pointers into one loaded copy. load returns false if the module or any one export is
// missing.
struct TwinLibrary {
    HMODULE module = nullptr;
    int (*open)(HWND, int, int, unsigned) = nullptr;
    HWND (*hwnd)() = nullptr;
    const char* (*class_name)() = nullptr;
    int (*clicks)() = nullptr;
    int (*ticks)() = nullptr;
    int (*start_timer)() = nullptr;
    int (*timer_records)() = nullptr;
    int (*open_count)() = nullptr;
    void (*close)() = nullptr;

    // Going through void* converts GetProcAddress's FARPROC into each pointer's own type.
    template <typename F> void find(F& f, const char* name) {
        f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    bool load(const std::string& path) {
        module = LoadLibraryA(path.c_str());
        if (module == nullptr) return false;
        find(open, "twin_open");
        find(hwnd, "twin_hwnd");
        find(class_name, "twin_class_name");
        find(clicks, "twin_clicks");
        find(ticks, "twin_ticks");
        find(start_timer, "twin_start_timer");
        find(timer_records, "twin_timer_records");
        find(open_count, "twin_open_count");
        find(close, "twin_close");
        return open && hwnd && class_name && clicks && ticks && start_timer && timer_records &&
               open_count && close;
    }
};

} // namespace

TEST(WineTwoCopies, TwoCopiesOfTheLibraryKeepApart) {
    const std::string folder = exe_folder();
    // One built library is copied to two file names, so it is loaded twice as separate modules,
    // each with its own statics.
    const std::string source = folder + "moxidel-wintwin.dll";
    const std::string names[2] = {folder + "moxidel-wintwin-a.dll",
                                  folder + "moxidel-wintwin-b.dll"};
    TwinLibrary copies[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(CopyFileA(source.c_str(), names[i].c_str(), FALSE)) << names[i];
        ASSERT_TRUE(copies[i].load(names[i])) << names[i];
    }
    ASSERT_NE(copies[0].module, copies[1].module);
    // The two copies must report different window class names.
    EXPECT_STRNE(copies[0].class_name(), copies[1].class_name());

    HWND frame = create_frame(300, 120, "Moxidel window test");
    const unsigned colours[2] = {0xC02020, 0x2040C0};
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(copies[i].open(frame, 20 + 130 * i, 20, colours[i]), 0) << i;
    pump(150);
    for (int i = 0; i < 2; ++i) {
        char name[128] = {};
        GetClassNameA(copies[i].hwnd(), name, sizeof name);
        EXPECT_STREQ(name, copies[i].class_name()) << i;
        EXPECT_EQ(copies[i].open_count(), 1) << i;
    }
    // Each paints its own colour, takes its own clicks and runs its own timers.
    for (int i = 0; i < 2; ++i) {
        RECT r{};
        GetWindowRect(copies[i].hwnd(), &r);
        const Capture shot = capture_screen(r);
        // (50,30) lies inside the 100 x 60 window, so it shows that copy's colour and takes that
        // copy's click.
        EXPECT_EQ(shot.at(50, 30), colours[i]) << i;
        click({r.left + 50, r.top + 30});
    }
    pump(50);
    EXPECT_EQ(copies[0].clicks(), 1);
    EXPECT_EQ(copies[1].clicks(), 1);
    // Only the first copy starts a timer, so the second copy's table must stay empty and its tick
    // count at zero.
    EXPECT_GT(copies[0].start_timer(), 0);
    pump(120);
    EXPECT_EQ(copies[0].timer_records(), 1);
    EXPECT_EQ(copies[1].timer_records(), 0);
    EXPECT_GT(copies[0].ticks(), 0);
    EXPECT_EQ(copies[1].ticks(), 0);

    // Closing each copy's only window must leave it with no open windows and no timer records.
    for (TwinLibrary& copy : copies) {
        copy.close();
        EXPECT_EQ(copy.open_count(), 0);
        EXPECT_EQ(copy.timer_records(), 0);
    }
    pump(30);
    for (int i = 0; i < 2; ++i) {
        WNDCLASSA info{};
        EXPECT_FALSE(GetClassInfoA(copies[i].module, copies[i].class_name(), &info))
            << "unregistered once its last window is gone";
        // The module is freed before its file copy is deleted.
        FreeLibrary(copies[i].module);
        DeleteFileA(names[i].c_str());
    }
    DestroyWindow(frame);
}
