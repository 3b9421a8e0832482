#pragma once

#include <string>

namespace offline {

// The plug-in library shipped beside the running tool: dist/bin/TOOL uses
// dist/linux-x86_64/moxidel.so; in the build tree the library lies in plugin/ beside bin/.
std::string default_plugin();

} // namespace offline
