#pragma once

#include "vst2/vst2_abi.h"

#include <string>

namespace testhost {

using EntryProc = vst2::AEffect*(VST2_CALL*)(vst2::HostCallback);

// A plug-in library loaded the way hosts load it: by file, then its entry by name.
class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool load(const std::string& path, std::string& error);
    // "VSTPluginMain" or "main"; null when the library does not export it.
    EntryProc entry(const char* name) const;

private:
    void* handle_ = nullptr;
};

} // namespace testhost
