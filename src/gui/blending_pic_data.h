/*
 * Draws a picture whose pixels carry alpha onto a target of 4 bytes per pixel, leaving the pixel
 * layout to a Source that answers alpha and colour by index. draw works box-aligned through the
 * base's copy plan, copying opaque pixels whole and blending partial ones. draw_at_opacity handles
 * fractional positions and opacity by splitting each target pixel between four neighbouring
 * picture pixels, and draw_rotated_opacity samples each target pixel backwards through the
 * rotation. Both turn opacity into a share out of 256, build Weights from it and leave the mixing
 * to blend_bilinear, which reads only picture pixels inside the clip limit.
 */
#pragma once

#include "gui/pic_data_interface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace diviva {

// The drawing of the pictures with alpha, shared by their pixel layouts. A Source gives, for
// the pixel at index i (row * width + column), `alpha(i)` (0 transparent ... 255 opaque) and
// `colour(i)`: the 4 bytes (blue, green, red, fourth) written whole when the pixel is opaque.
template <class Source> class BlendingPicData : public PicDataInterface {
public:
    // The Source is copied into source_, so it must stay valid on its own for the life of this
    // object.
    BlendingPicData(Size size, const Source& source) : PicDataInterface(size), source_(source) {}

    void draw(const Box& box, const DrawTarget& target, const Box& clip) const override;
    // Opacity 1 maps to the full weight 256 in opacity_weight, the same result as an unblended
    // rotated draw.
    void draw_rotated(float x, float y, const Box& region, float angle, const DrawTarget& target,
                      const Box& clip) const override {
        draw_rotated_opacity(x, y, region, angle, target, clip, 1.0f);
    }
    void draw_rotated_opacity(float x, float y, const Box& region, float angle,
                              const DrawTarget& target, const Box& clip,
                              float opacity) const override;
    void draw_at(float x, float y, const Box& region, const DrawTarget& target,
                 const Box& clip) const override {
        draw_at_opacity(x, y, region, target, clip, 1.0f);
    }
    void draw_at_opacity(float x, float y, const Box& region, const DrawTarget& target,
                         const Box& clip, float opacity) const override;

private:
    // Shares of the pixel at the rounded-down position and of its right, lower and lower
    // right neighbours; never negative and adding up to at most 256, so a blend stays
    // inside 0 ... 255.
    struct Weights {
        std::int32_t w00, w10, w01, w11;
    };

    // Maps opacity to a share out of 256: NaN and values up to 0 give 0, 1 and above give 256, and
    // 0.5 gives lround(128.0) = 128.
    static std::int32_t opacity_weight(float opacity) {
        if (!(opacity > 0.0f)) return 0;
        if (opacity >= 1.0f) return 256;
        return static_cast<std::int32_t>(std::lround(static_cast<double>(opacity) * 256.0));
    }

    // a is the whole share and wx, wy, w11 the parts going right, down and diagonally; e.g. a =
    // 256, wx = 64, wy = 128, w11 = 32 gives 96, 32, 96, 32, which add up to 256.
    static Weights weights(std::int32_t a, std::int32_t w11, std::int32_t wx, std::int32_t wy) {
        // Rounding each share on its own can leave the first a unit below zero when it is
        // all but nothing.
        return {std::max(0, a - wx - wy + w11), wx - w11, wy - w11, w11};
    }

    // Picture pixels outside both the clip and the picture's own box are never read, so neighbours
    // that fall off an edge simply add nothing.
    Box limit(const Box& clip) const {
        return intersect(clip, Box{0, 0, size_.width, size_.height});
    }

    void blend_bilinear(std::int64_t sx, std::int64_t sy, const Box& limit, const Weights& w,
                        std::uint8_t* t) const;

    Source source_;
};

