/*
 * Gives each menu item its own command id from the shared generator and keeps that id through copy
 * and assignment. It also links items to listeners and searches a tree of lists for an id.
 */
#include "gui/menu_nodes.h"

#include "gui/menu_listener_interface.h"

namespace diviva {

MenuItem::MenuItem(std::string label)
    : MenuNodeInterface(std::move(label)), id_(MenuIdGenerator.next()) {}

// A copy draws a fresh id, so the original and the copy answer different commands while sharing
// the listener, gray state and check mark.
MenuItem::MenuItem(const MenuItem& other)
    : MenuNodeInterface(other), id_(MenuIdGenerator.next()), listener_(other.listener_),
      grayed_(other.grayed_), check_mark_(other.check_mark_) {}

MenuItem& MenuItem::operator=(const MenuItem& other) {
    // The id stays: it names this item, whatever it now shows.
    MenuNodeInterface::operator=(other);
    listener_ = other.listener_;
    grayed_ = other.grayed_;
    check_mark_ = other.check_mark_;
    return *this;
}

void MenuItem::set_listener(MenuListenerInterface* listener) {
    listener_ = listener;
    // A null listener only detaches. A non-null one is told this item, so a listener shared by
    // several items points at the one that took it last.
    if (listener != nullptr) listener->set_menu_item(this);
}

MenuItem* MenuList::find_item(int id) const {
    for (MenuNodeInterface* node : children_) {
        // Nodes that are neither items nor lists, such as delimiters, are passed over.
        if (auto* item = dynamic_cast<MenuItem*>(node)) {
            if (item->get_id() == id) return item;
        } else if (auto* list = dynamic_cast<MenuList*>(node)) {
            if (MenuItem* found = list->find_item(id)) return found;
        }
    }
    return nullptr;
}

} // namespace diviva
