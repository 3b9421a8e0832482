#pragma once

#include "testhost/plugin_library.h"

#include <functional>
#include <string>
#include <vector>

namespace validate {

enum class Outcome { Pass, Fail, Skip };

// What one check found: the outcome and, for a failure or a skip, why (one line).
struct Verdict {
    Outcome outcome = Outcome::Pass;
    std::string detail;

    static Verdict pass(std::string note = {}) { return {Outcome::Pass, std::move(note)}; }
    static Verdict fail(std::string why) { return {Outcome::Fail, std::move(why)}; }
    static Verdict skip(std::string why) { return {Outcome::Skip, std::move(why)}; }
    bool failed() const { return outcome == Outcome::Fail; }
};

// What every check is given: the library under test, already loaded, and the run's settings.
struct Target {
    std::string path;
    testhost::EntryProc entry = nullptr;
    // Seconds of audio for the checks that run threads against each other.
    double thread_seconds = 4.0;
    // Seed of every random choice, printed so a failure can be repeated.
    unsigned seed = 1;
};

// One check of the battery. Called on the main thread; may start threads of its own and must
// have joined them before it answers.
struct Check {
    std::string name;
    std::function<Verdict(const Target&)> run;
    // Run with the library not loaded by the runner (the check loads it itself), so that each
    // load is a first load.
    bool cold = false;
};

// Each theme appends its checks, in the order they run.
void add_lifecycle_checks(std::vector<Check>& list);
void add_program_checks(std::vector<Check>& list);
void add_state_checks(std::vector<Check>& list);
void add_rate_block_checks(std::vector<Check>& list);
void add_thread_checks(std::vector<Check>& list);
void add_numeric_checks(std::vector<Check>& list);
void add_locale_checks(std::vector<Check>& list);
void add_editor_checks(std::vector<Check>& list);

} // namespace validate
