/*
 * SPTreeSplit keeps its children with their sizes along one axis. Every add, remove or replace
 * shows or hides the child, lays the children out again and sets changed_. layout places each
 * child at its running offset from the split's position and builds bbox_ from the summed sizes
 * along the axis and the children's own extents across it. handle_down uses child_at to find the
 * first and last children the message box spans, and forwards the message to each in turn.
 */
#include "gui/sp_tree_split.h"

#include "gui/messages.h"

#include <algorithm>

namespace diviva {

void SPTreeSplit::show(SPTreeNodeInterface* node, bool visible) {
    ShowObject message(visible);
    node->handle_message(message);
}

// The new child takes the split's visibility; the result is the new child count.
int SPTreeSplit::add_node(SPTreeNodeInterface* node, int size) {
    children_.emplace_back(node, size);
    node->set_parent(this);
    layout();
    show(node, visible_);
    changed_ = true;
    return get_child_count();
}

// The child is hidden before it leaves the list; indices of later children drop by one.
int SPTreeSplit::remove_child(int index) {
    if (index < 0 || index >= get_child_count()) return -1;
    SPTreeNodeInterface* node = get_child(index);
    show(node, false);
    children_.erase(children_.begin() + index);
    layout();
    changed_ = true;
    return 0;
}

// The old child is hidden and detached before the new one takes its slot and size.
int SPTreeSplit::replace_node(int index, SPTreeNodeInterface* node, int size) {
    if (index < 0 || index >= get_child_count()) return -1;
    SPTreeNodeInterface* old = get_child(index);
    show(old, false);
    old->set_parent(nullptr);
    children_[static_cast<std::size_t>(index)] = {node, size};
    node->set_parent(this);
    layout();
    show(node, visible_);
    changed_ = true;
    return 0;
}

void SPTreeSplit::set_position(Point p) {
    position_ = p;
    layout();
}

// Example: horizontal, position (100, 0), sizes 30 and 50: the children sit at x 100 and 130, and
// bbox_ runs from 0 to 80 along the axis, relative to the position. The cross axis always includes
// 0, because extent starts at (0, 0, 0, 0).
void SPTreeSplit::layout() {
    // A split not yet placed lays out from the origin; the real pass follows its placement.
    const Point origin{position_.x == Unset ? 0 : position_.x,
                       position_.y == Unset ? 0 : position_.y};
    std::int64_t along = 0;
    Box extent{0, 0, 0, 0};
    for (auto& [node, size] : children_) {
        const auto offset = static_cast<std::int32_t>(along);
        node->set_position(horizontal_ ? Point{origin.x + offset, origin.y}
                                       : Point{origin.x, origin.y + offset});
        // The cross axis covers every child's own extent.
        const Box& b = node->get_bbox();
        // Each bbox is read after set_position, so a nested split contributes the extent it has
        // just laid out.
        if (horizontal_) {
            extent.top = std::min(extent.top, b.top);
            extent.bottom = std::max(extent.bottom, b.bottom);
        } else {
            extent.left = std::min(extent.left, b.left);
            extent.right = std::max(extent.right, b.right);
        }
        along += size;
    }
    if (horizontal_)
        extent.right = static_cast<std::int32_t>(along);
    else
        extent.bottom = static_cast<std::int32_t>(along);
    bbox_ = extent;
}

// Example: sizes 30 and 50 from x 100: 120 gives 0, 130 gives 1, and 500 gives the last child, 1.
// A coordinate before the origin gives 0.
int SPTreeSplit::child_at(std::int32_t coordinate) const {
    const Point origin{position_.x == Unset ? 0 : position_.x,
                       position_.y == Unset ? 0 : position_.y};
    std::int64_t edge = horizontal_ ? origin.x : origin.y;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        edge += children_[i].second;
        if (edge > coordinate) return static_cast<int>(i);
    }
    return get_child_count() - 1;
}

int SPTreeSplit::handle_down(MessageInterface& message) {
    auto* down = dynamic_cast<MessageDown*>(&message);
    if (down == nullptr || children_.empty()) return 0;
    const Box& box = down->box;
    const int first = child_at(horizontal_ ? box.left : box.top);
    const int last = child_at(horizontal_ ? box.right : box.bottom);
    // Cleared here so that only changes made during this dispatch stop it.
    changed_ = false;
    for (int i = first; i <= last; ++i) {
        // Checked before each child, so once a handler has changed the children, no index from the
        // old arrangement is used.
        if (changed_) break;
        get_child(i)->handle_message(message);
    }
    return 0;
}

} // namespace diviva
