/*
 * Keeps the background node's extent equal to its picture's box, or Unbounded without one, and
 * answers redraws by drawing that picture with the redraw box moved into the node's own
 * coordinates.
 */
#include "gui/background_item.h"

#include "gui/messages.h"

namespace diviva {

void BackgroundItem::set_picture(const Picture* picture) {
    picture_ = picture;
    bbox_ = picture != nullptr ? picture->get_bbox() : Unbounded;
}

int BackgroundItem::handle_down(MessageInterface& message) {
    auto* redraw = dynamic_cast<Redraw*>(&message);
    // Other messages, a missing picture or an unplaced node end with 0 and draw nothing.
    if (redraw == nullptr || picture_ == nullptr || position_.x == Unset) return 0;
    const Box& b = redraw->box;
    const Box local{b.left - position_.x, b.top - position_.y, b.right - position_.x,
                    b.bottom - position_.y};
    picture_->draw(local, redraw->target);
    return 0;
}

} // namespace diviva
