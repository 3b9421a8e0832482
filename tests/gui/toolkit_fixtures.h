#pragma once

#include "gui/control_interface.h"
#include "gui/messages.h"
#include "gui/pic_data_interface.h"

#include <string>
#include <vector>

namespace gui_test {

// Who received what, in order.
using Log = std::vector<std::string>;

// A picture of one colour, any size, that draws what the box asks of it.
class SolidPic : public diviva::PicDataInterface {
public:
    SolidPic(diviva::Size size, std::uint32_t colour) : PicDataInterface(size), colour_(colour) {}
    void draw(const diviva::Box& box, const diviva::DrawTarget& target,
              const diviva::Box&) const override {
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                const int px = box.left + x, py = box.top + y;
                if (px >= 0 && py >= 0 && px < get_size().width && py < get_size().height)
                    target.pixels[y * target.row_width + x] = colour_;
            }
    }

private:
    std::uint32_t colour_;
};

// A control that logs the messages it gets and paints its box in one colour.
class ProbeControl : public diviva::ControlInterface {
public:
    ProbeControl(std::string name, Log& log, diviva::Box box, std::uint32_t colour = 0)
        : name_(std::move(name)), log_(log), colour_(colour) {
        set_bbox(box);
    }
    int on_mouse_click(diviva::MouseClick&) override { return note("click"), 0; }
    int on_mouse_move(diviva::MouseMove& m) override {
        return note("move " + std::to_string(m.pos.x) + "," + std::to_string(m.pos.y)), 0;
    }
    int on_capture_lost(diviva::MouseCaptureLost&) override { return note("lost"), 0; }
    int on_notify(diviva::Notify& m) override { return note("tick " + std::to_string(m.id)), 0; }
    int on_text_input_finished(diviva::TextInputFinished& m) override {
        return note("text " + m.text + (m.accepted ? " ok" : " cancel")), 0;
    }
    int on_redraw(diviva::Redraw& m) override {
        note("redraw");
        // The control's box, in the tile's coordinates, clipped to the tile.
        const int left = position_.x + bbox_.left - m.box.left,
                  top = position_.y + bbox_.top - m.box.top;
        for (int y = std::max(top, 0);
             y < std::min(top + static_cast<int>(bbox_.height()), m.target.height); ++y)
            for (int x = std::max(left, 0);
                 x < std::min(left + static_cast<int>(bbox_.width()), m.target.width); ++x)
                m.target.pixels[y * m.target.row_width + x] = colour_;
        return 0;
    }
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    // Sends an up-message the way controls do: through its own handler.
    int send(diviva::MessageInterface& m) { return handle_message(m); }

private:
    std::string name_;
    Log& log_;
    std::uint32_t colour_;
};

} // namespace gui_test
