#pragma once

#include "gui/control_interface.h"
#include "gui/text_layout.h"

#include <string>

namespace diviva {

class FontInterface;

// A line of text over a background. An editable box asks the window for a line editor over
// its text area and takes the text when the edit is accepted; a fixed one reports a click.
class TextBox : public ControlInterface {
public:
    enum Layer { LayerBackground = 1, LayerFrame = 2 };
    enum Action { ActionClicked = 1, ActionTextChanged = 2 };

    void set_background_picture(const PicDataInterface* picture, Point origin);
    void set_frame_picture(const PicDataInterface* picture, Point origin);
    // Not owned.
    void set_font(const FontInterface* font) { font_ = font; }
    void set_text_offset(Point offset) { text_offset_ = offset; }
    void set_text_area(std::int32_t width, std::int32_t height, std::int32_t alignment,
                       std::uint32_t colour);
    void set_text(const std::string& text);
    const std::string& get_text() const { return layout_.text; }
    void set_prompt(const std::string& prompt) { prompt_ = prompt; }
    void set_editable(bool on) { editable_ = on; }
    bool is_editing() const { return editing_; }
    // The text area in window coordinates.
    Box get_text_box() const;

    void cancel_interaction() override;
    int on_redraw(Redraw& m) override;
    int on_mouse_click(MouseClick& m) override;
    int on_text_input_finished(TextInputFinished& m) override;

private:
    Picture background_, frame_picture_;
    Point text_offset_{0, 0};
    TextLayout layout_;
    const FontInterface* font_ = nullptr;
    std::string prompt_;
    bool editable_ = false;
    bool editing_ = false;
};

} // namespace diviva
