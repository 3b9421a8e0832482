/*
 * Shows a menu as a stack of override-redirect popups, one level per open nested list, each drawn
 * by hand with a shared GC and core font. Open queries the pointer, builds the first level, and
 * grabs pointer and keyboard so every event reaches the first popup. The pump then feeds events to
 * handle_event: Expose repaints, pointer events go through hit to select or activate, and keys go
 * through on_key. Selecting in a level closes every deeper level first. Choosing an item closes
 * all popups before its listener runs.
 */
#include "gui/x11/menu_x11.h"

#include "gui/menu_listener_interface.h"
#include "gui/menu_nodes.h"
#include "gui/menu_text.h"
#include "gui/messages.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>

namespace diviva {

namespace {

// Pixel values passed to X as they stand, not allocated colours, so they read as 0xRRGGBB only on
// a visual with those channel masks.
constexpr unsigned long Background = 0xf0f0f0;
constexpr unsigned long Frame = 0x808080;
constexpr unsigned long Text = 0x000000;
constexpr unsigned long GrayText = 0x8c8c8c;
constexpr unsigned long Highlight = 0x3464b4;
constexpr unsigned long HighlightText = 0xffffff;
constexpr unsigned long Rule = 0xa8a8a8;
// Pointer movement inside the popup that arms a release, in pixels.
constexpr int ArmDistance = 3;

// The text rules double "&" for Win32, which shows it once: shown once here too.
std::string shown_once(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // After copying an '&' followed by a second '&', skip that second one: "Save && Quit"
        // shows as "Save & Quit", while a lone or trailing '&' stays.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

// Separators are the only rows that cannot hold the highlight; titles and lists can.
bool selectable(const MenuX11::Row& row) {
    return row.kind != MenuX11::RowKind::Separator;
}

// The cast holds because open_level gives kind Item only to nodes that passed the MenuItem check.
bool choosable(const MenuX11::Row& row) {
    if (row.kind != MenuX11::RowKind::Item) return false;
    return !static_cast<MenuItem*>(row.node)->is_grayed();
}

} // namespace

// Closes while the display is still set, so windows are destroyed and grabs dropped, then
// detaches, which frees the font and GC.
MenuX11::~MenuX11() {
    close();
    set_window(nullptr, 0);
}

void MenuX11::set_window(::Display* display, ::Window owner) {
    if (display_ != nullptr) {
        close();
        font_.release();
        // The font is released before the GC is freed.
        if (gc_ != nullptr) XFreeGC(display_, gc_);
        gc_ = nullptr;
    }
    display_ = display;
    owner_ = owner;
    if (display_ != nullptr) {
        gc_ = XCreateGC(display_, owner_, 0, nullptr);
        // A failed load is not reported: the font then reports fallback metrics and the GC keeps
        // its default font.
        font_.load(display_, gc_);
    }
}

int MenuX11::open(MenuRequest& request) {
    if (display_ == nullptr || gc_ == nullptr || request.menu == nullptr) return -1;
    close();
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // x and y are the pointer's root coordinates: the popup opens there, and they are the origin
    // the arming distance is measured from.
    XQueryPointer(display_, owner_, &root, &child, &x, &y, &wx, &wy, &mask);
    open_x_ = x;
    open_y_ = y;
    armed_ = false;
    list_ = request.menu;
    // A flip edge of -1 makes an overflowing first level slide to the screen edge instead of
    // flipping.
    if (!open_level(*request.menu, x + request.reserved1, y + request.reserved2, -1)) {
        close();
        return -1;
    }
    const ::Window popup = levels_.front().window;
    // With owner_events off every pointer event comes to the first popup, in screen
    // coordinates too: a press anywhere outside the popups closes them.
    grabbed_ = XGrabPointer(display_, popup, False,
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                            GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    XGrabKeyboard(display_, popup, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    // Flushed because open returns at once, without waiting for any event that would send the
    // requests.
    XFlush(display_);
    return 0;
}

int MenuX11::close() {
    // With no display there is no connection to destroy windows on, so only the bookkeeping is
    // reset.
    if (display_ == nullptr) {
        levels_.clear();
        list_ = nullptr;
        return 0;
    }
    // Grabs are let go only when popups were showing, so closing with nothing open sends no
    // requests.
    const bool was_open = !levels_.empty();
    close_levels_from(0);
    if (was_open) {
        if (grabbed_) XUngrabPointer(display_, CurrentTime);
        XUngrabKeyboard(display_, CurrentTime);
        XFlush(display_);
    }
    grabbed_ = false;
    list_ = nullptr;
    return 0;
}

// Destroys from the deepest level up, so levels_ always keeps exactly the first `depth` levels; 0
// removes all.
void MenuX11::close_levels_from(std::size_t depth) {
    while (levels_.size() > depth) {
        XDestroyWindow(display_, levels_.back().window);
        levels_.pop_back();
    }
}

bool MenuX11::open_level(const MenuList& list, int x, int y, int flip_right_edge) {
    // In field order: the list, no window yet, the requested position, size 0 until measured, no
    // rows, nothing selected.
    Level level{&list, 0, x, y, 0, 0, {}, -1};
    // With the fallback metrics a row is 13 + 4 = 17 px; never less than 16.
    const int text_height = std::max(font_.get_height() + 4, 16);
    int top = Padding, widest = 0;
    for (MenuNodeInterface* node : list.get_children()) {
        Row row{node, RowKind::Item, {}, top, text_height};
        if (dynamic_cast<MenuList*>(node) != nullptr) {
            row.kind = RowKind::List;
            row.text = node->get_label().substr(0, MenuTextLimit);
        } else if (dynamic_cast<MenuItem*>(node) != nullptr) {
            row.text = node->get_label().substr(0, MenuTextLimit);
        } else if (dynamic_cast<MenuDelimiter*>(node) != nullptr) {
            if (node->get_label().empty()) {
                row.kind = RowKind::Separator;
                row.height = SeparatorHeight;
            } else {
                row.kind = RowKind::Title;
                row.text = shown_once(menu_title_text(node->get_label()));
            }
        } else {
            // Nodes of no known kind are left out and take no space.
            continue;
        }
        // Separators have empty text, so they add no width.
        widest = std::max(widest, font_.text_width(row.text));
        top += row.height;
        level.rows.push_back(std::move(row));
    }
    // Widest text 100 px gives 100 + 18 + 18 + 4 = 140 px; never narrower than 60.
    level.width = std::max(widest + CheckColumn + ArrowColumn + 2 * Padding, 60);
    // An empty list still gets 2 * 2 + 4 = 8 px.
    level.height = std::max(top + Padding, 2 * Padding + 4);
    const int screen = DefaultScreen(display_);
    const int screen_w = DisplayWidth(display_, screen), screen_h = DisplayHeight(display_, screen);
    // An overflowing submenu flips to end at flip_right_edge, left of its parent; the first level
    // ends at the screen edge, e.g. screen 1920, x 1850, width 140 gives 1780.
    if (level.x + level.width > screen_w)
        level.x = flip_right_edge >= 0 ? flip_right_edge - level.width : screen_w - level.width;
    level.x = std::max(level.x, 0);
    if (level.y + level.height > screen_h) level.y = screen_h - level.height;
    level.y = std::max(level.y, 0);

    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from placing or decorating the popup.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.background_pixel = Background;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(display_, screen);
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    level.window = XCreateWindow(
        display_, RootWindow(display_, screen), level.x, level.y,
        static_cast<unsigned>(level.width), static_cast<unsigned>(level.height), 0,
        DefaultDepth(display_, screen), InputOutput, DefaultVisual(display_, screen),
        CWOverrideRedirect | CWSaveUnder | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask,
        &attributes);
    // Nothing is pushed on failure, so levels_ only holds windows that exist.
    if (level.window == 0) return false;
    // Nothing is drawn here; the first Expose through handle_event paints the level.
    XMapRaised(display_, level.window);
    levels_.push_back(std::move(level));
    return true;
}

// Repaints the whole level each time, on Expose and on every selection change.
void MenuX11::draw(const Level& level) {
    XSetForeground(display_, gc_, Background);
    XFillRectangle(display_, level.window, gc_, 0, 0, static_cast<unsigned>(level.width),
                   static_cast<unsigned>(level.height));
    XSetForeground(display_, gc_, Frame);
    // Drawn one pixel short, because an X rectangle outline covers width + 1 by height + 1 pixels.
    XDrawRectangle(display_, level.window, gc_, 0, 0, static_cast<unsigned>(level.width - 1),
                   static_cast<unsigned>(level.height - 1));
    for (std::size_t i = 0; i < level.rows.size(); ++i) {
        const Row& row = level.rows[i];
        const bool selected = static_cast<int>(i) == level.selected;
        if (row.kind == RowKind::Separator) {
            XSetForeground(display_, gc_, Rule);
            const int y = row.top + row.height / 2;
            XDrawLine(display_, level.window, gc_, Padding + 2, y, level.width - Padding - 3, y);
            continue;
        }
        if (selected) {
            XSetForeground(display_, gc_, Highlight);
            XFillRectangle(display_, level.window, gc_, Padding, row.top,
                           static_cast<unsigned>(level.width - 2 * Padding),
                           static_cast<unsigned>(row.height));
        }
        // Titles and grayed items stay gray even when highlighted.
        const bool gray =
            row.kind == RowKind::Title ||
            (row.kind == RowKind::Item && static_cast<MenuItem*>(row.node)->is_grayed());
        XSetForeground(display_, gc_, gray ? GrayText : selected ? HighlightText : Text);
        // Centres the font in the row: row 17, font 13 with ascent 10 puts the baseline at top + 2
        // + 10.
        const int baseline = row.top + (row.height - font_.get_height()) / 2 + font_.get_ascent();
        XDrawString(display_, level.window, gc_, Padding + CheckColumn, baseline, row.text.data(),
                    static_cast<int>(row.text.size()));
        const int mid = row.top + row.height / 2;
        if (row.kind == RowKind::Item && static_cast<MenuItem*>(row.node)->has_check_mark()) {
            // Two parallel strokes one pixel apart draw the check mark thicker.
            const int x = Padding + 5;
            XSegment tick[4] = {{static_cast<short>(x), static_cast<short>(mid),
                                 static_cast<short>(x + 3), static_cast<short>(mid + 3)},
                                {static_cast<short>(x + 3), static_cast<short>(mid + 3),
                                 static_cast<short>(x + 8), static_cast<short>(mid - 3)},
                                {static_cast<short>(x), static_cast<short>(mid - 1),
                                 static_cast<short>(x + 3), static_cast<short>(mid + 2)},
                                {static_cast<short>(x + 3), static_cast<short>(mid + 2),
                                 static_cast<short>(x + 8), static_cast<short>(mid - 4)}};
            XDrawSegments(display_, level.window, gc_, tick, 4);
        }
        if (row.kind == RowKind::List) {
            // Width 140 puts the arrow's left side at 140 - 2 - 9 - 2 = 127 px.
            const int x = level.width - Padding - ArrowColumn / 2 - 2;
            XPoint arrow[3] = {{static_cast<short>(x), static_cast<short>(mid - 4)},
                               {static_cast<short>(x + 4), static_cast<short>(mid)},
                               {static_cast<short>(x), static_cast<short>(mid + 4)}};
            // Filled in the text colour set above, white on a highlighted row.
            XFillPolygon(display_, level.window, gc_, arrow, 3, Convex, CoordModeOrigin);
        }
    }
}

int MenuX11::hit(int root_x, int root_y, int& row) const {
    row = -1;
    // Searched from the deepest level down, because a submenu overlaps its parent by 2 px and lies
    // on top of it.
    for (int depth = static_cast<int>(levels_.size()) - 1; depth >= 0; --depth) {
        const Level& level = levels_[static_cast<std::size_t>(depth)];
        const int x = root_x - level.x, y = root_y - level.y;
        if (x < 0 || y < 0 || x >= level.width || y >= level.height) continue;
        for (std::size_t i = 0; i < level.rows.size(); ++i)
            if (y >= level.rows[i].top && y < level.rows[i].top + level.rows[i].height)
                row = static_cast<int>(i);
        return depth;
    }
    return -1;
}

void MenuX11::select(std::size_t depth, int row, bool open_list) {
    Level& level = levels_[depth];
    // Pointing at a separator counts as no selection.
    if (row >= 0 && !selectable(level.rows[static_cast<std::size_t>(row)])) row = -1;
    // Pointing back at the entry whose list is open keeps that list.
    if (level.selected == row && levels_.size() > depth + 1) return;
    // Any other selection closes deeper lists before the repaint.
    close_levels_from(depth + 1);
    if (level.selected != row) {
        level.selected = row;
        draw(level);
    }
    // For the pointer, hovering a list row opens its list at once, with nothing selected in it.
    if (open_list) open_selected_list(depth, false);
}

void MenuX11::open_selected_list(std::size_t depth, bool select_first) {
    const Level& level = levels_[depth];
    if (level.selected < 0) return;
    const Row& row = level.rows[static_cast<std::size_t>(level.selected)];
    if (row.kind != RowKind::List || levels_.size() > depth + 1) return;
    // The submenu overlaps the parent's right edge by 2 px, and subtracting Padding lines its
    // first row up with the parent row.
    const int x = level.x + level.width - 2, y = level.y + row.top - Padding;
    if (!open_level(*static_cast<MenuList*>(row.node), x, y, level.x + 2)) return;
    // Used by the keyboard; no draw here, since the new window's first Expose paints the
    // selection.
    if (select_first) {
        Level& sub = levels_.back();
        for (std::size_t i = 0; i < sub.rows.size(); ++i)
            if (selectable(sub.rows[i])) {
                sub.selected = static_cast<int>(i);
                break;
            }
    }
}

void MenuX11::move_selection(int step) {
    Level& level = levels_.back();
    const int count = static_cast<int>(level.rows.size());
    if (count == 0) return;
    int row = level.selected;
    for (int n = 0; n < count; ++n) {
        // Wraps: with 5 rows, Down from row 4 goes to 0; from no selection, Down starts at 0 and
        // Up at 4.
        row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
        if (selectable(level.rows[static_cast<std::size_t>(row)])) break;
    }
    level.selected = row;
    draw(level);
}

void MenuX11::activate(std::size_t depth, int row) {
    if (row < 0) return;
    const Row& chosen = levels_[depth].rows[static_cast<std::size_t>(row)];
    // Choosing a list row opens its list with the first entry selected rather than closing the
    // popup.
    if (chosen.kind == RowKind::List) {
        levels_[depth].selected = row;
        open_selected_list(depth, true);
        return;
    }
    // Titles and grayed items are ignored and the popup stays open.
    if (!choosable(chosen)) return;
    // The item is taken out before close, which destroys the levels and the row `chosen` refers
    // to.
    auto* item = static_cast<MenuItem*>(chosen.node);
    // The popup is gone before the listener runs, which may open another menu or close the
    // window.
    close();
    if (item->get_listener() != nullptr) item->get_listener()->on_menu_item(*item);
}

void MenuX11::on_key(XKeyEvent& event) {
    // Index 0 gives the unshifted keysym, so modifiers do not change which key matched.
    const KeySym key = XLookupKeysym(&event, 0);
    // handle_event returns early when no level is open, so at least one level exists here.
    const std::size_t deepest = levels_.size() - 1;
    switch (key) {
    case XK_Down: move_selection(1); break;
    case XK_Up: move_selection(-1); break;
    case XK_Right: open_selected_list(deepest, true); break;
    case XK_Left:
        // Left closes only a submenu; the first level stays.
        if (deepest > 0) close_levels_from(deepest);
        break;
    case XK_Return:
    // With nothing selected activate gets -1 and does nothing.
    case XK_KP_Enter: activate(deepest, levels_[deepest].selected); break;
    case XK_Escape:
        if (deepest > 0)
            close_levels_from(deepest);
        else
            close();
        break;
    default: break;
    }
}

bool MenuX11::handle_event(XEvent& event) {
    if (levels_.empty()) return false;
    for (const Level& level : levels_)
        if (event.type == Expose && event.xexpose.window == level.window) {
            // Only the last Expose of a series repaints, so one burst of exposures draws the level
            // once.
            if (event.xexpose.count == 0) draw(level);
            return true;
        }
    int row = -1;
    switch (event.type) {
    case MotionNotify: {
        const int depth = hit(event.xmotion.x_root, event.xmotion.y_root, row);
        // Moving more than 3 px from the open point on either axis arms the release, but only once
        // the pointer is over a popup, so a press, tiny drag and release where the menu opened
        // chooses nothing.
        if (std::abs(event.xmotion.x_root - open_x_) > ArmDistance ||
            std::abs(event.xmotion.y_root - open_y_) > ArmDistance)
            armed_ = armed_ || depth >= 0;
        if (depth >= 0) select(static_cast<std::size_t>(depth), row, true);
        return true;
    }
    case ButtonPress: {
        const int depth = hit(event.xbutton.x_root, event.xbutton.y_root, row);
        // A press outside every popup closes them and is swallowed.
        if (depth < 0) {
            close();
            return true;
        }
        armed_ = true;
        select(static_cast<std::size_t>(depth), row, true);
        return true;
    }
    case ButtonRelease: {
        const int depth = hit(event.xbutton.x_root, event.xbutton.y_root, row);
        // A release outside the popups or before arming does nothing, and the popup stays.
        if (depth >= 0 && armed_) activate(static_cast<std::size_t>(depth), row);
        return true;
    }
    case KeyPress: on_key(event.xkey); return true;
    case KeyRelease: return true;
    // Events that are not the popup's go back to the caller.
    default: return false;
    }
}

} // namespace diviva
