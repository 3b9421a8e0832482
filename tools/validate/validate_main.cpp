// moxidel-validate: loads a VST 2 plug-in library and runs it through the battery strict hosts
// and validators run, through the C interface only. One line per check; exit 1 when any fails.
#include "check.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// Printed to stdout for --help, and to stderr after every usage error.
const char* const Usage = R"(usage: moxidel-validate [options] PLUGIN

Runs a VST 2 plug-in library through a host's battery of checks: open and close, programs,
state, sample rates and block sizes, threads, numerics, locale and the editor. Prints one line
per check (PASS, FAIL or SKIP, with the reason) and exits 1 when any check fails.

options:
  --list          print the names of the checks and exit
  --only NAME     run only the check of that name (repeatable)
  --seconds S     seconds of audio for the checks that run threads (default 4)
  --seed N        seed for every random choice (default 1)
  --help          this text
)";

// Fixes the order of the checks: both --list and the run loop follow it, and --only names must
// match the names these add functions give.
std::vector<validate::Check> battery() {
    std::vector<validate::Check> list;
    validate::add_lifecycle_checks(list);
    validate::add_program_checks(list);
    validate::add_state_checks(list);
    validate::add_rate_block_checks(list);
    validate::add_thread_checks(list);
    validate::add_numeric_checks(list);
    validate::add_locale_checks(list);
    validate::add_editor_checks(list);
    return list;
}

// Returns 2, which keeps a bad command line apart from exit 1 for a failed check or a library that
// would not load.
int usage_error(const std::string& why) {
    std::fprintf(stderr, "moxidel-validate: %s\n%s", why.c_str(), Usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    validate::Target target;
    std::vector<std::string> only;
    bool list = false;
    // An option that takes a value matches only when another argument follows it, so a trailing
    // "--seed" falls through to the dash branch and is reported as an unknown option or missing
    // value.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (a == "--list") {
            list = true;
        } else if (a == "--only" && has_value) {
            only.push_back(argv[++i]);
        } else if (a == "--seconds" && has_value) {
            char* end = nullptr;
            target.thread_seconds = std::strtod(argv[++i], &end);
            // The end pointer must reach the terminator, so "4x" is rejected; the negated range
            // test also rejects NaN, since every comparison with NaN is false, and the accepted
            // range is above 0 up to 600.
            if (*end != '\0' || !(target.thread_seconds > 0.0 && target.thread_seconds <= 600.0))
                return usage_error("--seconds wants a number of seconds above 0");
        } else if (a == "--seed" && has_value) {
            char* end = nullptr;
            target.seed = static_cast<unsigned>(std::strtoul(argv[++i], &end, 10));
            if (*end != '\0') return usage_error("--seed wants a whole number");
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("unknown option or missing value: " + a);
        } else if (target.path.empty()) {
            target.path = a;
        } else {
            return usage_error("one plug-in library at a time");
        }
    }

    // The list is printed before the path is checked, so --list works without naming a plug-in.
    const std::vector<validate::Check> checks = battery();
    if (list) {
        for (const validate::Check& c : checks)
            std::printf("%s\n", c.name.c_str());
        return 0;
    }
    // Every --only name is checked before anything is loaded, so a misspelt name ends with exit 2
    // without touching the plug-in.
    for (const std::string& name : only) {
        bool known = false;
        for (const validate::Check& c : checks)
            known = known || c.name == name;
        if (!known) return usage_error("no check named \"" + name + "\" (see --list)");
    }
    if (target.path.empty()) return usage_error("which plug-in library?");

    // The runner holds the library for the checks, except while a cold check loads it itself.
    std::unique_ptr<testhost::PluginLibrary> library;
    // Replaces any held library and sets target.entry, trying "VSTPluginMain" first and "main"
    // second.
    auto load = [&]() -> bool {
        library = std::make_unique<testhost::PluginLibrary>();
        std::string error;
        if (!library->load(target.path, error)) {
            std::fprintf(stderr, "moxidel-validate: %s\n", error.c_str());
            return false;
        }
        target.entry = library->entry("VSTPluginMain");
        if (target.entry == nullptr) target.entry = library->entry("main");
        if (target.entry == nullptr) {
            std::fprintf(stderr, "moxidel-validate: %s exports no VST 2 entry\n",
                         target.path.c_str());
            return false;
        }
        return true;
    };
    // A library that cannot be loaded exits 1 before any check runs, with no PASS, FAIL or SKIP
    // lines.
    if (!load()) return 1;
    std::printf("moxidel-validate: %s (%d-bit host, seed %u)\n", target.path.c_str(),
                static_cast<int>(sizeof(void*) * 8), target.seed);
    std::fflush(stdout);

    int failed = 0, passed = 0, skipped = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const validate::Check& c : checks) {
        if (!only.empty()) {
            bool wanted = false;
            for (const std::string& name : only)
                wanted = wanted || c.name == name;
            if (!wanted) continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        validate::Verdict v;
        // For a cold check, the runner drops its library and clears the entry so the check must
        // load the plug-in itself; load() below reopens it for the checks that follow.
        if (c.cold) {
            library.reset();
            target.entry = nullptr;
        }
        // An exception derived from std::exception becomes a FAIL carrying its message, and the
        // remaining checks still run.
        try {
            v = c.run(target);
        } catch (const std::exception& e) {
            v = validate::Verdict::fail(std::string("exception: ") + e.what());
        }
        // If the reload fails, the run stops at once with exit 1 and prints no summary line.
        if (c.cold && !load()) return 1;
        // t0 is taken before the cold unload, so the printed time also covers the reload, e.g. a
        // 0.40 s check plus a 0.05 s reload shows as [0.45 s].
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const char* word = v.outcome == validate::Outcome::Pass   ? "PASS"
                           : v.outcome == validate::Outcome::Fail ? "FAIL"
                                                                  : "SKIP";
        // The colon appears only when there is a detail, e.g. "PASS  name  [0.01 s]" or "FAIL
        // name: reason  [0.12 s]".
        std::printf("%s  %s%s%s  [%.2f s]\n", word, c.name.c_str(), v.detail.empty() ? "" : ": ",
                    v.detail.c_str(), took);
        std::fflush(stdout);
        (v.outcome == validate::Outcome::Pass   ? passed
         : v.outcome == validate::Outcome::Fail ? failed
                                                : skipped)++;
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d passed, %d failed, %d skipped in %.1f s\n", passed, failed, skipped, total);
    // Skipped checks do not affect the exit code; only a failed check makes it 1.
    return failed > 0 ? 1 : 0;
}
