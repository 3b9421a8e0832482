// The toolkit's X11 window in a host's top-level window, driven by real input through XTEST and
// read back from the screen. Needs a display: without DISPLAY every test skips; run.sh runs
// this program inside a virtual display.
// GoogleTest before Xlib, whose macros (None, Bool) would rename GoogleTest's own types.
#include <gtest/gtest.h>

#include "gui/win32/demo_editor.h"
#include "gui/x11/screen_x11.h"

#include "gui/menu_nodes.h"
#include "gui/x11/menu_x11.h"
#include "gui/x11/rendering_buffer_x11.h"
#include "gui/x11/text_line_editor_x11.h"
#include "gui/x11/window_x11.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace diviva;
using wine_test::ClickProbe;
using wine_test::DemoEditor;
using x11_test::TestScreen;

namespace {

// Receives timer ticks and finished text input, noting what came.
struct Probe : MessageHandlerInterface {
    // Returns 0 for any message; only Notify and TextInputFinished are recorded, ticks by their
    // time and texts with ok or cancel appended.
    int handle_message(MessageInterface& m) override {
        if (auto* n = dynamic_cast<Notify*>(&m)) times.push_back(n->time);
        if (auto* t = dynamic_cast<TextInputFinished*>(&m))
            texts.push_back(t->text + (t->accepted ? " ok" : " cancel"));
        return 0;
    }
    std::vector<double> times;
    std::vector<std::string> texts;
};

void* as_parent(::Window window) {
    // The host's parent is an X window id carried as a pointer-sized integer, the form open()
    // takes.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

class X11Window : public ::testing::Test {
protected:
    // The 560×240 frame stands in for the host's editor window. The editor is attached before
    // open(), and the idle callback pumps the toolkit window's events, so each screen.run() plays
    // the host's idle loop; the first 150 ms let the window map and paint.
    void SetUp() override {
        // Without a display there is nothing to test; with one, every test must run.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(screen.is_open()) << "cannot open display " << std::getenv("DISPLAY");
        ASSERT_TRUE(screen.has_xtest()) << "the X server has no XTEST";
        frame = screen.create_frame(560, 240);
        ASSERT_NE(frame, 0u);
        editor = std::make_unique<DemoEditor>();
        window = std::make_unique<WindowX11>(DemoEditor::ContentSize);
        editor->attach(*window);
        ASSERT_EQ(window->open(as_parent(frame)), 0);
        // The check is needed because TearDown resets the window before its last run(), which
        // still calls this callback.
        screen.set_idle([this] {
            if (window) window->pump_events();
        });
        screen.run(150);
    }
    void TearDown() override {
        if (window) {
            // The window counts the X errors it receives; any error in a test fails it here.
            EXPECT_EQ(window->get_x_error_count(), 0);
            window->close();
        }
        window.reset();
        editor.reset();
        // A test that destroyed the frame itself has set it to 0.
        if (frame != 0) XDestroyWindow(screen.display(), frame);
        if (screen.is_open()) screen.run(30);
        // The open count covers every toolkit window, so none may outlive the test.
        EXPECT_EQ(WindowX11::get_open_count(), 0);
    }
    Point on_screen(Point p) const {
        int x = p.x, y = p.y;
        screen.to_screen(window->get_x_window(), x, y);
        return {x, y};
    }
    void click(Point window_point, unsigned button = 1) {
        const Point p = on_screen(window_point);
        screen.click(p.x, p.y, button);
    }
    // Integer centre: Box{10,10,110,26} gives (60,18).
    static Point centre(const Box& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

    TestScreen screen;
    ::Window frame = 0;
    std::unique_ptr<DemoEditor> editor;
    std::unique_ptr<WindowX11> window;
};

} // namespace

TEST_F(X11Window, OpensAsAChildOfTheHostWindowAndShowsTheTreesPixels) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(
        XQueryTree(screen.display(), window->get_x_window(), &root, &parent, &children, &count));
    if (children != nullptr) XFree(children);
    // The toolkit window is a direct child of the host frame.
    EXPECT_EQ(parent, frame);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(screen.geometry(window->get_x_window(), x, y, w, h));
    EXPECT_EQ(w, DemoEditor::ContentSize.width);
    EXPECT_EQ(h, DemoEditor::ContentSize.height);
    // The probe paints its box in one colour, through the tiles.
    const Point probe = on_screen(centre(DemoEditor::ProbeBox));
    EXPECT_EQ(screen.capture(probe.x, probe.y, 1, 1).pixels[0], 0x3060A0u);
    // More than four buffer copies means the content was drawn in several tiles.
    EXPECT_GT(window->use_buffer().get_copy_count(), 4) << "the window is painted tile by tile";
    // An expose repaints what was covered.
    XClearArea(screen.display(), window->get_x_window(), 0, 0, 0, 0, True);
    screen.run(100);
    EXPECT_EQ(screen.capture(probe.x, probe.y, 1, 1).pixels[0], 0x3060A0u);
}

TEST_F(X11Window, ClicksCarryButtonsModifiersAndDoubleClicks) {
    const Point p = centre(DemoEditor::ProbeBox);
    click(p);
    click(p); // within the double-click time: the second press is a double click
    click(p); // a third is a new single click
    // 600 ms puts the next click beyond the double-click time.
    screen.run(600);
    click(p, 3);
    // The modifiers are held across the middle click and released after it.
    screen.key(XK_Control_L, true);
    screen.key(XK_Shift_L, true);
    screen.run(30);
    click(p, 2);
    screen.key(XK_Shift_L, false);
    screen.key(XK_Control_L, false);
    screen.run(30);
    using C = ClickProbe::Click;
    // Each press is followed by its release, which has buttons 0. The fields are buttons,
    // modifiers and double click: X button 1 shows as 1, button 3 as 2 and button 2 as 4, Control
    // with Shift shows as 3, and only the second left press is a double click.
    const std::vector<C> expected = {{1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0},
                                     {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const auto& got = editor->probe.clicks;
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(got[i].modifiers, expected[i].modifiers) << i;
        EXPECT_EQ(got[i].double_click, expected[i].double_click) << i;
    }
}

TEST_F(X11Window, AKnobDragHidesTheCursorAndALongOnePutsItBack) {
    struct Case {
        int steps;
        bool back_at_start;
    };
    // Forty steps of 3 px, 120 px up, make a long drag; two steps, 6 px, make a short one.
    for (const Case c : {Case{40, true}, Case{2, false}}) {
        const Point start = on_screen(DemoEditor::KnobCentre);
        const double before = editor->knob.get_value();
        screen.move_to(start.x, start.y);
        screen.run(40);
        screen.button(1, true);
        screen.run(30);
        // Pressing on the knob hides the cursor at once.
        EXPECT_TRUE(window->is_cursor_hidden()) << c.steps;
        Point last = start;
        for (int i = 0; i < c.steps; ++i) {
            // The pointer is read back before each step, so every move is 3 px above its actual
            // position.
            screen.pointer(last.x, last.y);
            screen.move_to(last.x, last.y - 3);
            screen.run(25);
        }
        screen.pointer(last.x, last.y);
        screen.button(1, false);
        // 400 ms after the release give the window time to show the cursor and drop the capture.
        screen.run(400);
        EXPECT_FALSE(window->is_cursor_hidden());
        EXPECT_EQ(window->get_capture_handler(), nullptr);
        Point now{0, 0};
        screen.pointer(now.x, now.y);
        if (c.back_at_start) {
            EXPECT_EQ(now.x, start.x);
            EXPECT_EQ(now.y, start.y);
            // Dragging up raised the knob by more than 0.05.
            EXPECT_GT(editor->knob.get_value(), before + 0.05);
        } else {
            EXPECT_EQ(now.y, last.y) << "a short drag leaves the cursor where the user put it";
        }
    }
    EXPECT_FALSE(editor->knob_log.changes.empty());
}

TEST_F(X11Window, TextEntryEndsByReturnEscapeOrAClickElsewhere) {
    TextLineEditorX11& line = window->use_line_editor();
    struct Case {
        const char* typed;
        unsigned long end_key; // 0: a click elsewhere
        const char* shown;
        std::size_t actions;
    };
    // actions counts across all cases: Return adds one, Escape adds none and keeps 42, and a click
    // elsewhere commits 55 as the second.
    const Case cases[] = {
        {"42", XK_Return, "42", 1},
        {"77", XK_Escape, "42", 1},
        {"55", 0, "55", 2},
    };
    for (const Case& c : cases) {
        // A click in the text area opens the line editor over it.
        click(centre(DemoEditor::TextArea));
        screen.run(50);
        ASSERT_TRUE(line.is_active()) << c.typed;
        const ::Window field = line.get_field_window();
        ASSERT_NE(field, 0u);
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(screen.geometry(field, x, y, w, h));
        const Point corner = on_screen({DemoEditor::TextArea.left, DemoEditor::TextArea.top});
        EXPECT_EQ(x, corner.x);
        EXPECT_EQ(y, corner.y);
        EXPECT_EQ(w, 70);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(screen.display(), &focus, &revert);
        EXPECT_EQ(focus, field) << "the field takes the keyboard while it is open";
        EXPECT_EQ(line.get_text(), editor->text.get_text());
        // The whole text starts selected, so the typed digits replace it.
        EXPECT_TRUE(line.is_all_selected());
        screen.type(c.typed);
        if (c.end_key != 0)
            screen.press(c.end_key);
        else
            click({20, 160});
        screen.run(50);
        EXPECT_FALSE(line.is_active()) << c.typed;
        EXPECT_EQ(line.get_field_window(), 0u);
        XGetInputFocus(screen.display(), &focus, &revert);
        EXPECT_NE(focus, field) << "the focus is given back";
        EXPECT_FALSE(editor->text.is_editing());
        EXPECT_EQ(editor->text.get_text(), c.shown) << c.typed;
        EXPECT_EQ(editor->text_log.actions.size(), c.actions) << c.typed;
    }
}

TEST_F(X11Window, TheLineEditorEditsWithTheCaretKeys) {
    Probe asker;
    // The test asks directly, as a control would, for abcd in a 100×16 box.
    TextInputRequest request(&asker, "abcd", "", {10, 10, 110, 26});
    ASSERT_EQ(window->handle_message(request), 0);
    screen.run(50);
    // Typing replaces the selection; Home, Right, Delete, End, BackSpace move and cut.
    for (unsigned long key :
         {XK_Left, XK_Right, XK_Home, XK_Right, XK_Delete, XK_End, XK_BackSpace, XK_Home})
        screen.press(key);
    // Home puts the caret at 0 whatever the leading Left and Right did, Right moves it to 1,
    // Delete cuts b to give acd, End goes to 3, BackSpace cuts d to give ac and Home returns to 0,
    // so typing Z and é gives Zéac.
    screen.type("Z\xe9");
    screen.press(XK_Return);
    screen.run(50);
    // The literal is split so the hex escape \xe9 stops before the a and c that follow; one escape
    // would swallow them as hex digits.
    EXPECT_EQ(asker.texts, std::vector<std::string>{"Z\xe9"
                                                    "ac ok"});
    // A second request finishes the open edit first.
    TextInputRequest first(&asker, "q", "", {10, 10, 110, 26});
    // q starts selected, so typing 1 replaces it.
    ASSERT_EQ(window->handle_message(first), 0);
    screen.type("1");
    screen.run(30);
    Probe other;
    TextInputRequest second(&other, "r", "", {10, 40, 110, 56});
    // The second request commits the first edit as accepted before it opens its own field.
    ASSERT_EQ(window->handle_message(second), 0);
    screen.run(30);
    EXPECT_EQ(asker.texts.back(), "1 ok");
    // Escape cancels the second edit, which reports its untouched text r.
    screen.press(XK_Escape);
    screen.run(30);
    EXPECT_EQ(other.texts, std::vector<std::string>{"r cancel"});
}

TEST_F(X11Window, AnItemTwoLevelsDownReachesItsListenerByKeyboard) {
    // A click on the demo's button opens its menu.
    click(centre(DemoEditor::ButtonBox));
    screen.run(100);
    ASSERT_TRUE(window->use_menu().is_open());
    // The title line takes a Down like any item; Right opens a list on its first entry.
    for (unsigned long key :
         {XK_Down, XK_Down, XK_Down, XK_Right, XK_Down, XK_Right, XK_Down, XK_Return})
        screen.press(key);
    screen.run(50);
    // Return chooses the highlighted entry: the listener hears only the target's id, once, and the
    // menu closes with no popup windows left.
    EXPECT_EQ(editor->choice.chosen, std::vector<int>{editor->target.get_id()});
    EXPECT_FALSE(window->use_menu().is_open());
    EXPECT_TRUE(screen.popups().empty());
}

TEST_F(X11Window, MouseChoicesGrayedEntriesAndClicksOutside) {
    MenuList list;
    MenuDelimiter title{"Options"}, rule;
    MenuItem first{"First"}, grayed{"Grayed"}, checked{"Checked"};
    MenuList nested{"Nested"};
    MenuItem inner{"Inner"};
    grayed.set_grayed(true);
    checked.set_check_mark(true);
    // Six rows in order: title, First, Grayed, separator, Checked and Nested; the row indexes
    // below follow this order.
    for (MenuNodeInterface* n : std::initializer_list<MenuNodeInterface*>{&title, &first, &grayed,
                                                                          &rule, &checked, &nested})
        list.add(n);
    nested.add(&inner);
    wine_test::MenuChoice choice;
    // One listener records every choice, from any level.
    for (MenuItem* item : {&first, &grayed, &checked, &inner})
        item->set_listener(&choice);

    auto open_menu = [&] {
        const Point at = on_screen({200, 20});
        screen.move_to(at.x, at.y);
        screen.run(30);
        MenuRequest request(&list);
        EXPECT_EQ(window->handle_message(request), 0);
        screen.run(80);
        // Each level holds an open list's screen rectangle and rows, which are used below to aim
        // clicks.
        return window->use_menu().get_levels();
    };
    auto row_centre = [&](const MenuX11::Level& level, int row) {
        const MenuX11::Row& r = level.rows[static_cast<std::size_t>(row)];
        return Point{level.x + level.width / 2, level.y + r.top + r.height / 2};
    };

    // A grayed entry takes no click; the menu stays.
    auto levels = open_menu();
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].rows.size(), 6u);
    EXPECT_EQ(levels[0].rows[3].kind, MenuX11::RowKind::Separator);
    EXPECT_LT(levels[0].rows[3].height, levels[0].rows[2].height);
    Point p = row_centre(levels[0], 2);
    screen.click(p.x, p.y);
    EXPECT_TRUE(window->use_menu().is_open());
    EXPECT_TRUE(choice.chosen.empty());
    // The checked entry by mouse.
    p = row_centre(levels[0], 4);
    screen.click(p.x, p.y);
    EXPECT_EQ(choice.chosen, std::vector<int>{checked.get_id()});
    EXPECT_FALSE(window->use_menu().is_open());

