#include "testhost/plugin_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace testhost {

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

bool PluginLibrary::load(const std::string& path, std::string& error) {
    // dlopen looks a bare name up on the library search path; a host is given a file, and a
    // name that is a file here means that file.
    std::string file = path;
    struct stat st {};
    if (path.find('/') == std::string::npos && ::stat(path.c_str(), &st) == 0) file = "./" + path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* e = dlerror();
        error = e != nullptr ? e : "cannot load " + path;
        return false;
    }
    return true;
}

EntryProc PluginLibrary::entry(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<EntryProc>(dlsym(handle_, name));
}

} // namespace testhost
