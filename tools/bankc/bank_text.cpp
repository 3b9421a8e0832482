/*
 * Parses program text line by line into program slots, then fills the bank. Each [Name] header
 * stores the program before it from the algorithm's state and resets the parameters. Each NAME =
 * VALUE line then changes one parameter of the algorithm, so settings build up in algo until the
 * next header or the end of the text. The bank is resized and filled only after the whole text has
 * compiled.
 */
#include "bankc/bank_text.h"

#include "bankc/param_setting.h"

#include "framework/text_buffer.h"
#include "presets/program_slot.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace factory {

namespace {

// Strips spaces, tabs and carriage returns at both ends, so CRLF text reads the same as LF text. A
// line of only blanks becomes empty.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

bool compile_bank_text(const std::string& text, zevu::DspInterface& algo, zevu::BankManager& bank,
                       std::string& error) {
    std::vector<zevu::ProgramSlot> programs;
    bool open = false;
    // The open flag keeps a program from being stored twice, for example by the final close after
    // a header that was already closed.
    auto close = [&] {
        if (open) {
            algo.store_program(programs.back());
            open = false;
        }
    };
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string s = trim(raw);
        const std::string where = "line " + std::to_string(line) + ": ";
        if (s.empty() || s[0] == '#') continue;
        // A header such as "[ ]" is refused because its trimmed name is empty.
        if (s.front() == '[') {
            if (s.back() != ']' || trim(s.substr(1, s.size() - 2)).empty()) {
                error = where + "a program starts with [Name]";
                return false;
            }
            close();
            // Resetting before each program keeps the previous program's settings from leaking
            // into the next one.
            algo.reset_params();
            programs.emplace_back();
            programs.back().set_name(trim(s.substr(1, s.size() - 2)));
            open = true;
            continue;
        }
        if (!open) {
            error = where + "a setting outside a program";
            return false;
        }
        const auto eq = s.find('=');
        if (eq == std::string::npos) {
            error = where + "expected NAME = VALUE";
            return false;
        }
        // The line splits at the first '=', so a value may itself contain '='.
        const std::string name = trim(s.substr(0, eq)), value = trim(s.substr(eq + 1));
        const int index = find_param(algo, name);
        if (index < 0) {
            error = where + "no parameter named \"" + name + "\"";
            return false;
        }
        zevu::NormalizedParamInterface* p = algo.use_param(index);
        InProcessSettingParam reader(*p);
        // read_setting answers a negative number for a text the parameter refuses.
        const float n = read_setting(reader, value);
        if (n < 0.0f) {
            error = where + "\"" + value + "\" is not a value of " + name;
            return false;
        }
        p->change_normalized(n);
    }
    // The last program has no header after it, so it is stored here.
    close();
    if (programs.empty()) {
        error = "no program";
        return false;
    }
    // Any error returns before this point, so a failed compile leaves the bank untouched.
    bank.resize(static_cast<int>(programs.size()));
    for (std::size_t i = 0; i < programs.size(); ++i)
        bank.set_program(static_cast<int>(i), programs[i]);
    return true;
}

} // namespace factory
