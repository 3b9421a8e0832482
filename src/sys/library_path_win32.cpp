/*
 * Finds the plug-in library's folder from its own module's path, not from the host program's path.
 */
#include "sys/library_path.h"

#include "sys/own_module_win32.h"

#include <windows.h>

namespace sys {

std::string library_directory() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(own_module(), path, MAX_PATH);
    // A result of MAX_PATH means the path was cut, so it counts as failure.
    if (n == 0 || n >= MAX_PATH) return {};
    const std::string full(path, n);
    const auto slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

char path_separator() {
    return '\\';
}

} // namespace sys
