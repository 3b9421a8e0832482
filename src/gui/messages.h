#pragma once

#include "gui/draw_target.h"
#include "gui/geometry.h"
#include "gui/id_generator.h"

#include <string>

namespace diviva {

class MenuList;
class MessageHandlerInterface;
class RenderingBufferInterface;

// Everything that happens in the editor is one of these, passed by reference. A message's kind
// is its class: handlers test for the kinds they know and ignore the rest.
class MessageInterface {
public:
    virtual ~MessageInterface() = default;
};

// Direction: up travels from a control to the window, down from the window into the trees.
class MessageUp : public virtual MessageInterface {};
class MessageDown : public virtual MessageInterface {
public:
    explicit MessageDown(const Box& b = {0, 0, 0, 0}) : box(b) {}
    // The window region concerned; a point is a box with right = left and bottom = top.
    Box box;
    bool is_point() const { return box.right == box.left && box.bottom == box.top; }
};

// Families, for handlers that treat a whole family alike.
class MouseMessage : public virtual MessageInterface {};
class KeyboardMessage : public virtual MessageInterface {};
class TimerMessage : public virtual MessageInterface {};
class GraphicMessage : public virtual MessageInterface {};

inline Box point_box(Point p) {
    return {p.x, p.y, p.x, p.y};
}

class MouseClick : public MessageDown, public MouseMessage {
public:
    enum Buttons { Left = 1, Right = 2, Middle = 4 };
    enum Modifiers { Control = 1, Shift = 2 };
    MouseClick(Point p, int held, int mods = 0, int double_bit = 0)
        : MessageDown(point_box(p)), pos(p), buttons(held), modifiers(mods),
          double_click(double_bit) {}
    Point pos;
    int buttons;
    int modifiers;
    int double_click;
};

// A turn of the mouse wheel over a control: whole notches, positive away from the user.
class MouseWheel : public MessageDown, public MouseMessage {
public:
    MouseWheel(Point p, int turned, int mods = 0)
        : MessageDown(point_box(p)), pos(p), notches(turned), modifiers(mods) {}
    Point pos;
    int notches;
    int modifiers;
};

class MouseMove : public MessageDown, public MouseMessage {
public:
    explicit MouseMove(Point p) : MessageDown(point_box(p)), pos(p) {}
    Point pos;
};

class MouseCaptureLost : public MessageDown, public MouseMessage {};

class MouseCapture : public MessageUp, public MouseMessage {
public:
    enum Mode { Plain = 0, HiddenCursor = 1, Relative = 2 };
    MouseCapture(MessageHandlerInterface* s, int m) : sender(s), mode(m) {}
    MessageHandlerInterface* sender;
    int mode;
};

class MouseRelease : public MessageUp, public MouseMessage {
public:
    explicit MouseRelease(MessageHandlerInterface* s, Point restore = {0, 0})
        : sender(s), restore_pos(restore) {}
    MessageHandlerInterface* sender;
    Point restore_pos;
};

class TextInputRequest : public MessageUp, public KeyboardMessage {
public:
    TextInputRequest(MessageHandlerInterface* s, std::string t, std::string p, const Box& b)
        : sender(s), text(std::move(t)), prompt(std::move(p)), box(b) {}
    MessageHandlerInterface* sender;
    std::string text;
    std::string prompt;
    Box box;
};

class TextInputStop : public MessageUp, public KeyboardMessage {
public:
    explicit TextInputStop(bool c) : commit(c) {}
    bool commit;
};

class TextInputFinished : public MessageDown, public KeyboardMessage {
public:
    TextInputFinished(std::string t, bool a) : text(std::move(t)), accepted(a) {}
    std::string text;
    bool accepted;
};

class KeyPressed : public MessageDown, public KeyboardMessage {};

// Timer ids are unique for the life of the library, whichever window asks.
class SetTimer : public MessageUp, public TimerMessage {
public:
    static inline IdGenerator TimerIdGenerator;

    SetTimer(MessageHandlerInterface* s, float seconds)
        : sender(s), period(seconds), id(TimerIdGenerator.next()) {}
    MessageHandlerInterface* sender;
    float period;
    int id;
};

class ClearTimer : public MessageUp, public TimerMessage {
public:
    explicit ClearTimer(int timer) : id(timer) {}
    int id;
};

class Notify : public MessageDown, public TimerMessage {
public:
    Notify(int timer, double now) : id(timer), time(now) {}
    int id;
    double time;
};

class Invalidate : public MessageUp, public GraphicMessage {
public:
    explicit Invalidate(const Box& b) : box(b) {}
    Box box;
};

// Draw the box now into the buffer, whose pixel (0, 0) shows the box's top-left corner.
class Redraw : public MessageDown, public GraphicMessage {
public:
    Redraw(const Box& b, RenderingBufferInterface* buf, const DrawTarget& t)
        : MessageDown(b), buffer(buf), target(t) {}
    RenderingBufferInterface* buffer;
    // The box's part of the buffer: exactly box-sized, so drawing stays inside the tile.
    DrawTarget target;
};

class ShowObject : public MessageDown {
public:
    explicit ShowObject(bool v) : MessageDown(AllCovering), visible(v) {}
    bool visible;
};

class MenuRequest : public MessageUp {
public:
    explicit MenuRequest(MenuList* m) : menu(m) {}
    MenuList* menu;
    int reserved1 = 0;
    int reserved2 = 0;
};

class MenuStop : public MessageUp {};

} // namespace diviva
