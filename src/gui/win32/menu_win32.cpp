/*
 * Shows a MenuList as a Win32 popup. open registers an owner window class, creates a small child
 * owner window at the cursor, builds a fresh popup from the list and tracks it modally with
 * TPM_RETURNCMD, then tears everything down before calling the chosen item's listener. tracking_
 * marks the modal loop, during which close only ends the loop and owner_proc does not tear down.
 * tear_down is the shared cleanup, used on each failure after setup begins, on close outside
 * tracking and by the destructor.
 */
#include "gui/win32/menu_win32.h"

#include "gui/menu_listener_interface.h"
#include "gui/menu_nodes.h"
#include "gui/menu_text.h"
#include "gui/messages.h"
#include "sys/own_module_win32.h"

#include <cstdint>
#include <cstdio>

namespace diviva {

namespace {

// Width and height of the owner window.
constexpr int OwnerSize = 200;

// Appends at the end of the popup, by position; false when the system refused the item.
bool insert_text(HMENU popup, UINT fmask, UINT state, UINT id, ULONG_PTR data, HMENU sub,
                 const std::string& text) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = fmask | MIIM_STRING | MIIM_FTYPE;
    info.fType = MFT_STRING;
    info.fState = state;
    info.wID = id;
    info.dwItemData = data;
    info.hSubMenu = sub;
    info.dwTypeData = const_cast<char*>(text.c_str());
    return InsertMenuItemA(popup, static_cast<UINT>(GetMenuItemCount(popup)), TRUE, &info) != 0;
}

} // namespace

MenuWin32::~MenuWin32() {
    tear_down();
}

const char* MenuWin32::get_class_name() {
    // Named after this copy's procedure as well, so that two copies of the library in one
    // process never share the owner class.
    static const std::string name = [] {
        // Room for the fixed prefix and up to 16 hex digits of the procedure's address.
        char text[64];
        std::snprintf(text, sizeof text, "VeltraxAudioPluginMenu%08llX",
                      static_cast<unsigned long long>(
                          reinterpret_cast<std::uintptr_t>(&MenuWin32::owner_proc)));
        return std::string(text);
    }();
    return name.c_str();
}

