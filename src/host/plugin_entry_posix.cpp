// The library's exported entry names.
#include "host/plugin_entry.h"

extern "C" {

__attribute__((visibility("default"))) vst2::AEffect* VST2_CALL
VSTPluginMain(vst2::HostCallback host) {
    return zevu::create_plugin(host, nullptr);
}

// Older hosts look for "main"; C++ reserves that name, so the symbol gets it from the assembler.
__attribute__((visibility("default"))) vst2::AEffect* VST2_CALL
moxidel_main(vst2::HostCallback host) __asm__("main");
vst2::AEffect* VST2_CALL moxidel_main(vst2::HostCallback host) {
    return zevu::create_plugin(host, nullptr);
}
}
