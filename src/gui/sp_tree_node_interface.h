#pragma once

#include "gui/geometry.h"
#include "gui/message_handler_interface.h"

namespace diviva {

// A node of a layout tree. Up-messages pass through to the parent; down-messages are the
// node's own business (handle_down).
class SPTreeNodeInterface : public MessageHandlerInterface {
public:
    // Practically unbounded until a node knows its extent.
    static constexpr Box Unbounded{static_cast<std::int32_t>(0xE0000000),
                                   static_cast<std::int32_t>(0xE0000000), 0x1FFFFFFF, 0x1FFFFFFF};

    int handle_message(MessageInterface& message) override;
    virtual void set_position(Point p) { position_ = p; }
    virtual void on_placed() {}
    virtual int handle_down(MessageInterface&) { return 0; }

    Point get_position() const { return position_; }
    void set_parent(MessageHandlerInterface* parent) { parent_ = parent; }
    MessageHandlerInterface* get_parent() const { return parent_; }
    bool is_visible() const { return visible_; }
    const Box& get_bbox() const { return bbox_; }

protected:
    Point position_;
    MessageHandlerInterface* parent_ = nullptr;
    bool visible_ = false;
    Box bbox_ = Unbounded;
};

// The two trees' node kinds, so a background never ends up among controls.
class BackgroundNodeInterface : public virtual SPTreeNodeInterface {};
class CtrlGroupNodeInterface : public virtual SPTreeNodeInterface {};

} // namespace diviva
