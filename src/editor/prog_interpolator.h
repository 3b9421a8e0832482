#pragma once

#include "editor/prog_st_ld_interface.h"

// This plug-in's blend. The flags (which lines run, how they are wired) cannot sensibly be
// half one and half the other, so they take the target's at once; the tempo belongs to the
// session, not to the sound, so a morph never moves it; everything else, types and waveforms
// included, glides from one program to the other.
class ProgInterpolator : public zevu::ProgStLdInterface {
public:
    static constexpr int FlagsIndex = 0;
    static constexpr int TempoIndex = 1;

    // Editor thread; allocates (sizes `out`).
    void interpolate(zevu::ProgramSlot& out, const zevu::ProgramSlot& from,
                     const zevu::ProgramSlot& to, double ratio) override;
};
