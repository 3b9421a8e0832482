#pragma once

#include <vector>

namespace diviva {
class ControlInterface;
}

namespace zevu {
class ListenerBase;
}

// One entry per plug-in parameter: the control that shows it and the listener that ties the
// two together; both null for a parameter without a control. Owned by the editor, filled while
// it is built and unchanged afterwards.
struct ParamBinding {
    diviva::ControlInterface* control = nullptr;
    zevu::ListenerBase* listener = nullptr;
};

using ParamBindingTable = std::vector<ParamBinding>;
