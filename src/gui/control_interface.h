#pragma once

#include "gui/bounding_box_default_checker.h"
#include "gui/event_source_interface.h"
#include "gui/message_handler_interface.h"
#include "gui/picture.h"

#include <atomic>
#include <utility>
#include <vector>

namespace diviva {

class EventListenerInterface;
class ClearTimer;
class Invalidate;
class KeyPressed;
class MouseCapture;
class MouseCaptureLost;
class MouseClick;
class MouseWheel;
class MouseMove;
class MouseRelease;
class Notify;
class Redraw;
class SetTimer;
class ShowObject;
class TextInputFinished;

// What every control shares: a value in 0..1, a place in its group, listeners that tie it to
// the program, focus and enable state, and light overlays. The kinds override the message
// slots they react to; up-messages a control sends go through its own handle_message to the
// group and on to the window.
class ControlInterface : public BoundingBoxDefaultChecker,
                         public MessageHandlerInterface,
                         public EventSourceInterface {
public:
    ~ControlInterface() override = default;

    // The point in window coordinates.
    bool contains(Point p) const override;
    virtual void refresh() { invalidate(); }
    virtual void cancel_interaction() {}
    virtual void on_focus(bool) {}
    virtual void on_enable(bool) {}
    virtual void on_state(int) {}
    virtual int on_invalidate(Invalidate& m);
    virtual int on_redraw(Redraw&) { return -1; }
    virtual int on_mouse_capture(MouseCapture& m);
    virtual int on_mouse_release(MouseRelease& m);
    virtual int on_capture_lost(MouseCaptureLost&) { return -1; }
    virtual int on_mouse_move(MouseMove&) { return -1; }
    virtual int on_mouse_click(MouseClick&) { return -1; }
    virtual int on_mouse_wheel(MouseWheel&) { return -1; }
    virtual int on_set_timer(SetTimer& m);
    virtual int on_clear_timer(ClearTimer& m);
    virtual int on_notify(Notify&) { return -1; }
    virtual int on_key_pressed(KeyPressed&) { return -1; }
    virtual int on_text_input_finished(TextInputFinished&) { return -1; }
    virtual int on_show(ShowObject&) { return -1; }
    virtual void invalidate();

    int handle_message(MessageInterface& message) override;

    // Value changes: the user's pass every listener's consent and filters; the program's
    // (host, presets, MIDI) always refresh and never ask for consent.
    bool set_value_user(double value, int source);
    bool set_value_program(double value, int source);
    void notify_action(int code, int arg);

    // Throw while the control is calling its listeners.
    void set_listener(EventListenerInterface* listener);
    void push_back_listener(EventListenerInterface* listener);
    EventListenerInterface* get_listener() const {
        return listeners_.empty() ? nullptr : listeners_.front();
    }

    void enable();
    void disable();
    void release_focus();

    void set_rel_position(Point p);
    void set_parent(MessageHandlerInterface* parent);
    MessageHandlerInterface* get_parent() const { return parent_; }
    // The group moved: the absolute position follows.
    void update_position();

    void set_overlay_count(int n);
    void set_overlay(int index, const PicDataInterface* picture, Point origin);
    void set_overlay_index(int index);
    int get_overlay_index() const { return overlay_index_; }

    double get_value() const { return value_; }
    bool is_enabled() const { return enabled_; }
    bool is_focused() const { return focused_; }
    bool is_visible() const { return visible_; }
    Point get_position() const { return position_; }
    Point get_rel_position() const { return rel_position_; }
    void set_refresh_on_change(bool on) { refresh_on_change_ = on; }

    // Process-wide: drags read absolute mouse positions under plain capture instead of the
    // relative motion of a hidden cursor, for systems and tablets where the latter misbehaves.
    // Asked once at every drag start, never while a drag runs.
    //
    // Where the answer comes from is the program's business (the editor keeps it per user), so
    // the program installs a source; without one the flag below answers.
    using MouseModeSource = bool (*)();
    // Editor thread (or start-up); wait-free. Null removes the source.
    static void set_mouse_mode_source(MouseModeSource source) { mouse_mode_source_ = source; }
    // Editor thread; wait-free. The answer while no source is installed.
    static void set_compatible_mouse(bool on) { compatible_mouse_ = on; }
    // Editor thread, at a drag start; the source may read a store (blocks on I/O, allocates).
    static bool is_compatible_mouse() {
        const MouseModeSource source = mouse_mode_source_;
        return source != nullptr ? source() : compatible_mouse_.load();
    }

    // Seconds on the system's millisecond clock, the one timer ticks (Notify::time) are taken
    // from; input messages carry no time, ticks do. Replaceable so that gestures can be
    // replayed at chosen times; null restores the system clock.
    using Clock = double (*)();
    static void set_clock(Clock clock) { clock_ = clock; }
    static double now();

protected:
    int pass_up(MessageInterface& message);
    // The overlay to draw on top, or null.
    const Picture* current_overlay() const;
    // The window box of a redraw in this control's coordinates.
    Box to_control(const Box& window_box) const;
    // Opacity below 1 blends; a whole picture is drawn as is.
    static void draw_layer(const Picture& picture, const Box& box, const DrawTarget& target,
                           float opacity = 1.0f);
    void draw_overlay(const Box& box, const DrawTarget& target) const;
    // Shows a picture in one of the control's layers (bit), or takes it away with null.
    void set_layer(Picture& slot, int bit, const PicDataInterface* picture, Point origin);
    // Up-messages a control sends itself, so they take the route through its group.
    int send(MessageInterface& message) { return handle_message(message); }

    double value_ = 0.0;
    Point position_;
    Point rel_position_{0, 0};
    bool enabled_ = true;
    bool focused_ = false;
    MessageHandlerInterface* parent_ = nullptr;
    std::vector<EventListenerInterface*> listeners_;
    bool visible_ = false;
    bool refresh_on_change_ = true;
    bool notifying_ = false;
    std::vector<std::pair<Picture, bool>> overlays_;
    int overlay_index_ = -1;
    // Which picture layers are in use; each control kind names its own bits.
    int layers_ = 0;

private:
    bool set_value(double value, int source, bool user);

    static inline std::atomic<bool> compatible_mouse_{false};
    static inline std::atomic<MouseModeSource> mouse_mode_source_{nullptr};
    static inline Clock clock_ = nullptr;
};

} // namespace diviva
