#pragma once

#include "framework/normalized_param_interface.h"

namespace zevu {

// Parameter kinds the registry files into lists of their own. No parameter of this plug-in is
// of either kind; the lists exist for the framework's other users.
class MidiModParam : public virtual NormalizedParamInterface {};
class MultiModParam : public virtual NormalizedParamInterface {};

} // namespace zevu
