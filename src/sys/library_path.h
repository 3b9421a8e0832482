#pragma once

#include <string>

namespace sys {

// The folder of the file this code was loaded from (the plug-in library), with its trailing
// separator; empty when it cannot be found.
std::string library_directory();
// The separator of paths on this system.
char path_separator();

} // namespace sys
