// A host that knows the plug-in only through its C interface: it loads moxidel.so, opens the
// editor in a top-level window of its own, drives it with real input through XTEST and checks
// what the plug-in told it. Runs in a virtual display; without a display every test skips.
// GoogleTest before Xlib, whose macros (None, Bool) would rename GoogleTest's own types.
#include <gtest/gtest.h>

#include "gui/x11/screen_x11.h"
#include "support/edit_gestures.h"
#include "vst2/vst2_abi.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <sys/times.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using x11_test::TestScreen;

namespace {

// The shared object that SetUp and the idle measurement open with dlopen. main replaces it with
// MOXIDEL_PLUGIN when that is set, and then with each argument that is not an option. A bare name
// with no slash makes dlopen search the library path, not the current folder.
std::string plugin_path = "moxidel.so";
// Empty unless --capture names a file. The drag test then writes its screen capture there instead
// of next to the program.
std::string capture_path; // --capture FILE: the editor after the drag, as a PNG

// One call the plug-in made to the host. effect records which instance made it, so the
// two-instance test can check that every call came from the editor it dragged.
struct HostCall {
    vst2::AEffect* effect;
    int opcode;
    int index;
    float value;
};
// One list shared by every instance, cleared in SetUp. Tests that want only the calls from a later
// step clear it themselves, as the wheel test does before its notches.
std::vector<HostCall> calls;

// Answers the version query with 2400. Automate, begin-edit and end-edit calls are recorded and
// answered with 1, and opt carries the new value for automate. Every other opcode gets 0 and is
// not recorded.
std::intptr_t VST2_CALL host_cb(vst2::AEffect* effect, std::int32_t op, std::int32_t index,
                                std::intptr_t, void*, float opt) {
    switch (op) {
    case vst2::audioMasterVersion: return 2400;
    case vst2::audioMasterAutomate:
    case vst2::audioMasterBeginEdit:
    case vst2::audioMasterEndEdit: calls.push_back({effect, op, index, opt}); return 1;
    default: return 0;
    }
}

// X errors on the host's own connection: a plug-in that broke the host's windows shows here.
int host_x_errors = 0;
// Installed as the Xlib error handler so that an error is counted instead of ending the process.
// Returning 0 lets the program carry on, and TearDown expects the count to be zero after its
// XSync.
int count_error(::Display*, ::XErrorEvent*) {
    ++host_x_errors;
    return 0;
}

using Entry = vst2::AEffect*(VST2_CALL*)(vst2::HostCallback);

// A point in the frame's own coordinates. on_screen turns it into a point on the root window
// before real input is sent to it.
struct Spot {
    int x, y;
};
// Window points of the controls, from where the editor places them.
constexpr Spot line1_feedback_knob{89, 120 + 88};
constexpr Spot line1_pan_knob{89, 120 + 37};
constexpr Spot display_value_box{37 + 33 + 20, 242 + 29 + 4};
constexpr Spot memory_menu_button{266 + 91 + 17, 15 + 7};
// Parameter indices, used with getParameter and compared against HostCall::index.
constexpr int line1_feedback = 64, line1_level = 55;
// The size the editor must report through effEditGetRect. open_editor asserts it, and frames and
// full-editor captures are made at this size.
constexpr int editor_width = 500, editor_height = 422;
// The preset menu: its title line and the eight memories.
constexpr int memory_menu_rows = 9;

// The fixture keeps one dlopen handle for every instance. effects[n] opens its editor in
// frames[n], and both vectors grow together through add_instance and open_editor.
struct EditorHostX11 : ::testing::Test {
    TestScreen screen;
    void* library = nullptr;
    std::vector<vst2::AEffect*> effects;
    std::vector<::Window> frames;

