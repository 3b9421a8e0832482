/*
 * Shared command-line handling for the tools: the version text, and the early answer to --help, -h
 * and --version.
 */
#include "cli/tool_cli.h"

#include "framework/version.h"

#include <cstdio>
#include <cstring>

namespace offline {

std::string version_text() {
    char text[32];
    // %g prints the version without trailing zeros.
    std::snprintf(text, sizeof(text), "%g", zevu::PluginVersion);
    return text;
}

int answer_help_and_version(int argc, char** argv, const char* tool, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        // Scanning stops at "--", so a file named "--help" after it is not taken as an option.
        if (argv[i] == nullptr || std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            // A failed flush of standard output turns the exit code into 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", tool, version_text().c_str());
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    return -1;
}

} // namespace offline
