/*
 * Applies a stored program to a render target parameter by parameter, then runs a source through
 * the target in fixed-size host blocks into a stereo buffer as long as the source.
 */
#include "program_report/program_render.h"

#include <algorithm>

namespace programs {

void apply_program(offline::RenderTarget& target, const zevu::ProgramSlot& program) {
    // Only indices both sides have are set: a program's extra values are dropped, and target
    // parameters beyond the program keep their current values.
    const int n = std::min(target.param_count(), program.get_nbr_params());
    for (int i = 0; i < n; ++i)
        target.set_param_normalized(i, program.get_param(i));
}

Stereo process(offline::RenderTarget& target, const Stereo& source, int block) {
    target.start();
    // The input is copied because the source is const and the block pointers handed to the target
    // are non-const.
    Stereo in = source, out{std::vector<float>(source.size()), std::vector<float>(source.size())};
    for (std::size_t pos = 0; pos < source.size(); pos += static_cast<std::size_t>(block)) {
        // The last block may be shorter: 1000 frames in 512-frame blocks run as 512 then 488.
        const int len = static_cast<int>(std::min<std::size_t>(block, source.size() - pos));
        float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        target.process(ins, outs, len);
    }
    return out;
}

} // namespace programs
