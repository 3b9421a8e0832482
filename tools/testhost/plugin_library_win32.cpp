/*
 * Loads a plug-in library with LoadLibraryA, finds its entry with GetProcAddress and frees it in
 * the destructor. After a failed load handle_ stays null, so entry answers null, and the error
 * text carries GetLastError's code.
 */
#include "testhost/plugin_library.h"

#include <windows.h>

namespace testhost {

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool PluginLibrary::load(const std::string& path, std::string& error) {
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

EntryProc PluginLibrary::entry(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    // FARPROC is a placeholder type: through void* to the entry's real signature.
    void* proc = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
    return reinterpret_cast<EntryProc>(proc);
}

} // namespace testhost