template <class Source>
void BlendingPicData<Source>::draw(const Box& box, const DrawTarget& target,
                                   const Box& clip) const {
    CopyPlan plan;
    // A false answer from plan_copy means nothing of the box lands on the target.
    if (!plan_copy(box, target, clip, plan)) return;
    for (std::int32_t row = 0; row < plan.rows; ++row) {
        // Widened before multiplying so that row times width is computed in ptrdiff_t rather than
        // 32 bits.
        const std::ptrdiff_t first =
            static_cast<std::ptrdiff_t>(plan.src_y + row) * size_.width + plan.src_x;
        std::uint8_t* t = target.bytes_at(plan.dst_x, plan.dst_y + row);
        for (std::int32_t col = 0; col < plan.columns; ++col, t += 4) {
            const std::int32_t a = source_.alpha(first + col);
            // Fully transparent pixels leave the target as it is.
            if (a == 0) continue;
            const std::uint8_t* p = source_.colour(first + col);
            if (a == 255) {
                // Opaque pixels are copied with their fourth byte; the blended path below writes
                // only the three colour bytes.
                std::memcpy(t, p, 4);
                continue;
            }
            // Moves each channel toward the picture by a/256 of the gap: t = 100, p = 200, a = 128
            // gives 100 + (100 * 128 >> 8) = 150.
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = static_cast<std::uint8_t>(t[ch] + (((p[ch] - t[ch]) * a) >> 8));
        }
    }
}

template <class Source>
void BlendingPicData<Source>::draw_at_opacity(float x, float y, const Box& region,
                                              const DrawTarget& target, const Box& clip,
                                              float opacity) const {
    const std::int32_t a = opacity_weight(opacity);
    std::int64_t ix = 0, iy = 0;
    double fx = 0.0, fy = 0.0;
    // Zero opacity, or a position split_position rejects, draws nothing.
    if (a == 0 || !split_position(x, ix, fx) || !split_position(y, iy, fy)) return;
    // A whole position at full opacity is the plain draw, opaque pixels copied exactly.
    if (fx == 0.0 && fy == 0.0 && a == 256) {
        draw_whole(ix, iy, region, target, clip);
        return;
    }
    const Box src = limit(clip);
    if (src.is_empty() || target.is_empty()) return;

    // The weights come from the fractional parts: a = 256, fx = 0.25, fy = 0.5 gives w11 = 32, wx
    // = 64, wy = 128, so weights yields 96, 32, 96, 32.
    const auto w11 = static_cast<std::int32_t>(std::lround(a * fx * fy));
    const Weights w = weights(a, w11, static_cast<std::int32_t>(std::lround(a * fx)),
                              static_cast<std::int32_t>(std::lround(a * fy)));
    // Target pixel d blends picture pixels d + (ix, iy) and one further right and down.
    const std::int64_t x0 = std::max<std::int64_t>({src.left - 1 - ix, region.left, 0});
    const std::int64_t x1 = std::min<std::int64_t>({src.right - ix, region.right, target.width});
    const std::int64_t y0 = std::max<std::int64_t>({src.top - 1 - iy, region.top, 0});
    const std::int64_t y1 = std::min<std::int64_t>({src.bottom - iy, region.bottom, target.height});
    for (std::int64_t dy = y0; dy < y1; ++dy) {
        std::uint8_t* t =
            target.bytes_at(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(dy));
        for (std::int64_t dx = x0; dx < x1; ++dx, t += 4)
            blend_bilinear(dx + ix, dy + iy, src, w, t);
    }
}

