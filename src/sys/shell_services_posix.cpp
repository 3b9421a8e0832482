/*
 * Shell services built on zenity, run through run_program, with the debugger output as the
 * fallback when there is no display or no zenity. Answers come from zenity's exit status: 0
 * accepted, 1 cancelled, anything else failed.
 */
#include "sys/debug_output.h"
#include "sys/file_selector.h"
#include "sys/simple_message_box.h"
#include "sys/spawn_posix.h"

#include <cstring>
#include <filesystem>

namespace sys {

int FileSelector::select_system(bool save) {
    if (!has_display() || !program_exists("zenity")) return Failed;
    std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + title_};
    if (save) argv.push_back("--save");
    if (!path_.empty()) argv.push_back("--filename=" + path_);
    // The selected type first, so the chooser starts with it.
    const int n = static_cast<int>(types_.size());
    // The loop rotates the list so the selected_ type comes first: with three types and selected_
    // 1 the order is 1, 2, 0. With no types the loop never runs, so the modulo is never taken by
    // zero.
    for (int k = 0; k < n; ++k) {
        const auto& [description, pattern] = types_[static_cast<std::size_t>((k + selected_) % n)];
        argv.push_back("--file-filter=" + description + " | " + pattern);
    }
    std::string out;
    const int status = run_program(argv, &out);
    if (status == 1) return Cancelled;
    if (status != 0) return Failed;
    // Without this, the line break after the chosen path would become part of path_.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    if (out.empty()) return Cancelled;
    path_ = out;
    return Chosen;
}

int SimpleMessageBox::show_system(const std::string& text, const std::string& caption, int buttons,
                                  int) {
    if (has_display() && program_exists("zenity")) {
        std::vector<std::string> argv = {"zenity", buttons == Ok ? "--info" : "--question",
                                         "--title=" + caption, "--no-markup", "--text=" + text};
        if (buttons == OkCancel)
            argv.insert(argv.end(), {"--ok-label=OK", "--cancel-label=Cancel"});
        const int status = run_program(argv);
        // default_button is not passed to zenity. Any status other than 0 or 1 falls through to
        // the text output below.
        if (status == 0) return 0;
        if (status == 1) return 1;
    }
    debug_output(caption + ": " + text + "\n");
    return -1;
}

int open_url_system(const std::string& url) {
    if (is_web_url(url) && run_program({"xdg-open", url}) == 0) return 0;
    debug_output("sys::open_url: Error: couldn't open html browser.\n");
    return -1;
}

void report_system_error(int code) {
    char buf[4096] = {};
    // strerror_r may answer a pointer to its own text instead of filling buf, so that answer is
    // preferred when it is not null.
    const char* text = strerror_r(code, buf, sizeof(buf));
    debug_output(std::string(text != nullptr ? text : buf) + "\n");
}

} // namespace sys