    // The nested list opens to the side when pointed at; its entry is clicked.
    levels = open_menu();
    p = row_centre(levels[0], 5);
    // Two moves make sure a motion over the Nested row reaches the menu.
    screen.move_to(p.x - 5, p.y);
    screen.run(30);
    screen.move_to(p.x, p.y);
    screen.run(80);
    levels = window->use_menu().get_levels();
    ASSERT_EQ(levels.size(), 2u);
    // Allows 4 px of overlap with the parent list's right edge.
    EXPECT_GE(levels[1].x, levels[0].x + levels[0].width - 4) << "opens to the right";
    // Each list is its own override-redirect window on the screen.
    EXPECT_EQ(screen.popups().size(), 2u);
    p = row_centre(levels[1], 0);
    // The pointer enters the nested list at the Inner row's height before the click.
    screen.move_to(levels[0].x + levels[0].width + 2, p.y);
    screen.run(30);
    screen.click(p.x, p.y);
    EXPECT_EQ(choice.chosen.back(), inner.get_id());

    // A click outside closes and chooses nothing; so does Escape.
    const std::size_t chosen = choice.chosen.size();
    open_menu();
    click({20, 160});
    EXPECT_FALSE(window->use_menu().is_open());
    open_menu();
    screen.press(XK_Escape);
    screen.run(30);
    EXPECT_FALSE(window->use_menu().is_open());
    EXPECT_EQ(choice.chosen.size(), chosen);
    EXPECT_TRUE(screen.popups().empty());
}

