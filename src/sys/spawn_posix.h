#pragma once

#include <string>
#include <vector>

namespace sys {

// Runs a program found on PATH with an argument vector (never through a shell) and waits for
// it. Answers its exit status, or -1 when it could not be started; its standard output goes to
// `output` when given.
int run_program(const std::vector<std::string>& argv, std::string* output = nullptr);
// Whether a program is on PATH.
bool program_exists(const std::string& name);
// Whether a graphical session is there for a dialog.
bool has_display();

} // namespace sys
