/*
 * Blends each target parameter by ratio, except two: the flags parameter is taken straight from
 * the target, and the tempo is taken from the algorithm's live value. The target's extra data is
 * then copied unchanged.
 */
#include "editor/prog_interpolator.h"

#include "framework/dsp_interface.h"
#include "presets/program_slot.h"

#include <algorithm>
#include <cmath>

void ProgInterpolator::interpolate(zevu::ProgramSlot& out, const zevu::ProgramSlot& from,
                                   const zevu::ProgramSlot& to, double ratio) {
    const int n = to.get_nbr_params();
    out.resize_params(n);
    for (int k = 0; k < n; ++k) {
        const float b = to.get_param(k);
        // Parameters the source lacks start at the target's value, so they do not move.
        const float a = k < from.get_nbr_params() ? from.get_param(k) : b;
        out.set_param(k, blend(a, b, ratio));
    }
    if (n > FlagsIndex) out.set_param(FlagsIndex, to.get_param(FlagsIndex));
    zevu::DspInterface* algo = use_algo();
    if (n > TempoIndex && algo != nullptr && algo->get_nbr_params() > TempoIndex)
        out.set_param(TempoIndex, algo->use_param(TempoIndex)->get_normalized());
    out.resize_extra(to.get_extra_size());
    std::copy_n(to.use_extra(), to.get_extra_size(), out.use_extra());
}
