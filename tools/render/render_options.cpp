/*
 * Parses the renderer's command line into a RenderOptions. parse_render_args walks argv once and
 * sends bare words to a file list. Each option, in --name=value or --name value form, goes to
 * apply_option, which checks the value and sets or appends the matching field. The work happens on
 * a local copy that reaches the caller's options only on success. An option that takes_value names
 * but apply_option does not handle is reported as unknown.
 */
#include "render/render_options.h"

#include "framework/text_buffer.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace offline {

namespace {

// Events are placed by frame in a 64-bit count; a day is far beyond any render and keeps the
// product exact at any rate.
constexpr double MaxEventSeconds = 86400.0;

// Messages are one line whatever the user typed: a file name with a line break must not split
// the message a script greps for.
std::string one_line(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// The whole text must be the number: "120bpm" or "2 s" are more likely typos than intent.
bool read_number(std::string_view text, double& out) {
    std::size_t used = 0;
    double x = 0.0;
    // Comparing `used` with the size rejects trailing text: "120bpm" leaves "bpm" unread and
    // fails.
    if (!zevu::scan_double(text, x, &used) || used != text.size()) return false;
    out = x;
    return true;
}

bool read_int(std::string_view text, int& out) {
    int x = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, x);
    // from_chars takes no leading '+' or space, so "+3" and " 3" fail; a number beyond int gives
    // an error code rather than wrapping.
    if (r.ec != std::errc() || r.ptr != end || text.empty()) return false;
    out = x;
    return true;
}

// "B0 07 7F": three bytes in hex, a status byte first.
bool read_midi_bytes(std::string_view text, std::array<std::uint8_t, 3>& out) {
    std::size_t k = 0;
    // Spaces may come anywhere, so " B0 07 7F " and "B0077F" both read as three bytes; each byte
    // is exactly two hex digits.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // A fourth byte, or a lone digit at the end, fails the parse.
        if (k == 3 || i + 2 > text.size()) return false;
        unsigned v = 0;
        const auto r = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        // The ptr check refuses a pair such as "7G", where only the first character is a hex
        // digit.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 2) return false;
        out[k++] = static_cast<std::uint8_t>(v);
        i += 2;
    }
    // The first byte needs its top bit set and the two data bytes must not have it: "90 3C 80"
    // fails on the 0x80.
    return k == 3 && out[0] >= 0x80 && out[1] < 0x80 && out[2] < 0x80;
}