TEST_F(X11Window, TimersTickUntilClearedOrTheWindowCloses) {
    Probe probe, cleared;
    // Periods of 0.02 s are 20 ms, so the 200 ms run leaves room for about ten ticks.
    diviva::SetTimer start(&probe, 0.02f), other(&cleared, 0.02f);
    ASSERT_EQ(window->handle_message(start), 0);
    ASSERT_EQ(window->handle_message(other), 0);
    screen.run(200);
    ASSERT_GE(probe.times.size(), 3u);
    EXPECT_LT(std::abs(probe.times.back() - ControlInterface::now()), 0.5)
        << "ticks and clicks are timed by one clock";
    ClearTimer stop(other.id);
    EXPECT_EQ(window->handle_message(stop), 0);
    EXPECT_EQ(window->handle_message(stop), -1) << "no longer recorded";
    const std::size_t cleared_ticks = cleared.times.size();
    EXPECT_GT(cleared_ticks, 0u);
    // 100 ms more bring no tick to the cleared timer.
    screen.run(100);
    EXPECT_EQ(cleared.times.size(), cleared_ticks);

    // close() drops every timer record, and the probe's count stays fixed afterwards.
    window->close();
    EXPECT_TRUE(window->get_timer_list().get_records().empty());
    EXPECT_EQ(window->find_timer(start.id), nullptr);
    const std::size_t ticks = probe.times.size();
    screen.run(100);
    EXPECT_EQ(probe.times.size(), ticks);
}

