#pragma once

#include "host/param_priority.h"
#include "vst2/vst2_abi.h"

namespace zevu {

// Builds the plug-in as `main` does; null when the host answers audioMasterVersion with 0 or
// anything fails, with nothing left allocated. Tests pass their own clock.
vst2::AEffect* create_plugin(vst2::HostCallback host, ParamPriorityList::Clock clock);

} // namespace zevu
