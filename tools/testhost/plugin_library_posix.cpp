#include "testhost/plugin_library.h"

#include <dlfcn.h>

namespace testhost {

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

bool PluginLibrary::load(const std::string& path, std::string& error) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
