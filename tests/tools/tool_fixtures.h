/*
 * Small file helpers for the tool tests: one writes a string to a path and the other reads a whole
 * file back, both in binary mode so the bytes pass through unchanged.
 */
#pragma once

#include "support/scratch_dir.h"

#include <fstream>
#include <iterator>
#include <string>

namespace tools_testing {

using testing_support::ScratchDir;

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace tools_testing
