#pragma once

namespace diviva {

class MenuItem;

// What a menu item calls when the user chooses it. An item given a listener tells the listener
// which item it serves, so one listener class can serve several items.
class MenuListenerInterface {
public:
    virtual ~MenuListenerInterface() = default;
    // GUI thread, after the popup has closed; may allocate, may open windows or menus.
    virtual void on_menu_item(MenuItem& item) = 0;

    // GUI thread; no allocation. Called by MenuItem::set_listener.
    void set_menu_item(MenuItem* item) { item_ = item; }
    // GUI thread; no allocation. The item last given this listener, or null.
    MenuItem* get_menu_item() const { return item_; }

private:
    MenuItem* item_ = nullptr;
};

} // namespace diviva
