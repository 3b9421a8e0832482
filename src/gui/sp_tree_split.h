#pragma once

#include "gui/sp_tree_node_interface.h"

#include <utility>
#include <vector>

namespace diviva {

// Children side by side along one axis, each with its extent on that axis. A message going
// down reaches the children its box spans. Any change of children sets `changed`, which ends a
// dispatch still walking the old arrangement.
class SPTreeSplit : public virtual SPTreeNodeInterface {
public:
    void set_horizontal(bool horizontal) { horizontal_ = horizontal; }
    bool is_horizontal() const { return horizontal_; }
    int get_child_count() const { return static_cast<int>(children_.size()); }
    SPTreeNodeInterface* get_child(int index) const {
        return children_[static_cast<std::size_t>(index)].first;
    }
    int remove_child(int index);
    bool is_changed() const { return changed_; }

    void set_position(Point p) override;
    int handle_down(MessageInterface& message) override;

protected:
    int add_node(SPTreeNodeInterface* node, int size);
    int replace_node(int index, SPTreeNodeInterface* node, int size);

private:
    void layout();
    int child_at(std::int32_t coordinate) const;
    void show(SPTreeNodeInterface* node, bool visible);

    bool horizontal_ = true;
    std::vector<std::pair<SPTreeNodeInterface*, int>> children_;
    bool changed_ = false;
};

class BackgroundSplit : public BackgroundNodeInterface, public SPTreeSplit {
public:
    int add_child(BackgroundNodeInterface* node, int size) { return add_node(node, size); }
    int replace_child(int index, BackgroundNodeInterface* node, int size) {
        return replace_node(index, node, size);
    }
};

class CtrlGroupSplit : public CtrlGroupNodeInterface, public SPTreeSplit {
public:
    int add_child(CtrlGroupNodeInterface* node, int size) { return add_node(node, size); }
    int replace_child(int index, CtrlGroupNodeInterface* node, int size) {
        return replace_node(index, node, size);
    }
};

} // namespace diviva
