/*
 * Draws an opaque picture of 4-byte pixels by copying each clipped row into the target with one
 * memcpy. plan_copy works out the rows, columns and offsets.
 */
#include "gui/pic_data24.h"

#include <cstddef>
#include <cstring>

namespace diviva {

void PicData24::draw(const Box& box, const DrawTarget& target, const Box& clip) const {
    CopyPlan plan;
    if (!plan_copy(box, target, clip, plan)) return;
    for (std::int32_t row = 0; row < plan.rows; ++row) {
        const std::uint8_t* src =
            pixels_ +
            4 * (static_cast<std::ptrdiff_t>(plan.src_y + row) * size_.width + plan.src_x);
        std::memcpy(target.bytes_at(plan.dst_x, plan.dst_y + row), src,
                    4 * static_cast<std::size_t>(plan.columns));
    }
}

} // namespace diviva