int MenuWin32::open(MenuRequest& request) {
    // A second open during tracking, a request without a menu and a closed window are refused
    // before anything is created.
    if (tracking_ || request.menu == nullptr || parent_hwnd_ == nullptr) return -1;
    tear_down(); // whatever a previous popup left
    POINT at{};
    GetCursorPos(&at);
    // The popup opens at the cursor shifted by the request's two reserved values.
    at.x += request.reserved1;
    at.y += request.reserved2;

    HINSTANCE module = sys::own_module();
    WNDCLASSA owner_class{};
    owner_class.style = CS_HREDRAW | CS_VREDRAW;
    owner_class.lpfnWndProc = &MenuWin32::owner_proc;
    owner_class.hInstance = module;
    owner_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    owner_class.lpszClassName = get_class_name();
    // RegisterClassA fails when the class already exists; class_registered_ records whether this
    // object must unregister it.
    class_registered_ = RegisterClassA(&owner_class) != 0;
    const bool class_failed = !class_registered_;

    menu_hwnd_ = CreateWindowExA(0, get_class_name(), "ze menu", WS_CHILD, at.x, at.y, OwnerSize,
                                 OwnerSize, parent_hwnd_, nullptr, module, nullptr);
    if (menu_hwnd_ == nullptr) {
        tear_down();
        return -1;
    }
    // Links owner_proc back to this object; until then its messages get default handling.
    SetWindowLongPtrA(menu_hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(menu_hwnd_, SW_SHOW);
    list_ = request.menu;
    hmenu_ = CreatePopupMenu();
    // On failure tear_down destroys the popup together with any submenus already attached.
    if (hmenu_ == nullptr || !build(hmenu_, *list_)) {
        tear_down();
        return -1;
    }
    tracking_ = true;
    // With TPM_RETURNCMD the chosen id is returned instead of posted; 0 means nothing was chosen,
    // so an item with id 0 never reaches its listener.
    const int command = static_cast<int>(TrackPopupMenu(
        hmenu_, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, menu_hwnd_, nullptr));
    tracking_ = false;
    // The popup is gone before its listener runs, which may open another menu or close the
    // window.
    MenuItem* chosen = command != 0 ? list_->find_item(command) : nullptr;
    tear_down();
    if (chosen != nullptr && chosen->get_listener() != nullptr)
        chosen->get_listener()->on_menu_item(*chosen);
    return class_failed ? -1 : 0;
}

int MenuWin32::close() {
    if (tracking_) {
        // The loop ends, and open takes the popup down once TrackPopupMenu has returned.
        return EndMenu() ? 0 : -1;
    }
    return tear_down();
}

// Every step runs even after an earlier one failed, and each handle is nulled either way, so a
// second call does nothing.
int MenuWin32::tear_down() {
    bool ok = true;
    if (hmenu_ != nullptr) ok = DestroyMenu(hmenu_) != 0 && ok;
    hmenu_ = nullptr;
    if (menu_hwnd_ != nullptr) {
        // A child of the window: already gone when the window closed first.
        if (IsWindow(menu_hwnd_)) {
            // Unlinked first so that owner_proc no longer reaches this object while the window
            // closes.
            SetWindowLongPtrA(menu_hwnd_, GWLP_USERDATA, 0);
            ok = SendMessageA(menu_hwnd_, WM_CLOSE, 0, 0) == 0 && ok;
        }
        menu_hwnd_ = nullptr;
    }
    // Only a class this object registered is unregistered.
    if (class_registered_) {
        ok = UnregisterClassA(get_class_name(), sys::own_module()) != 0 && ok;
        class_registered_ = false;
    }
    list_ = nullptr;
    return ok ? 0 : -1;
}

bool MenuWin32::build(HMENU popup, const MenuList& list) {
    for (MenuNodeInterface* node : list.get_children()) {
        bool ok = true;
        if (auto* sub_list = dynamic_cast<MenuList*>(node)) {
            // A submenu that failed to build or attach is destroyed here, since no popup owns it.
            HMENU sub = CreatePopupMenu();
            ok = sub != nullptr && build(sub, *sub_list);
            ok = ok && insert_text(popup, MIIM_SUBMENU, 0, 0, 0, sub,
                                   menu_label_text(sub_list->get_label()));
            if (!ok && sub != nullptr) DestroyMenu(sub);
        } else if (auto* item = dynamic_cast<MenuItem*>(node)) {
            UINT state = item->is_grayed() ? MFS_DISABLED | MFS_GRAYED : MFS_ENABLED;
            if (item->has_check_mark()) state |= MFS_CHECKED;
            const auto id = static_cast<UINT>(item->get_id());
            ok = insert_text(popup, MIIM_ID | MIIM_STATE | MIIM_DATA, state, id, id + 100u, nullptr,
                             menu_label_text(item->get_label()));
        } else if (dynamic_cast<MenuDelimiter*>(node) != nullptr) {
            // An empty label gives a separator; a labelled delimiter becomes a disabled title row.
            // Nodes of other kinds are skipped.
            if (node->get_label().empty()) {
                ok = AppendMenuA(popup, MF_SEPARATOR, 0, nullptr) != 0;
            } else {
                ok = insert_text(popup, MIIM_STATE, MFS_DISABLED | MFS_GRAYED, 0, 0, nullptr,
                                 menu_title_text(node->get_label()));
            }
        }
        // The first refusal stops the build; the caller destroys the partly filled popup.
        if (!ok) return false;
    }
    return true;
}

void MenuWin32::deliver(int command) {
    // Commands arriving after tear_down, when no list is held, are dropped.
    if (list_ == nullptr) return;
    MenuItem* item = list_->find_item(command);
    if (item != nullptr && item->get_listener() != nullptr)
        item->get_listener()->on_menu_item(*item);
}

LRESULT CALLBACK MenuWin32::owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null before open links the window and after tear_down unlinks it; those messages get default
    // handling.
    auto* self = reinterpret_cast<MenuWin32*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
        if (message == WM_COMMAND) {
            self->deliver(static_cast<int>(LOWORD(wparam)));
            return 0;
        }
        // While TrackPopupMenu runs the popup is still in its hands: open tears down after.
        if (message == WM_EXITMENULOOP && !self->tracking_) {
            self->close();
            return 0;
        }
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

} // namespace diviva
