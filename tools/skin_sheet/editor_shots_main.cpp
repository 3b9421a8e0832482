// Pictures of the real editor: the plug-in built as a host gets it, its editor drawn off-screen
// and driven as a user would.
//
//     moxidel-editor-shots OUTPUT_DIR
#include "cli/tool_cli.h"
#include "editor/carvelle_gui.h"
#include "editor/editor_layout.h"
#include "gui/control_interface.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"
#include "host/plugin_entry.h"
#include "host/vst2_plugin.h"
#include "skin_sheet.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Answers audioMasterVersion with 2400 and every other host request with 0.
std::intptr_t VST2_CALL host_cb(vst2::AEffect*, std::int32_t op, std::int32_t, std::intptr_t, void*,
                                float) {
    return op == vst2::audioMasterVersion ? 2400 : 0;
}

// The fake clock: the toolkit reads it through set_clock, and only settle moves it forward.
double now = 0.0;

// Holds the plug-in, its off-screen window and its editor; the window pointer is filled by the
// window factory given to create_plugin.
struct Shots {
    vst2::AEffect* effect = nullptr;
    diviva::OffscreenWindow* window = nullptr;
    CarvelleGui* gui = nullptr;
    std::filesystem::path dir;

    // Advances the clock 40 times by 0.03 s (1.2 s in all) and ticks every timer the window holds
    // at each step, then repaints the whole editor, so pending timed updates show in the picture.
    void settle() {
        for (int i = 0; i < 40; ++i) {
            now += 0.03;
            const std::map<int, int> timers = window->get_timer_periods();
            for (const auto& entry : timers)
                window->tick(entry.first, now);
        }
        window->redraw({0, 0, editor_size.width, editor_size.height});
        window->paint();
    }
    // Settles the editor first, then writes the window's image as a PNG in dir and prints the path
    // with its description.
    void shot(const char* name, const char* what) {
        settle();
        const std::string path = (dir / name).string();
        skin_sheet::write_png(window->get_image(), path);
        std::printf("%s  (%s)\n", path.c_str(), what);
    }
    // Switches the plug-in to a program through its dispatcher and lets the editor settle before
    // asking how many delay lines it shows.
    int line_count_of(int program) {
        effect->dispatcher(effect, vst2::effSetProgram, 0, program, nullptr, 0.0f);
        settle();
        return gui->get_line_count();
    }
};

} // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: moxidel-editor-shots OUTPUT_DIR\n"
                              "  draws the plug-in's editor off-screen into PNG files\n"
                              "  --help, --version\n";
    const int answered =
        offline::answer_help_and_version(argc, argv, "moxidel-editor-shots", usage);
    if (answered >= 0) return answered;
    // Anything but exactly one argument, or one starting with '-', is a usage error with exit code
    // 2.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "moxidel-editor-shots: needs one OUTPUT_DIR\n%s", usage);
        return 2;
    }
    try {
        Shots s;
        s.dir = argv[1];
        std::filesystem::create_directories(s.dir);
        // Set before the plug-in is built, so everything it creates reads the fake clock.
        diviva::ControlInterface::set_clock([] { return now; });
        // The factory builds an off-screen window of the editor's size, hands its ownership to the
        // plug-in and keeps only a raw pointer in s.window.
        s.effect = zevu::create_plugin(host_cb, nullptr, [&s] {
            auto w = std::make_unique<diviva::OffscreenWindow>(
                diviva::Size{editor_size.width, editor_size.height});
            s.window = w.get();
            return std::unique_ptr<diviva::WindowInterface>(std::move(w));
        });
        if (s.effect == nullptr) throw std::runtime_error("the plug-in could not be built");
        // dynamic_cast gives null when the editor is not a CarvelleGui; that case is reported
        // below.
        s.gui = dynamic_cast<CarvelleGui*>(zevu::Vst2Plugin::from(s.effect)->use_gui());
        if (s.gui == nullptr) throw std::runtime_error("the plug-in has no editor");
        if (s.effect->dispatcher(s.effect, vst2::effEditOpen, 0, 0, nullptr, 0.0f) != 1)
            throw std::runtime_error("the editor did not open");

        s.shot("program-00-one-line.png", "factory program 0: one delay line");

        const int programs = s.effect->numPrograms;
        int two_lines = -1;
        // The loop stops at the first program with two lines, leaving it selected; when none has
        // two, two_lines stays -1 and that shot is skipped.
        for (int p = 0; p < programs && two_lines < 0; ++p)
            if (s.line_count_of(p) == 2) two_lines = p;
        if (two_lines >= 0) {
            char name[64];
            // %02d pads the number, so program 3 gives program-03-two-lines.png.
            std::snprintf(name, sizeof name, "program-%02d-two-lines.png", two_lines);
            char program_name[32] = {};
            // Reads the name of the current program, which is two_lines because the loop stopped
            // on it; the buffer starts zeroed.
            s.effect->dispatcher(s.effect, vst2::effGetProgramName, 0, 0, program_name, 0.0f);
            const std::string what = std::string("factory program ") + std::to_string(two_lines) +
                                     " \"" + program_name + "\": two delay lines";
            s.shot(name, what.c_str());
        }

        // A click on the first line's delay time gives it the focus and shows its parameter.
        const LayoutPoint at = in_window(LayoutGroup::DelayLine1, delay_line_knobs[2].centre);
        // A left-button press, then a release with no buttons, at the knob's centre in window
        // coordinates.
        s.window->click({at.x, at.y}, diviva::MouseClick::Left);
        s.window->click({at.x, at.y}, 0);
        s.shot("focused-knob.png", "the first line's delay time focused, its parameter shown");

        // The editor is closed before the plug-in itself.
        s.effect->dispatcher(s.effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
        s.effect->dispatcher(s.effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moxidel-editor-shots: %s\n", e.what());
        return 1;
    }
}