    // GTEST_SKIP returns from SetUp, and the test body does not run. The error handler and its
    // zeroed count are set before the library loads, so errors raised while loading count too.
    void SetUp() override {
        // Without a display there is nothing to test; with one, every test must run.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(screen.is_open()) << "cannot open display " << std::getenv("DISPLAY");
        ASSERT_TRUE(screen.has_xtest()) << "the X server has no XTEST";
        XSetErrorHandler(&count_error);
        host_x_errors = 0;
        calls.clear();
        library = dlopen(plugin_path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // The idle hook reads effects each time it runs. Instances added later by add_instance are
        // therefore idled as well, each with its own effEditIdle.
        screen.set_idle([this] {
            for (vst2::AEffect* e : effects)
                e->dispatcher(e, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
        });
        add_instance();
    }
    // For each instance the editor closes first, then the instance is switched off and closed.
    // After that the frames are destroyed, and XSync makes any pending X errors arrive before the
    // count is checked. A skipped SetUp leaves effects empty and library null, so nothing is
    // called.
    void TearDown() override {
        for (vst2::AEffect* e : effects) {
            e->dispatcher(e, vst2::effEditClose, 0, 0, nullptr, 0.0f);
            e->dispatcher(e, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
            e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
        }
        effects.clear();
        if (screen.is_open()) {
            for (::Window f : frames)
                XDestroyWindow(screen.display(), f);
            XSync(screen.display(), False);
            EXPECT_EQ(host_x_errors, 0);
        }
        // The library goes while no editor is open.
        if (library != nullptr) {
            // dlclose returns 0 on success. It runs only after every editor has been closed and
            // every instance closed.
            EXPECT_EQ(dlclose(library), 0);
        }
    }
    // Each call makes a fresh instance from the same entry point, opens it, sets 44100 Hz and
    // switches it on, and appends it to effects. Its index is therefore effects.size() - 1 at the
    // time of the call.
    void add_instance() {
        auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
        ASSERT_NE(entry, nullptr);
        vst2::AEffect* e = entry(host_cb);
        ASSERT_NE(e, nullptr);
        e->dispatcher(e, vst2::effOpen, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        e->dispatcher(e, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        effects.push_back(e);
    }
    // No bounds check: n must be below effects.size().
    vst2::AEffect* effect(std::size_t n = 0) const { return effects[n]; }
    // Always sends index 0 and opt 0.0. Only ptr and value vary, which covers every opcode these
    // tests send this way.
    std::intptr_t dispatch(std::int32_t op, void* ptr = nullptr, std::size_t n = 0,
                           std::intptr_t value = 0) {
        return effects[n]->dispatcher(effects[n], op, 0, value, ptr, 0.0f);
    }
    // The editor in a frame of its own: its size asked first, as hosts do.
    void open_editor(std::size_t n = 0) {
        vst2::ERect* rect = nullptr;
        ASSERT_EQ(dispatch(vst2::effEditGetRect, &rect, n), 1);
        ASSERT_NE(rect, nullptr);
        ASSERT_EQ(rect->right - rect->left, editor_width);
        ASSERT_EQ(rect->bottom - rect->top, editor_height);
        while (frames.size() <= n)
            frames.push_back(screen.create_frame(editor_width, editor_height,
                                                 40 + static_cast<int>(frames.size()) * 520, 40));
        // A zero window id means the frame could not be created, so nothing is opened into it.
        ASSERT_NE(frames[n], 0u);
        ASSERT_EQ(dispatch(vst2::effEditOpen, reinterpret_cast<void*>(frames[n]), n), 1);
        screen.run(300);
    }
    int child_windows(std::size_t n = 0) const {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // Counts the frame's direct children only. The children array comes from Xlib and must be
        // released with XFree.
        XQueryTree(screen.display(), frames[n], &root, &parent, &children, &count);
        if (children != nullptr) XFree(children);
        return static_cast<int>(count);
    }
    Spot on_screen(Spot s, std::size_t n = 0) const {
        // s is a copy, converted in place through to_screen's reference arguments, so the caller's
        // Spot is unchanged.
        screen.to_screen(frames[n], s.x, s.y);
        return s;
    }
    // A square of side 2 * half around a window point. With half 14 the square is 28 by 28, from
    // centre - 14 to centre + 14.
    diviva::PixelImage grab(Spot centre, int half, std::size_t n = 0) const {
        const Spot tl = on_screen({centre.x - half, centre.y - half}, n);
        return screen.capture(tl.x, tl.y, 2 * half, 2 * half);
    }
    // Presses on a point, moves up 3 pixels at a time for `steps`, releases.
    void drag_up(Spot at, int steps, unsigned button = 1) {
        screen.move_to(at.x, at.y);
        screen.run(40);
        screen.button(button, true);
        screen.run(30);
        for (int i = 0; i < steps; ++i) {
            int x = 0, y = 0;
            screen.pointer(x, y);
            screen.move_to(x, y - 3);
            screen.run(25);
        }
        screen.button(button, false);
        screen.run(400);
    }
    // The buffer is zeroed first, so a name the plug-in leaves unwritten reads back as empty.
    std::string program_name(std::size_t n = 0) {
        char text[64] = {};
        dispatch(vst2::effGetProgramName, text, n);
        return text;
    }
    std::string param_display(int index) {
        char text[64] = {};
        effect()->dispatcher(effect(), vst2::effGetParamDisplay, index, 0, text, 0.0f);
        return text;
    }
    // Opens the preset menu and returns its popup window's rectangle (0 width when none showed).
    void open_memory_menu(int& x, int& y, int& w, int& h) {
        const Spot button = on_screen(memory_menu_button);
        screen.click(button.x, button.y);
        screen.run(200);
        w = 0;
        const std::vector<::Window> popups = screen.popups();
        if (popups.size() == 1) screen.geometry(popups.front(), x, y, w, h);
    }
};

} // namespace

// Idle calls are sent before any open and again after the close, so the editor must accept
// effEditIdle with no window.
TEST_F(EditorHostX11, HasAnEditorWhoseChildWindowComesAndGoesWithOpenAndClose) {
    EXPECT_NE(effect()->flags & vst2::effFlagsHasEditor, 0);
    // Idle calls with no editor open do nothing.
    dispatch(vst2::effEditIdle);
    open_editor();
    EXPECT_EQ(child_windows(), 1);
    // A second open without a close keeps one editor.
    ASSERT_EQ(dispatch(vst2::effEditOpen, reinterpret_cast<void*>(frames[0])), 1);
    screen.run(100);
    EXPECT_EQ(child_windows(), 1);
    dispatch(vst2::effEditClose);
    screen.run(50);
    EXPECT_EQ(child_windows(), 0);
    dispatch(vst2::effEditIdle);
}

TEST_F(EditorHostX11, ADragWithTheRealMouseAutomatesTheParameterBetweenBeginAndEndEdit) {
    open_editor();
    const float before = effect()->getParameter(effect(), line1_feedback);
    const diviva::PixelImage knob_before = grab(line1_feedback_knob, 14);
    // 20 steps of 3 pixels move 60 pixels up from the knob's centre.
    drag_up(on_screen(line1_feedback_knob), 20);
    const float after = effect()->getParameter(effect(), line1_feedback);
    EXPECT_GT(after, before + 0.05f);

    // At least a begin, one automate and an end. The first of them must be the begin.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, vst2::audioMasterBeginEdit);
    // A release glide may still report after the end; the drag reports inside it.
    const edit_gestures::Count n = edit_gestures::count(calls, line1_feedback);
    EXPECT_FALSE(n.other_index);
    EXPECT_EQ(n.begins, 1);
    EXPECT_EQ(n.ends, 1);
    EXPECT_GT(n.automates_inside, 0);
    EXPECT_NE(grab(line1_feedback_knob, 14).pixels, knob_before.pixels)
        << "the knob is drawn turned";

    const Spot tl = on_screen({0, 0});
    const diviva::PixelImage shot = screen.capture(tl.x, tl.y, editor_width, editor_height);
    const std::string path =
        capture_path.empty() ? x11_test::beside_program("editor-x11-after-drag.png") : capture_path;
    EXPECT_TRUE(x11_test::save_png(shot, path)) << path;
    std::printf("screen capture of the editor after the drag: %s\n", path.c_str());
}

// In X, buttons 4 and 5 are wheel notches up and down. calls is cleared only after the pointer is
// over the knob, so only the notches are counted.
TEST_F(EditorHostX11, TheWheelOverAKnobStepsItsParameterAsAGesture) {
    open_editor();
    const Spot knob = on_screen(line1_feedback_knob);
    screen.move_to(knob.x, knob.y);
    screen.run(40);
    calls.clear();
    const float before = effect()->getParameter(effect(), line1_feedback);
    // Two notches up (button 4), one down (button 5).
    for (unsigned b : {4u, 4u, 5u}) {
        screen.button(b, true);
        screen.button(b, false);
        screen.run(60);
    }
    const float after = effect()->getParameter(effect(), line1_feedback);
    // Two notches up and one down net one notch, so the parameter ends 1/128 above where it
    // started.
    EXPECT_NEAR(after, before + 1.0f / 128.0f, 1e-6f);
    const edit_gestures::Count n = edit_gestures::count(calls, line1_feedback);
    EXPECT_FALSE(n.other_index);
    EXPECT_EQ(n.begins, 3) << "each notch is a gesture";
    EXPECT_EQ(n.ends, 3);
    EXPECT_EQ(n.automates_inside, 3);
    EXPECT_EQ(n.automates, 3);
}

// setParameter comes from the host itself, so the knob must redraw with no begin, automate or end
// call going back.
TEST_F(EditorHostX11, HostAutomationIsDrawnWithoutInput) {
    open_editor();
    const diviva::PixelImage before = grab(line1_feedback_knob, 14);
    effect()->setParameter(effect(), line1_feedback,
                           effect()->getParameter(effect(), line1_feedback) > 0.5f ? 0.0f : 1.0f);
    screen.run(300);
    EXPECT_NE(grab(line1_feedback_knob, 14).pixels, before.pixels);
    EXPECT_TRUE(calls.empty()) << "the host's own change is not sent back";
}

TEST_F(EditorHostX11, PresetMenuChoicesByKeyboardAndByMouseReachTheirListeners) {
    open_editor();
    // By keyboard: the title line takes the first Down, memory 3 the fourth.
    int x = 0, y = 0, w = 0, h = 0;
    open_memory_menu(x, y, w, h);
    ASSERT_GT(w, 0) << "the preset menu showed";
    for (int i = 0; i < 4; ++i)
        screen.press(XK_Down);
    // The popup draws its rows: the highlighted fourth one is not the background.
    const diviva::PixelImage menu = screen.capture(x, y, w, h);
    // Nine rows of equal height put row r's centre at h * (2r + 1) / 18. The fourth row (r = 3) is
    // at 7h/18. It is compared with h / 2, the centre of the fifth row.
    EXPECT_NE(menu.at(w / 2, h * 7 / (2 * memory_menu_rows)), menu.at(w / 2, h / 2));
    EXPECT_TRUE(x11_test::save_png(menu, x11_test::beside_program("editor-x11-preset-menu.png")));
    screen.press(XK_Return);
    // The morph must send level automation at least five times during the fade.
    screen.run(1500); // the factory fade is one second
    EXPECT_TRUE(screen.popups().empty());
    const std::string third = program_name();
    int steps_of_level = 0;
    for (const HostCall& c : calls)
        steps_of_level += c.opcode == vst2::audioMasterAutomate && c.index == line1_level;
    EXPECT_GE(steps_of_level, 5) << "the morph reached the host as automation";

    // By mouse: memory 6, the seventh row.
    open_memory_menu(x, y, w, h);
    ASSERT_GT(w, 0);
    // The seventh row, r = 6, has its centre at 13h/18.
    const int row_y = y + h * 13 / (2 * memory_menu_rows);
    screen.move_to(x + w / 2, row_y);
    screen.run(100);
    screen.click(x + w / 2, row_y);
    screen.run(1500);
    EXPECT_TRUE(screen.popups().empty());
    const std::string sixth = program_name();
    EXPECT_NE(sixth, third);

    // A click outside closes the menu and chooses nothing.
    open_memory_menu(x, y, w, h);
    ASSERT_GT(w, 0);
    // A point 10 pixels in from the editor's bottom-left corner, outside the popup.
    const Spot outside = on_screen({10, editor_height - 10});
    screen.click(outside.x, outside.y);
    screen.run(300);
    EXPECT_TRUE(screen.popups().empty());
    EXPECT_EQ(program_name(), sixth);

    // Escape closes it too; the third memory chosen again is the same preset.
    open_memory_menu(x, y, w, h);
    ASSERT_GT(w, 0);
    screen.press(XK_Escape);
    screen.run(100);
    EXPECT_TRUE(screen.popups().empty());
    open_memory_menu(x, y, w, h);
    ASSERT_GT(w, 0);
    for (int i = 0; i < 4; ++i)
        screen.press(XK_Down);
    screen.press(XK_Return);
    screen.run(1500);
    EXPECT_EQ(program_name(), third);
}

TEST_F(EditorHostX11, AValueTypedIntoTheDisplayLands) {
    open_editor();
    const Spot knob = on_screen(line1_feedback_knob);
    // The knob is clicked first so the display shows that knob's value, and the typing then lands
    // on that parameter.
    screen.click(knob.x, knob.y);
    const Spot box = on_screen(display_value_box);
    screen.click(box.x, box.y);
    screen.run(200);
    screen.press(XK_End);
    // End followed by eight backspaces clears up to eight characters of the old value before the
    // new digits are typed.
    for (int i = 0; i < 8; ++i)
        screen.press(XK_BackSpace);
    screen.type("70");
    const Spot field = on_screen({display_value_box.x - 40, display_value_box.y - 12});
    EXPECT_TRUE(x11_test::save_png(screen.capture(field.x, field.y, 80, 24),
                                   x11_test::beside_program("editor-x11-typing.png")));
    screen.press(XK_Return);
    screen.run(300);
    EXPECT_EQ(param_display(line1_feedback).rfind("70", 0), 0u) << param_display(line1_feedback);

    // Escape throws the typing away.
    const std::string kept = param_display(line1_feedback);
    screen.click(box.x, box.y);
    screen.run(200);
    screen.type("12");
    screen.press(XK_Escape);
    screen.run(300);
    EXPECT_EQ(param_display(line1_feedback), kept);

    // A click elsewhere confirms, as a loss of focus does.
    screen.click(box.x, box.y);
    screen.run(200);
    screen.type("33");
    const Spot pan = on_screen(line1_pan_knob);
    // 150 right of and 200 below the pan knob, so at (239, 357) in window points, still inside the
    // 500 by 422 editor.
    screen.move_to(pan.x + 150, pan.y + 200);
    screen.run(50);
    screen.click(pan.x + 150, pan.y + 200);
    screen.run(300);
    EXPECT_EQ(param_display(line1_feedback).rfind("33", 0), 0u) << param_display(line1_feedback);
}

// Fifty rounds reuse the same frame. Each close must leave it with no child before the next open.
TEST_F(EditorHostX11, OpensAndClosesFiftyTimes) {
    for (int round = 0; round < 50; ++round) {
        open_editor();
        ASSERT_EQ(child_windows(), 1) << "round " << round;
        dispatch(vst2::effEditClose);
        screen.run(20);
        ASSERT_EQ(child_windows(), 0) << "round " << round;
    }
}

// The second instance's frame sits at x 560, so each drag reaches only its own editor. After the
// first drag every recorded call must name instance 1.
TEST_F(EditorHostX11, TwoInstancesShowTheirEditorsAtOnceAndKeepTheirParametersApart) {
    add_instance();
    open_editor(0);
    open_editor(1);
    EXPECT_EQ(child_windows(0), 1);
    EXPECT_EQ(child_windows(1), 1);
    const float first = effect(0)->getParameter(effect(0), line1_feedback);
    const float second = effect(1)->getParameter(effect(1), line1_feedback);
    drag_up(on_screen(line1_feedback_knob, 1), 20);
    EXPECT_GT(effect(1)->getParameter(effect(1), line1_feedback), second + 0.05f);
    EXPECT_FLOAT_EQ(effect(0)->getParameter(effect(0), line1_feedback), first);
    for (const HostCall& c : calls)
        EXPECT_EQ(c.effect, effect(1));
    // The first one still takes input.
    drag_up(on_screen(line1_feedback_knob, 0), 20);
    EXPECT_GT(effect(0)->getParameter(effect(0), line1_feedback), first + 0.05f);
}

TEST_F(EditorHostX11, AHostThatDestroysItsWindowBeforeClosingTheEditorSurvives) {
    open_editor();
    // The frame is destroyed while the editor is still open inside it. Clearing frames makes the
    // next open_editor create a fresh frame, and keeps TearDown from destroying this window a
    // second time.
    XDestroyWindow(screen.display(), frames[0]);
    frames.clear();
    screen.run(200);
    dispatch(vst2::effEditClose);
    screen.run(50);
    // A new frame takes a new editor.
    open_editor();
    EXPECT_EQ(child_windows(), 1);
    const float before = effect()->getParameter(effect(), line1_feedback);
    drag_up(on_screen(line1_feedback_knob), 20);
    EXPECT_GT(effect()->getParameter(effect(), line1_feedback), before + 0.05f);
}

namespace {

// CPU time of this process, in seconds.
double process_cpu_seconds() {
    // times reports user and system time in clock ticks. sysconf(_SC_CLK_TCK) gives ticks per
    // second.
    tms t{};
    times(&t);
    return static_cast<double>(t.tms_utime + t.tms_stime) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// --idle-cpu: the CPU an open editor costs while nothing moves, with effEditIdle at 30 Hz.
int measure_idle_cpu() {
    // A screen and instance of its own, outside the fixture. Only effOpen is sent before the
    // editor opens, and any failure returns 1.
    TestScreen screen;
    if (!screen.is_open()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    void* library = dlopen(plugin_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    vst2::AEffect* e = entry != nullptr ? entry(host_cb) : nullptr;
    if (e == nullptr) return 1;
    e->dispatcher(e, vst2::effOpen, 0, 0, nullptr, 0.0f);
    const ::Window frame = screen.create_frame(editor_width, editor_height);
    if (e->dispatcher(e, vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(frame), 0.0f) != 1)
        return 1;
    // Settled first: the first paint is not idle.
    for (int i = 0; i < 30; ++i) {
        e->dispatcher(e, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    // Measured only after 30 settling idles of about 33 ms each, about one second.
    const double start = process_cpu_seconds();
    const auto begin = std::chrono::steady_clock::now();
    auto next = begin;
    constexpr int seconds = 10;
    // 300 idle calls at 30 Hz. sleep_until aims at absolute deadlines 33333 microseconds apart, so
    // time spent in the idle calls does not add up. The loop ends about 9.9999 s after begin.
    for (int i = 0; i < seconds * 30; ++i) {
        e->dispatcher(e, vst2::effEditIdle, 0, 0, nullptr, 0.0f);
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
    }
    const double used = process_cpu_seconds() - start;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The share of one core is CPU time over wall time. For example, 0.05 s of CPU in 10.0 s
    // prints 0.50 %.
    std::printf(
        "idle CPU of an open editor (effEditIdle at 30 Hz, nothing moving): %.3f s of CPU in "
        "%.1f s = %.2f %% of one core\n",
        used, wall, 100.0 * used / wall);
    // The editor closes before its window is destroyed and before the library is unloaded.
    e->dispatcher(e, vst2::effEditClose, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
    XDestroyWindow(screen.display(), frame);
    dlclose(library);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* env = std::getenv("MOXIDEL_PLUGIN")) plugin_path = env;
    bool idle_cpu = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--idle-cpu")
            idle_cpu = true;
        else if (arg == "--capture" && i + 1 < argc)
            capture_path = argv[++i];
        else
            plugin_path = arg;
    }
    // With --idle-cpu the measurement runs instead of the tests, and its return value is the exit
    // code.
    if (idle_cpu) return measure_idle_cpu();
    return RUN_ALL_TESTS();
}
