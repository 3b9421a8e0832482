#pragma once

#include "gui/sp_tree_node_interface.h"

#include <vector>

namespace diviva {

class ControlInterface;

// A leaf of the control tree: controls placed relative to the group. A point goes to the
// first control that contains it; a region to every control it overlaps.
class CtrlGroupItem : public CtrlGroupNodeInterface {
public:
    // Controls are not owned.
    int add_control(ControlInterface* control);
    int remove_control(ControlInterface* control);
    int get_control_count() const { return static_cast<int>(controls_.size()); }
    ControlInterface* get_control(int index) const {
        return controls_[static_cast<std::size_t>(index)];
    }
    void refresh_all();
    bool is_changed() const { return changed_; }

    void set_position(Point p) override;
    int handle_down(MessageInterface& message) override;

private:
    std::vector<ControlInterface*> controls_;
    bool changed_ = false;
};

} // namespace diviva
