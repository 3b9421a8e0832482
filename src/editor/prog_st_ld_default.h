#pragma once

#include "editor/prog_st_ld_interface.h"

namespace zevu {

// The plain blend: every continuous parameter moves in a straight line between the two
// programs; a discrete one (a type, a waveform) takes the target's value at once, since its
// in-between values name other types rather than anything between the two.
class ProgStLdDefault : public ProgStLdInterface {
public:
    // Editor thread; allocates (sizes `out`).
    void interpolate(ProgramSlot& out, const ProgramSlot& from, const ProgramSlot& to,
                     double ratio) override;
};

} // namespace zevu
