/*
 * Holds the drawing steps shared by picture classes. draw_at splits a float position into whole
 * and fraction, drops the fraction and passes the whole part to draw_whole. draw_whole clips the
 * region to the target, turns it into a picture box and hands a matching sub-target to the
 * subclass's draw. Those draw methods call plan_copy to find which rows and columns to copy. The
 * rotated variants draw nothing, and the opacity variant draws as draw_at does.
 */
#include "gui/pic_data_interface.h"

#include <algorithm>
#include <cmath>

namespace diviva {

void PicDataInterface::draw_rotated(float, float, const Box&, float, const DrawTarget&,
                                    const Box&) const {}

void PicDataInterface::draw_rotated_opacity(float, float, const Box&, float, const DrawTarget&,
                                            const Box&, float) const {}

void PicDataInterface::draw_at(float x, float y, const Box& region, const DrawTarget& target,
                               const Box& clip) const {
    std::int64_t ix = 0, iy = 0;
    double fx = 0.0, fy = 0.0;
    // A position that is NaN or beyond PositionLimit in size draws nothing.
    if (!split_position(x, ix, fx) || !split_position(y, iy, fy)) return;
    draw_whole(ix, iy, region, target, clip);
}

void PicDataInterface::draw_at_opacity(float x, float y, const Box& region,
                                       const DrawTarget& target, const Box& clip, float) const {
    draw_at(x, y, region, target, clip);
}

bool PicDataInterface::plan_copy(const Box& box, const DrawTarget& target, const Box& clip,
                                 CopyPlan& plan) const {
    if (target.is_empty()) return false;
    // Box {10, 10, 50, 50} with an unlimited clip over a 20 by 20 picture gives src {10, 10, 20,
    // 20}, offsets 0 and 0, and 10 columns unless the target is narrower.
    const Box src = intersect(intersect(box, clip), Box{0, 0, size_.width, size_.height});
    if (src.is_empty()) return false;
    // src lies inside box, so both offsets are at least 0.
    const std::int64_t dst_x = std::int64_t{src.left} - box.left;
    const std::int64_t dst_y = std::int64_t{src.top} - box.top;
    // A source that starts past the target's far edge leaves nothing to copy.
    if (dst_x >= target.width || dst_y >= target.height) return false;
    plan.src_x = src.left;
    plan.src_y = src.top;
    plan.dst_x = static_cast<std::int32_t>(dst_x);
    plan.dst_y = static_cast<std::int32_t>(dst_y);
    plan.columns = static_cast<std::int32_t>(std::min(src.width(), target.width - dst_x));
    plan.rows = static_cast<std::int32_t>(std::min(src.height(), target.height - dst_y));
    return true;
}

void PicDataInterface::draw_whole(std::int64_t x, std::int64_t y, const Box& region,
                                  const DrawTarget& target, const Box& clip) const {
    if (target.is_empty()) return;
    const Box r = intersect(region, Box{0, 0, target.width, target.height});
    if (r.is_empty()) return;
    // Far positions only ever meet the picture's empty outside: clamping keeps them there.
    const auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, Unset, 0x7fffffff));
    };
    // With x = 5 and r.left = 10, box.left is 15, so target column 10 shows picture column 15.
    const Box box{clamp32(x + r.left), clamp32(y + r.top), clamp32(x + r.right),
                  clamp32(y + r.bottom)};
    // The sub-target starts at the region's corner and is exactly region-sized, so draw cannot
    // reach outside the region.
    DrawTarget part = target.from(r.left, r.top);
    part.width = r.right - r.left;
    part.height = r.bottom - r.top;
    draw(box, part, clip);
}

bool PicDataInterface::split_position(double v, std::int64_t& whole, double& fraction) {
    // The test is negated so that NaN, whose comparisons are all false, is rejected too.
    if (!(std::fabs(v) <= PositionLimit)) return false;
    // Floor rather than truncation keeps the fraction in [0, 1): -2.25 gives whole -3 and fraction
    // 0.75.
    const double f = std::floor(v);
    whole = static_cast<std::int64_t>(f);
    fraction = v - f;
    return true;
}

} // namespace diviva
