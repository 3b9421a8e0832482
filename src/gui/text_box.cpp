/*
 * Draws a background, a line of text laid out by the font in an offset area, and a frame, and
 * turns a click into either a clicked action or an edit. An edit is a round trip through the
 * window: a click sends TextInputRequest, the window answers with TextInputFinished, and editing_
 * stays set in between so further clicks are ignored; cancel_interaction cuts the trip short.
 */
#include "gui/text_box.h"

#include "gui/font_interface.h"
#include "gui/messages.h"

namespace diviva {

void TextBox::set_background_picture(const PicDataInterface* picture, Point origin) {
    set_layer(background_, LayerBackground, picture, origin);
}

void TextBox::set_frame_picture(const PicDataInterface* picture, Point origin) {
    set_layer(frame_picture_, LayerFrame, picture, origin);
}

void TextBox::set_text_area(std::int32_t width, std::int32_t height, std::int32_t alignment,
                            std::uint32_t colour) {
    layout_.width = width;
    layout_.height = height;
    layout_.alignment = alignment;
    layout_.colour = colour;
    refresh();
}

void TextBox::set_text(const std::string& text) {
    layout_.text = text;
    refresh();
}

Box TextBox::get_text_box() const {
    // With position (100, 50), offset (10, 5) and an 80 by 20 area this gives {90, 45, 170, 65}.
    const int left = position_.x - text_offset_.x, top = position_.y - text_offset_.y;
    return {left, top, left + layout_.width, top + layout_.height};
}

int TextBox::on_redraw(Redraw& m) {
    const Box box = to_control(m.box);
    if (layers_ & LayerBackground) draw_layer(background_, box, m.target);
    // Without a font only the pictures are drawn.
    if (font_ != nullptr) {
        const Box in_area{box.left + text_offset_.x, box.top + text_offset_.y,
                          box.right + text_offset_.x, box.bottom + text_offset_.y};
        font_->draw_text(in_area, m.target, layout_);
    }
    if (layers_ & LayerFrame) draw_layer(frame_picture_, box, m.target);
    draw_overlay(box, m.target);
    return 0;
}

int TextBox::on_mouse_click(MouseClick& m) {
    // Releases, a disabled box and a box already editing take no click.
    if (m.buttons == 0 || !enabled_ || editing_) return 0;
    if (!editable_) {
        notify_action(ActionClicked, 0);
        return 0;
    }
    TextInputRequest request(this, layout_.text, prompt_, get_text_box());
    // Set only when the window took the request; otherwise a later click can ask again.
    if (send(request) == 0) editing_ = true;
    return 0;
}

int TextBox::on_text_input_finished(TextInputFinished& m) {
    // A finish with no edit open is refused with -1.
    if (!editing_) return -1;
    // A box disabled during the edit drops the new text, but the edit still ends.
    if (enabled_ && m.accepted) {
        layout_.text = m.text;
        notify_action(ActionTextChanged, 0);
        refresh();
    }
    editing_ = false;
    return 0;
}

void TextBox::cancel_interaction() {
    if (!editing_) return;
    // Without commit the window still answers with an unaccepted finish, which ends editing.
    TextInputStop stop(false);
    send(stop);
    // Cleared here as well, so the box leaves editing whether or not that finish has arrived.
    editing_ = false;
}

} // namespace diviva