TEST_F(X11Window, TheWaitingThreadWakesTheHostOnlyWhenItsIdleIsLate) {
    Probe probe;
    diviva::SetTimer start(&probe, 0.02f);
    ASSERT_EQ(window->handle_message(start), 0);
    // ClientMessage events sent to the frame arrive on the test's own connection, which created
    // it; client_messages() counts and discards them after an XSync.
    XSelectInput(screen.display(), frame, StructureNotifyMask);
    auto client_messages = [&] {
        XSync(screen.display(), False);
        int n = 0;
        XEvent event;
        while (XCheckTypedWindowEvent(screen.display(), frame, ClientMessage, &event))
            ++n;
        return n;
    };
    // The first count throws away anything queued before the measurement.
    client_messages();
    // A host idling at 100 Hz is never woken.
    screen.run(300);
    // The wake count while the host idles promptly, expected to be 0.
    const int prompt = window->get_event_thread().get_wake_count();
    EXPECT_EQ(prompt, 0);
    // A host that stops idling while a timer waits is.
    screen.set_idle({});
    // The test sleeps instead of calling run(), so for 400 ms nothing reads events or pumps the
    // window while the 20 ms timer waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_GT(window->get_event_thread().get_wake_count(), prompt);
    EXPECT_GT(client_messages(), 0) << "the wake-up reached the host's window";
    // Input waiting for the host wakes it too, with no timer running.
    ClearTimer stop(start.id);
    // With the timer cleared and events pumped, only the pointer motion below is left to wake the
    // host.
    ASSERT_EQ(window->handle_message(stop), 0);
    window->pump_events();
    const int before_input = window->get_event_thread().get_wake_count();
    const Point p = on_screen(centre(DemoEditor::ProbeBox));
    screen.move_to(p.x, p.y);
    // The test sleeps again so the motion stays unread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(window->get_event_thread().get_wake_count(), before_input);
}

