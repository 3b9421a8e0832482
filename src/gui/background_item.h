#pragma once

#include "gui/picture.h"
#include "gui/sp_tree_node_interface.h"

namespace diviva {

// A leaf of the background tree: one picture, drawn where a redraw box covers it.
class BackgroundItem : public BackgroundNodeInterface {
public:
    // Not owned. The node's extent follows the picture.
    void set_picture(const Picture* picture);
    const Picture* get_picture() const { return picture_; }
    int handle_down(MessageInterface& message) override;

private:
    const Picture* picture_ = nullptr;
};

} // namespace diviva
