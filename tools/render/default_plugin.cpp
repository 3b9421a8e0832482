/*
 * Finds the plug-in library from the running executable's own path, read through /proc/self/exe,
 * trying the distribution layout before the build-tree layout.
 */
#include "render/default_plugin.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace offline {

std::string default_plugin() {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    // When the executable's path cannot be read, only the bare library name is returned.
    if (n <= 0) return "moxidel.so";
    const std::filesystem::path dir =
        std::filesystem::path(std::string(exe, static_cast<std::size_t>(n))).parent_path();
    for (const auto& candidate :
         {dir / ".." / "linux-x86_64" / "moxidel.so", dir / ".." / "plugin" / "moxidel.so"})
        if (std::filesystem::exists(candidate)) return candidate.lexically_normal().string();
    // If neither candidate exists, the distribution path is still returned.
    return (dir / ".." / "linux-x86_64" / "moxidel.so").lexically_normal().string();
}

} // namespace offline
