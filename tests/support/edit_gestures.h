#pragma once

// What a host saw of the editor's gestures on one parameter: the audioMasterBeginEdit /
// audioMasterAutomate / audioMasterEndEdit calls, as a test host records them.

#include "vst2/vst2_abi.h"

namespace edit_gestures {

struct Count {
    int begins = 0;
    int ends = 0;
    int automates_inside = 0; // between a begin and its end
    int automates = 0;        // all, a release glide's after the end included
    bool other_index = false; // a call about another parameter
};

// Calls: anything with `opcode` and `index` members.
template <class Calls> Count count(const Calls& calls, int index) {
    Count n;
    int open = 0;
    for (const auto& c : calls) {
        if (c.index != index) {
            n.other_index = true;
            continue;
        }
        if (c.opcode == vst2::audioMasterBeginEdit) {
            ++n.begins;
            ++open;
        } else if (c.opcode == vst2::audioMasterEndEdit) {
            ++n.ends;
            --open;
        } else if (c.opcode == vst2::audioMasterAutomate) {
            ++n.automates;
            if (open > 0) ++n.automates_inside;
        }
    }
    return n;
}

} // namespace edit_gestures
