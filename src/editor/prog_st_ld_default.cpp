/*
 * The default blend: each target parameter the algorithm reports as discrete jumps to the target
 * value, the rest blend by ratio, and the target's extra data is copied whole.
 */
#include "editor/prog_st_ld_default.h"

#include "framework/dsp_interface.h"
#include "presets/program_slot.h"

#include <algorithm>
#include <cmath>

namespace zevu {

void ProgStLdDefault::interpolate(ProgramSlot& out, const ProgramSlot& from, const ProgramSlot& to,
                                  double ratio) {
    const int n = to.get_nbr_params();
    out.resize_params(n);
    DspInterface* algo = use_algo();
    // Parameters past the algorithm's count count as continuous and are blended. With no
    // algorithm, every parameter does.
    const int known = algo != nullptr ? algo->get_nbr_params() : 0;
    for (int k = 0; k < n; ++k) {
        const float b = to.get_param(k);
        // A memory from another version may be shorter: what it lacks starts at the target.
        const float a = k < from.get_nbr_params() ? from.get_param(k) : b;
        const bool discrete = k < known && algo->use_param(k)->is_discrete();
        out.set_param(k, discrete ? b : blend(a, b, ratio));
    }
    // Extra data is never blended; the output gets the target's block as is.
    out.resize_extra(to.get_extra_size());
    std::copy_n(to.use_extra(), to.get_extra_size(), out.use_extra());
}

} // namespace zevu
