#pragma once

#include "gui/bounding_box_default_checker.h"
#include "gui/draw_target.h"
#include "gui/geometry.h"
#include "gui/pic_data_interface.h"

namespace diviva {

// A picture placed relative to an owner (a control or a background node). `bbox` is where it
// lies relative to the owner's position; `clip` (picture coordinates) is the part of it that
// is drawn and hit.
//
// Every drawing operation takes `box` in the owner's coordinates: target pixel (0, 0) shows
// the owner's point (box.left, box.top), and only the box's area of the target is drawn.
class Picture : public BoundingBoxDefaultChecker {
public:
    // Not owned; none shows nothing. bbox becomes (0, 0, width, height), clip the whole
    // picture.
    void set_picture(const PicDataInterface* pic);
    const PicDataInterface* get_picture() const { return pic_; }

    // Moves the picture so that its pixel `origin` sits at the owner's position.
    void set_origin(Point origin);
    Point get_origin() const { return {-bbox_.left, -bbox_.top}; }

    void set_clip(const Box& clip) { clip_ = clip; }
    const Box& get_clip() const { return clip_; }

    // Inside bbox and, taken relative to bbox's top-left corner, inside clip.
    bool contains(Point p) const override;

    void draw(const Box& box, const DrawTarget& target) const;

    // As draw, with the owner's position moved to (x, y) of its own coordinates, fractions
    // blending neighbouring pixels (pictures with alpha only). (box.left, box.top) with an
    // opacity of 1 draws exactly as draw(box) does.
    void draw_at(float x, float y, const Box& box, const DrawTarget& target) const;
    void draw_at(float x, float y, const Box& box, const DrawTarget& target, float opacity) const;

    // As draw_at, the picture turned by `angle` (radians) about the owner's position.
    void draw_rotated(float x, float y, float angle, const Box& box,
                      const DrawTarget& target) const;
    void draw_rotated(float x, float y, float angle, const Box& box, const DrawTarget& target,
                      float opacity) const;

private:
    // The picture position that target pixel (0, 0) shows when the owner's position is moved
    // to (x, y), and the box's area in target coordinates; false when nothing can be drawn.
    bool place(float x, float y, const Box& box, double& src_x, double& src_y, Box& region) const;
    void draw_placed(float x, float y, float angle, const Box& box, const DrawTarget& target,
                     const float* opacity) const;

    const PicDataInterface* pic_ = nullptr;
    Box clip_;
};

} // namespace diviva
