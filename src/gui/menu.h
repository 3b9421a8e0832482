#pragma once

namespace diviva {

class MenuList;
class MenuRequest;
class WindowInterface;

// The popup menu of one window: shows a menu list where the user clicked and hands the chosen
// item to its listener. At most one is open at a time; the window owns it.
class Menu {
public:
    explicit Menu(WindowInterface& window) : window_(window) {}
    virtual ~Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // GUI thread; allocates, and may block in the system's modal menu loop until the user
    // chooses or dismisses. 0 when shown, -1 on failure.
    virtual int open(MenuRequest& request) = 0;
    // GUI thread; frees what open made. 0, or -1 when some of it could not be undone.
    virtual int close() = 0;

    // GUI thread; no allocation. The list being shown, or null.
    MenuList* get_list() const { return list_; }

protected:
    MenuList* list_ = nullptr;
    WindowInterface& window_;
};

} // namespace diviva
