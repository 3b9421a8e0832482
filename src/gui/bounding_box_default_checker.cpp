/*
 * Uses the delegate checker alone when one is set, otherwise tests the box.
 */
#include "gui/bounding_box_default_checker.h"

namespace diviva {

bool BoundingBoxDefaultChecker::contains(Point p) const {
    if (checker_ != nullptr) return checker_->contains(p);
    return bbox_.contains(p);
}

} // namespace diviva
