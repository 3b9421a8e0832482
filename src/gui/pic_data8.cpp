/*
 * Draws an opaque palette picture. After plan_copy clips the copy, each source byte selects a
 * 4-byte palette entry, which is copied into the target pixel.
 */
#include "gui/pic_data8.h"

#include <cstddef>
#include <cstring>

namespace diviva {

void PicData8::draw(const Box& box, const DrawTarget& target, const Box& clip) const {
    CopyPlan plan;
    if (!plan_copy(box, target, clip, plan)) return;
    for (std::int32_t row = 0; row < plan.rows; ++row) {
        const std::uint8_t* src =
            pixels_ + static_cast<std::ptrdiff_t>(plan.src_y + row) * size_.width + plan.src_x;
        std::uint8_t* dst = target.bytes_at(plan.dst_x, plan.dst_y + row);
        // The target advances four bytes per pixel while the source advances one.
        for (std::int32_t col = 0; col < plan.columns; ++col, dst += 4)
            std::memcpy(dst, palette_ + 4 * std::size_t{src[col]}, 4);
    }
}

} // namespace diviva
