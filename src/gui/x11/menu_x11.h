#pragma once

#include "gui/menu.h"
#include "gui/x11/core_font_x11.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace diviva {

class MenuItem;
class MenuNodeInterface;

// The popup menu drawn by the toolkit itself in override-redirect windows: items with check
// marks, grayed entries, title lines inside a dashed rule, separators, and nested lists opening
// to the side. The mouse chooses (a press outside closes), and so do Up, Down, Right, Left,
// Return and Escape. X has no modal menu loop: open shows the popup and returns, the window's
// pump hands it its events, and the chosen item's listener runs once the popup has closed.
class MenuX11 : public Menu {
public:
    static constexpr int Padding = 2;
    static constexpr int CheckColumn = 18;
    static constexpr int ArrowColumn = 18;
    static constexpr int SeparatorHeight = 7;

    enum class RowKind { Item, List, Separator, Title };
    struct Row {
        MenuNodeInterface* node;
        RowKind kind;
        std::string text;
        int top;
        int height;
    };
    struct Level {
        const MenuList* list;
        ::Window window;
        int x, y, width, height; // on the screen
        std::vector<Row> rows;
        int selected;
    };

    explicit MenuX11(WindowInterface& window) : Menu(window) {}
    // Editor thread; takes a popup still showing down.
    ~MenuX11() override;

    // Editor thread; allocates. Shows the list at the pointer (moved by the request's reserved
    // offsets) and grabs pointer and keyboard; returns at once. An open popup closes first.
    // 0, or -1 when nothing could be shown.
    int open(MenuRequest& request) override;
    // Editor thread; frees the popup windows and lets the grabs go. 0.
    int close() override;

    // Editor thread; allocates a graphics context and font. The window menus open over and its
    // connection; a null display detaches (the popup must be closed first).
    void set_window(::Display* display, ::Window owner);
    // Editor thread; may allocate (the chosen item's listener). True when the event was the
    // popup's to handle; while the popup shows, every pointer and key event is.
    bool handle_event(XEvent& event);

    // Editor thread; no allocation.
    bool is_open() const { return !levels_.empty(); }
    const std::vector<Level>& get_levels() const { return levels_; }

private:
    bool open_level(const MenuList& list, int x, int y, int flip_right_edge);
    void close_levels_from(std::size_t depth);
    void draw(const Level& level);
    // The level and row at a screen point; -1 for the level when outside every popup.
    int hit(int root_x, int root_y, int& row) const;
    void select(std::size_t depth, int row, bool open_list);
    void open_selected_list(std::size_t depth, bool select_first);
    void move_selection(int step);
    void activate(std::size_t depth, int row);
    void on_key(XKeyEvent& event);

    ::Display* display_ = nullptr;
    ::Window owner_ = 0;
    ::GC gc_ = nullptr;
    CoreFontX11 font_;
    std::vector<Level> levels_;
    bool grabbed_ = false;
    bool armed_ = false; // a release chooses only after a press or a move inside the popup
    int open_x_ = 0, open_y_ = 0;
};

} // namespace diviva