template <class Source>
void BlendingPicData<Source>::draw_rotated_opacity(float x, float y, const Box& region, float angle,
                                                   const DrawTarget& target, const Box& clip,
                                                   float opacity) const {
    const std::int32_t a = opacity_weight(opacity);
    const double x0 = x, y0 = y;
    if (a == 0 || !std::isfinite(angle) || !(std::fabs(x0) <= PositionLimit) ||
        !(std::fabs(y0) <= PositionLimit))
        return;
    const Box src = limit(clip);
    if (src.is_empty() || target.is_empty()) return;
    // The sine and cosine are taken once in double precision and reused for every pixel below.
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));

    // The target pixels whose sample falls where some picture pixel still has a share: the
    // turned picture grown by one pixel up and left.
    const double qx[2] = {src.left - 1.0, static_cast<double>(src.right)};
    const double qy[2] = {src.top - 1.0, static_cast<double>(src.bottom)};
    // Infinite starting values let the first corner set both bounds.
    double min_x = HUGE_VAL, max_x = -HUGE_VAL, min_y = HUGE_VAL, max_y = -HUGE_VAL;
    for (double px : qx)
        for (double py : qy) {
            // Maps each corner of the grown picture into target coordinates; the loop below
            // inverts this map for each target pixel.
            const double dx = c * (px - x0) + s * (py - y0);
            const double dy = -s * (px - x0) + c * (py - y0);
            min_x = std::min(min_x, dx), max_x = std::max(max_x, dx);
            min_y = std::min(min_y, dy), max_y = std::max(max_y, dy);
        }
    // Only target pixels inside both the region and the target itself are drawn.
    const Box reach = intersect(region, Box{0, 0, target.width, target.height});
    const double left = std::max(std::floor(min_x), static_cast<double>(reach.left));
    // floor(max) + 1 makes the right and bottom edges exclusive, so a corner landing inside a
    // pixel still includes that pixel.
    const double right = std::min(std::floor(max_x) + 1.0, static_cast<double>(reach.right));
    const double top = std::max(std::floor(min_y), static_cast<double>(reach.top));
    const double bottom = std::min(std::floor(max_y) + 1.0, static_cast<double>(reach.bottom));
    // An empty or non-overlapping reach ends the draw.
    if (!(left < right && top < bottom)) return;

    for (auto dy = static_cast<std::int32_t>(top); dy < static_cast<std::int32_t>(bottom); ++dy) {
        const auto first = static_cast<std::int32_t>(left);
        std::uint8_t* t = target.bytes_at(first, dy);
        for (std::int32_t dx = first; dx < static_cast<std::int32_t>(right); ++dx, t += 4) {
            // Where this target pixel samples the picture, under the inverse of the corner map
            // above.
            const double sx = c * dx - s * dy + x0;
            const double sy = s * dx + c * dy + y0;
            const double fx = std::floor(sx), fy = std::floor(sy);
            // The fraction in 1/256 steps, from 0 to 256; 256 occurs when rounding pushes the
            // fraction up to a whole pixel.
            const auto gx = static_cast<std::int32_t>(std::lround((sx - fx) * 256.0));
            const auto gy = static_cast<std::int32_t>(std::lround((sy - fy) * 256.0));
            // Fixed-point version of the weights in draw_at_opacity: a = 256, gx = 64, gy = 128
            // gives w11 = 2097152 >> 16 = 32, wx = 64, wy = 128.
            const Weights w = weights(a, (a * gx * gy) >> 16, (a * gx) >> 8, (a * gy) >> 8);
            blend_bilinear(static_cast<std::int64_t>(fx), static_cast<std::int64_t>(fy), src, w, t);
        }
    }
}

template <class Source>
void BlendingPicData<Source>::blend_bilinear(std::int64_t sx, std::int64_t sy, const Box& limit,
                                             const Weights& w, std::uint8_t* t) const {
    // Entry k sits at offset (k & 1, k >> 1) from (sx, sy): 0 is the pixel itself, 1 is right, 2
    // is down, 3 is down-right.
    const std::int32_t share[4] = {w.w00, w.w10, w.w01, w.w11};
    std::int32_t sum[3] = {0, 0, 0};
    bool touched = false;
    for (int k = 0; k < 4; ++k) {
        const std::int64_t px = sx + (k & 1);
        const std::int64_t py = sy + (k >> 1);
        // Neighbours with no share, or outside the clip-limited picture, add nothing.
        if (share[k] == 0 || px < limit.left || px >= limit.right || py < limit.top ||
            py >= limit.bottom)
            continue;
        const auto i = static_cast<std::ptrdiff_t>(py * size_.width + px);
        const std::int32_t alpha = source_.alpha(i);
        if (alpha == 0) continue;
        const std::uint8_t* p = source_.colour(i);
        for (int ch = 0; ch < 3; ++ch)
            sum[ch] += (p[ch] - t[ch]) * alpha * share[k];
        touched = true;
    }
    // With no neighbour counted the target pixel is left unwritten.
    if (!touched) return;
    for (int ch = 0; ch < 3; ++ch)
        t[ch] = static_cast<std::uint8_t>(t[ch] + (sum[ch] >> 16));
}

} // namespace diviva
