#include "sys/library_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace sys {

namespace {
// Any address inside the library locates it.
void anchor() {}
} // namespace

std::string library_directory() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&anchor), &info) == 0 || info.dli_fname == nullptr)
        return {};
    // A host may have loaded us by a relative path; the folder must not depend on where the
    // host's working directory is later.
    char resolved[PATH_MAX];
    const std::string path =
        realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

char path_separator() {
    return '/';
}

} // namespace sys
