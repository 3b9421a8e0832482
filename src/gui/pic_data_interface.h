#pragma once

#include "gui/draw_target.h"
#include "gui/geometry.h"

#include <cstdint>

namespace diviva {

// A picture read in place from its image. Positions given to the drawing operations are in
// picture pixels, (0, 0) being the top-left pixel; `clip` (picture coordinates) limits the
// pixels that may be drawn at all. Drawing never allocates and never touches a pixel outside
// the target or reads outside the picture.
class PicDataInterface {
public:
    explicit PicDataInterface(Size size) : size_(size) {}
    virtual ~PicDataInterface() = default;

    // Target pixel (0, 0) shows picture pixel (box.left, box.top). The pixels drawn are those
    // inside both box and clip.
    virtual void draw(const Box& box, const DrawTarget& target, const Box& clip) const = 0;

    // Turned by `angle` (radians): target pixel (dx, dy) shows the picture at
    // (dx cos a - dy sin a + x, dx sin a + dy cos a + y). Only target pixels inside `region`
    // (target coordinates) are written. Pictures without alpha do not turn.
    virtual void draw_rotated(float x, float y, const Box& region, float angle,
                              const DrawTarget& target, const Box& clip) const;
    virtual void draw_rotated_opacity(float x, float y, const Box& region, float angle,
                                      const DrawTarget& target, const Box& clip,
                                      float opacity) const;

    // Target pixel (dx, dy) shows the picture at (dx + x, dy + y); only target pixels inside
    // `region` (target coordinates) are written. Pictures without alpha take the whole
    // pixel below the position and ignore the opacity.
    virtual void draw_at(float x, float y, const Box& region, const DrawTarget& target,
                         const Box& clip) const;
    virtual void draw_at_opacity(float x, float y, const Box& region, const DrawTarget& target,
                                 const Box& clip, float opacity) const;

    Size get_size() const { return size_; }

protected:
    // The rectangle a plain draw covers: `columns` by `rows` pixels from picture pixel
    // (src_x, src_y) to target pixel (dst_x, dst_y).
    struct CopyPlan {
        std::int32_t src_x = 0;
        std::int32_t src_y = 0;
        std::int32_t dst_x = 0;
        std::int32_t dst_y = 0;
        std::int32_t columns = 0;
        std::int32_t rows = 0;
    };
    // False when nothing is to be drawn.
    bool plan_copy(const Box& box, const DrawTarget& target, const Box& clip, CopyPlan& plan) const;

    // draw with target pixel (0, 0) showing picture pixel (x, y) and only `region` written.
    void draw_whole(std::int64_t x, std::int64_t y, const Box& region, const DrawTarget& target,
                    const Box& clip) const;

    // Positions this far out cannot reach any pixel of a picture or target, and taking their
    // whole part could overflow.
    static constexpr double PositionLimit = 1073741824.0;
    // floor(v) and v - floor(v); false for a position that is out of reach or not a number.
    static bool split_position(double v, std::int64_t& whole, double& fraction);

    Size size_;
};

} // namespace diviva
