#pragma once

#include "gui/geometry.h"

namespace diviva {

// Hit testing for anything placed relative to an owner's position. Another checker may take
// over the test, for shapes a box does not describe.
class BoundingBoxDefaultChecker {
public:
    virtual ~BoundingBoxDefaultChecker() = default;

    // The point is relative to the owner's position.
    virtual bool contains(Point p) const;

    void set_bbox(const Box& box) { bbox_ = box; }
    const Box& get_bbox() const { return bbox_; }
    void set_checker(const BoundingBoxDefaultChecker* checker) { checker_ = checker; }
    const BoundingBoxDefaultChecker* get_checker() const { return checker_; }

protected:
    Box bbox_;
    const BoundingBoxDefaultChecker* checker_ = nullptr;
};

} // namespace diviva
