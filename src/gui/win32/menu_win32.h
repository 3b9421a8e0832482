#pragma once

#include "gui/menu.h"

#include <windows.h>

#include <string>

namespace diviva {

class MenuItem;

// The popup menu as a Win32 popup: built from the menu list each time it opens, tracked
// modally at the cursor with a small owner window of its own, the chosen command handed to its
// item's listener.
class MenuWin32 : public Menu {
public:
    explicit MenuWin32(WindowInterface& window) : Menu(window) {}
    ~MenuWin32() override;

    // GUI thread; blocks in the system's menu loop while the popup shows.
    int open(MenuRequest& request) override;
    // GUI thread. While the popup is tracked, ends the loop; open finishes the rest.
    int close() override;

    // GUI thread; no allocation. The window that menus open over (null when closed).
    void set_window(HWND hwnd) { parent_hwnd_ = hwnd; }
    // GUI thread; no allocation. The popup while it shows, else null.
    HMENU get_hmenu() const { return hmenu_; }
    // GUI thread; no allocation. The owner window while the popup shows, else null.
    HWND get_owner_hwnd() const { return menu_hwnd_; }
    // Any thread; no allocation. The owner window's class name, unique to this copy of the
    // library.
    static const char* get_class_name();

private:
    static LRESULT CALLBACK owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    // Appends the list's entries to a popup; false when the system refused one.
    static bool build(HMENU popup, const MenuList& list);
    // Hands the command to its item's listener, when an item of the list has that id.
    void deliver(int command);
    int tear_down();

    HWND menu_hwnd_ = nullptr;
    HWND parent_hwnd_ = nullptr;
    HMENU hmenu_ = nullptr;
    bool class_registered_ = false;
    bool tracking_ = false;
};

} // namespace diviva