// Applies one option with its value; returns an empty string or the problem.
std::string apply_option(std::string_view name, std::string_view value, RenderOptions& o) {
    if (name == "--param") {
        // Only the first '=' splits, so "Mode=a=b" sets Mode to the text "a=b"; an empty text
        // after '=' is allowed.
        const auto eq = value.find('=');
        if (eq == std::string_view::npos)
            return "--param needs NAME=TEXT, got \"" + one_line(value) + "\"";
        if (eq == 0) return "--param \"" + one_line(value) + "\" has no parameter name";
        o.params.emplace_back(std::string(value.substr(0, eq)), std::string(value.substr(eq + 1)));
        return {};
    }
    if (name == "--value") {
        const auto eq = value.find('=');
        double x = 0.0;
        // The range test is negated so that a NaN, which fails every comparison, is refused too.
        if (eq == std::string_view::npos || eq == 0 || !read_number(value.substr(eq + 1), x) ||
            !(x >= 0.0 && x <= 1.0))
            return "--value needs NAME=X with X from 0 to 1, got \"" + one_line(value) + "\"";
        o.values.emplace_back(std::string(value.substr(0, eq)), x);
        return {};
    }
    if (name == "--automate") {
        const auto colon = value.find(':');
        // The '=' is searched from the colon on, so "1.5:Mix=0.3" gives time 1.5, name "Mix",
        // value 0.3; eq == colon + 1 rejects an empty name.
        const auto eq = value.find('=', colon == std::string_view::npos ? 0 : colon);
        double at = 0.0, x = 0.0;
        if (colon == std::string_view::npos || eq == std::string_view::npos || eq == colon + 1 ||
            !read_number(value.substr(0, colon), at) || !read_number(value.substr(eq + 1), x))
            return "--automate needs SECONDS:NAME=X with X from 0 to 1, got \"" + one_line(value) +
                   "\"";
        if (!(at >= 0.0 && at <= MaxEventSeconds))
            return "--automate \"" + one_line(value) + "\": the time must be from 0 to " +
                   zevu::format_fixed(MaxEventSeconds, 0) + " seconds";
        if (!(x >= 0.0 && x <= 1.0))
            return "--automate \"" + one_line(value) + "\": the value must be from 0 to 1";
        o.automation.push_back({at, std::string(value.substr(colon + 1, eq - colon - 1)), x});
        return {};
    }
    if (name == "--midi") {
        const auto colon = value.find(':');
        double at = 0.0;
        std::array<std::uint8_t, 3> bytes{};
        // Only the first colon splits; everything after it must be the three hex bytes.
        if (colon == std::string_view::npos || !read_number(value.substr(0, colon), at) ||
            !read_midi_bytes(value.substr(colon + 1), bytes))
            return "--midi needs SECONDS:STATUS DATA1 DATA2 in hex (\"2.5:B0 07 7F\"), got \"" +
                   one_line(value) + "\"";
        if (!(at >= 0.0 && at <= MaxEventSeconds))
            return "--midi \"" + one_line(value) + "\": the time must be from 0 to " +
                   zevu::format_fixed(MaxEventSeconds, 0) + " seconds";
        o.midi.push_back({at, bytes});
        return {};
    }
    if (name == "--plugin") {
        if (value.empty()) return "--plugin needs the path of a plug-in library";
        o.plugin = std::string(value);
        return {};
    }
    if (name == "--program") {
        int n = 0;
        if (!read_int(value, n) || n < 0)
            return "--program needs a program number, got \"" + one_line(value) + "\"";
        o.program = n;
        return {};
    }
    if (name == "--tempo") {
        double x = 0.0;
        if (!read_number(value, x) || !(x > 0.0))
            return "--tempo needs a positive number of beats per minute, got \"" + one_line(value) +
                   "\"";
        o.tempo = x;
        return {};
    }
    if (name == "--block") {
        int n = 0;
        if (!read_int(value, n) || n < 1 || n > 65536)
            return "--block needs a whole number of frames from 1 to 65536, got \"" +
                   one_line(value) + "\"";
        o.block = n;
        return {};
    }
    if (name == "--tail") {
        double x = 0.0;
        if (!read_number(value, x) || x < 0.0 || x > 600.0)
            return "--tail needs a number of seconds from 0 to 600, got \"" + one_line(value) +
                   "\"";
        o.tail_seconds = x;
        return {};
    }
    if (name == "--format") {
        if (!parse_sample_format(std::string(value), o.format))
            return "--format needs 16, 24 or float, got \"" + one_line(value) + "\"";
        return {};
    }
    if (name == "--nrpn-mode") {
        // Only the exact texts "0" and "1" pass; "01" or " 1" are refused.
        if (value != "0" && value != "1")
            return "--nrpn-mode needs 0 (CC 99 carries the low half) or 1, got \"" +
                   one_line(value) + "\"";
        o.nrpn_mode = value == "1" ? 1 : 0;
        return {};
    }
    return "unknown option " + one_line(name);
}

bool takes_value(std::string_view name) {
    return name == "--param" || name == "--value" || name == "--automate" || name == "--midi" ||
           name == "--program" || name == "--plugin" || name == "--tempo" || name == "--block" ||
           name == "--tail" || name == "--format" || name == "--nrpn-mode";
}

} // namespace

bool parse_render_args(int argc, char** argv, RenderOptions& options, std::string& error) {
    RenderOptions o;
    std::vector<std::string> files;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        // A null argv entry becomes an empty string, which then counts as a file name.
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // A lone "-" is a file name by convention, not an option.
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::string problem;
        const auto eq = arg.find('=');
        // The '=' form is tried only for options that take a value, so "--quiet=1" falls through
        // and is reported as unknown.
        if (eq != std::string_view::npos && arg.starts_with("--") &&
            takes_value(arg.substr(0, eq))) {
            problem = apply_option(arg.substr(0, eq), arg.substr(eq + 1), o);
        } else if (arg == "--list-programs") {
            o.list_programs = true;
            continue;
        } else if (arg == "--list-params") {
            o.list_params = true;
            continue;
        } else if (arg == "--force") {
            o.force = true;
            continue;
        } else if (arg == "--quiet") {
            o.quiet = true;
            continue;
        } else if (takes_value(arg)) {
            // The separated form takes the next argument whatever it looks like, so "--param
            // --x=1" uses "--x=1" as the value.
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            ++i;
            problem = apply_option(arg, argv[i] != nullptr ? argv[i] : "", o);
        } else {
            problem = "unknown option " + one_line(arg);
        }
        if (!problem.empty()) {
            error = problem;
            return false;
        }
    }
    // A listing needs no files: with none given it succeeds and leaves input and output empty.
    // Once any file is given, the two-file rule below applies.
    if ((o.list_programs || o.list_params) && files.empty()) {
        options = o;
        return true;
    }
    // Example: one file gives "missing OUTPUT file"; three give an error naming the third.
    if (files.size() < 2) {
        error = files.empty() ? "missing INPUT and OUTPUT files" : "missing OUTPUT file";
        return false;
    }
    if (files.size() > 2) {
        error = "unexpected argument \"" + one_line(files[2]) + "\" after INPUT and OUTPUT";
        return false;
    }
    o.input = files[0];
    o.output = files[1];
    options = std::move(o);
    return true;
}

} // namespace offline
