/*
 * Picture keeps a bbox in the owner's coordinates and a clip in picture coordinates, and each
 * drawing call turns the owner's box into the position the PicDataInterface expects. Plain draw
 * subtracts bbox's corner from the box. draw_at and draw_rotated go through draw_placed: place
 * finds the offset of target pixel (0, 0) from the moved position, and draw_placed turns that
 * offset when there is an angle, then subtracts bbox's corner. set_picture resets bbox and clip,
 * while set_origin moves only bbox, so set_origin must follow set_picture or its shift is lost.
 */
#include "gui/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace diviva {

namespace {

// Narrows a 64-bit difference to int32, holding it between Unset and the largest int32 instead of
// wrapping.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, Unset, 0x7fffffff));
}

} // namespace

// Any clip or origin set before is dropped here, for a new picture as well as for none.
void Picture::set_picture(const PicDataInterface* pic) {
    pic_ = pic;
    const Size s = pic != nullptr ? pic->get_size() : Size{};
    bbox_ = {0, 0, s.width, s.height};
    clip_ = bbox_;
}

// Example: origin (10, 5) on a 40 by 20 picture gives bbox (-10, -5, 30, 15), and get_origin gives
// back (10, 5); the clip stays as it was, in picture coordinates.
void Picture::set_origin(Point origin) {
    const Size s = pic_ != nullptr ? pic_->get_size() : Size{};
    bbox_ = {-origin.x, -origin.y, s.width - origin.x, s.height - origin.y};
}

// p is in owner coordinates; with bbox left -10 and top -5, owner point (0, 0) is tested as
// picture pixel (10, 5).
bool Picture::contains(Point p) const {
    if (!bbox_.contains(p)) return false;
    // Inside bbox, so both differences fit.
    return clip_.contains({p.x - bbox_.left, p.y - bbox_.top});
}

// Example: bbox (-10, -5, ...) and box (0, 0, 100, 50) give in_picture (10, 5, 110, 55), so target
// pixel (0, 0) shows the picture pixel at the owner's position.
void Picture::draw(const Box& box, const DrawTarget& target) const {
    if (pic_ == nullptr || bbox_.is_empty()) return;
    // Far boxes only ever meet the picture's empty outside: clamping keeps them there.
    const Box in_picture{clamp32(std::int64_t{box.left} - bbox_.left),
                         clamp32(std::int64_t{box.top} - bbox_.top),
                         clamp32(std::int64_t{box.right} - bbox_.left),
                         clamp32(std::int64_t{box.bottom} - bbox_.top)};
    pic_->draw(in_picture, target, clip_);
}

void Picture::draw_at(float x, float y, const Box& box, const DrawTarget& target) const {
    draw_placed(x, y, 0.0f, box, target, nullptr);
}

void Picture::draw_at(float x, float y, const Box& box, const DrawTarget& target,
                      float opacity) const {
    draw_placed(x, y, 0.0f, box, target, &opacity);
}

void Picture::draw_rotated(float x, float y, float angle, const Box& box,
                           const DrawTarget& target) const {
    draw_placed(x, y, angle, box, target, nullptr);
}

void Picture::draw_rotated(float x, float y, float angle, const Box& box, const DrawTarget& target,
                           float opacity) const {
    draw_placed(x, y, angle, box, target, &opacity);
}

// An empty box gives false. Example: box left 20, top 30 with x = 5, y = 10 gives src (15, 20),
// and region is the box's size placed at target (0, 0).
bool Picture::place(float x, float y, const Box& box, double& src_x, double& src_y,
                    Box& region) const {
    if (pic_ == nullptr || bbox_.is_empty() || box.is_empty()) return false;
    // Target pixel (0, 0) is the owner's point (box.left, box.top); seen from the moved
    // position that is (box.left - x, box.top - y), the picture pixel bbox's corner further.
    src_x = static_cast<double>(box.left) - x;
    src_y = static_cast<double>(box.top) - y;
    region = {0, 0, clamp32(box.width()), clamp32(box.height())};
    return true;
}

void Picture::draw_placed(float x, float y, float angle, const Box& box, const DrawTarget& target,
                          const float* opacity) const {
    double rel_x = 0.0, rel_y = 0.0;
    Box region;
    if (!place(x, y, box, rel_x, rel_y, region)) return;
    // Angles within 1e-9 of zero take the unturned path, which is what both draw_at overloads
    // always do.
    if (std::fabs(angle) < 1e-9f) {
        const auto sx = static_cast<float>(rel_x - bbox_.left);
        const auto sy = static_cast<float>(rel_y - bbox_.top);
        if (opacity != nullptr)
            pic_->draw_at_opacity(sx, sy, region, target, clip_, *opacity);
        else
            pic_->draw_at(sx, sy, region, target, clip_);
        return;
    }
    // Turning about the owner's position: the offset of target pixel (0, 0) from it turns too.
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    const auto sx = static_cast<float>(rel_x * c - rel_y * s - bbox_.left);
    const auto sy = static_cast<float>(rel_x * s + rel_y * c - bbox_.top);
    if (opacity != nullptr)
        pic_->draw_rotated_opacity(sx, sy, region, angle, target, clip_, *opacity);
    else
        pic_->draw_rotated(sx, sy, region, angle, target, clip_);
}

} // namespace diviva
