#include "sys/library_path.h"

#include <windows.h>

namespace sys {

namespace {
HMODULE own_module() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&own_module), &module);
    return module;
}
} // namespace

std::string library_directory() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(own_module(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    const std::string full(path, n);
    const auto slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

char path_separator() {
    return '\\';
}

} // namespace sys
