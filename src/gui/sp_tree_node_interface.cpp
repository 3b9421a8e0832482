/*
 * Up-messages go to the parent, or give -1 at a root; ShowObject sets visible_ before handle_down
 * sees it.
 */
#include "gui/sp_tree_node_interface.h"

#include "gui/messages.h"

namespace diviva {

int SPTreeNodeInterface::handle_message(MessageInterface& message) {
    if (dynamic_cast<MessageUp*>(&message) != nullptr)
        return parent_ != nullptr ? parent_->handle_message(message) : -1;
    if (const auto* show = dynamic_cast<ShowObject*>(&message)) visible_ = show->visible;
    return handle_down(message);
}

} // namespace diviva
