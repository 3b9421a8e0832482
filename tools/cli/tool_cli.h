#pragma once

#include <string>

namespace offline {

// The product's version as the tools print it ("1.34"), from the one definition the plug-in
// reports to hosts.
std::string version_text();

// What every tool answers before anything else: --help (or -h) prints `usage` on standard
// output, --version the tool's name and the version; both exit 0. Arguments after "--" are
// file names. Returns the exit code when one of them was asked, or -1 to carry on.
int answer_help_and_version(int argc, char** argv, const char* tool, const char* usage);

} // namespace offline
