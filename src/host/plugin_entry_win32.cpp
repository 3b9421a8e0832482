// The library's exported entry; moxidel.def also exports it under the older name "main".
#include "host/plugin_entry.h"

extern "C" vst2::AEffect* VST2_CALL VSTPluginMain(vst2::HostCallback host) {
    return zevu::create_plugin(host, nullptr);
}