TEST_F(X11Window, AHostWindowDestroyedBeforeTheCloseTakesNothingDown) {
    // With the line editor open, destroying the frame has to end an edit in progress.
    click(centre(DemoEditor::TextArea));
    screen.run(50);
    ASSERT_TRUE(window->use_line_editor().is_active());
    // The host destroys its frame under the toolkit window; frame is zeroed so TearDown does not
    // destroy it again.
    XDestroyWindow(screen.display(), frame);
    frame = 0;
    screen.run(100);
    EXPECT_FALSE(window->use_line_editor().is_active());
    EXPECT_EQ(editor->text.is_editing(), false);
    window->close();
    EXPECT_EQ(WindowX11::get_open_count(), 0);
    // A window the host's window id never named fails to open, and leaves nothing open.
    EXPECT_EQ(window->open(as_parent(0x7fffff)), -1);
    EXPECT_EQ(WindowX11::get_open_count(), 0);
    // Resetting the window here makes TearDown skip its close and its error check.
    window.reset();
}

TEST_F(X11Window, OpensAndClosesRepeatedlyWithoutAnXError) {
    // Fifty close and open cycles on the same frame, each given 20 ms to process events, with
    // exactly one window counted as open after each.
    for (int round = 0; round < 50; ++round) {
        window->close();
        ASSERT_EQ(window->open(as_parent(frame)), 0) << round;
        screen.run(20);
        ASSERT_EQ(window->get_x_error_count(), 0) << round;
        ASSERT_EQ(WindowX11::get_open_count(), 1);
    }
}
