/*
 * Builds the demo editor from skin resources and wires its controls, listeners and menu into two
 * trees that a window can show. The constructor loads each picture through load. load keeps the
 * owning pointers in pictures, so the raw pointers handed to the controls stay valid for the
 * editor's lifetime, and it throws on the first missing name. The two background panels go into a
 * vertical split and the five controls into one group inside a control split. attach hands both
 * roots to a window. Recorders note values and actions, and the button's recorder also sends the
 * menu up from the button when an action arrives.
 */
#include "demo_editor.h"

#include "gui/font_factory.h"
#include "gui/pic_data_factory.h"
#include "gui/text_layout.h"

#include <algorithm>
#include <stdexcept>

namespace wine_test {

using namespace diviva;

// Notes the box of each Redraw before passing the message on to the base split, so a test sees
// every tile in the order it was asked for.
int TileLogSplit::handle_down(MessageInterface& message) {
    if (auto* r = dynamic_cast<Redraw*>(&message)) tiles.push_back(r->box);
    return BackgroundSplit::handle_down(message);
}

// Every MouseClick adds an entry with nothing filtered, so the entries the tests read with buttons
// 0 are recorded as well.
int ClickProbe::on_mouse_click(MouseClick& m) {
    clicks.push_back({m.buttons, m.modifiers, m.double_click});
    return 0;
}

// The probe's box in window coordinates: its bbox offset by position_. For ProbeBox this covers
// (420,130) to (480,170).
int ClickProbe::on_redraw(Redraw& m) {
    const Box mine{position_.x + bbox_.left, position_.y + bbox_.top, position_.x + bbox_.right,
                   position_.y + bbox_.bottom};
    // Only the part inside the tile being drawn is painted. Pixel indices subtract the tile's
    // corner because target holds only that tile.
    const Box part = intersect(mine, m.box);
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            m.target.pixels[(y - m.box.top) * m.target.row_width + (x - m.box.left)] = colour_;
    return 0;
}

// Every action is logged. When both menu and control are set, the action also sends a MenuRequest
// through the control's own handler, which is how a push of the demo button opens its menu.
void Recorder::on_action(int code, int) {
    actions.push_back(code);
    if (menu != nullptr && control != nullptr) {
        MenuRequest request(menu);
        control->handle_message(request);
    }
}

// Throws instead of returning null, so the constructor can pass the result on without checks. The
// factory's pointer is kept in pictures, and the returned raw pointer stays valid while the editor
// lives.
const PicDataInterface* DemoEditor::load(const char* name) {
    auto picture = PicDataFactory::instance().create(name);
    if (!picture) throw std::runtime_error(std::string("no picture ") + name);
    pictures.push_back(std::move(picture));
    return pictures.back().get();
}

DemoEditor::DemoEditor() {
    top_picture.set_picture(load("BKG_02_TOP"));
    main_picture.set_picture(load("BKG_02_MAIN"));
    top_panel.set_picture(&top_picture);
    main_panel.set_picture(&main_picture);
    // Vertical split: the top panel takes 120 rows and the main panel 58, together the content
    // height of 178.
    background.set_horizontal(false);
    background.add_child(&top_panel, 120);
    background.add_child(&main_panel, 58);
    background.set_position({0, 0});

    // The bbox spans -18..19 around the knob's origin, 37 pixels across, so the point given to
    // set_rel_position is the knob's centre.
    knob.set_bbox({-18, -18, 19, 19});
    knob.set_body_picture(load("KN_07"), {18, 18});
    knob.set_pointer_picture(load("KN_07_SPN"), {0, 2});
    knob.set_rotate_pointer(true);
    knob.set_pointer_radius(4.0f);
    knob.set_rel_position(KnobCentre);
    knob.set_value_program(0.3, 1);
    knob.set_listener(&knob_log);

    spin.set_bbox({0, 0, 27, 45});
    spin.set_picture(Spin::SlotUp, load("SP_02_UP_0"), {-9, 0});
    spin.set_picture(Spin::SlotUpPressed, load("SP_02_UP_1"), {-9, 0});
    spin.set_picture(Spin::SlotHandle, load("SP_02_HND_0"), {0, -9});
    spin.set_picture(Spin::SlotHandlePressed, load("SP_02_HND_1"), {0, -9});
    spin.set_picture(Spin::SlotDown, load("SP_02_DWN_0"), {-9, -36});
    spin.set_picture(Spin::SlotDownPressed, load("SP_02_DWN_1"), {-9, -36});
    spin.set_rel_position(SpinAt);
    spin.set_value_program(0.5, 1);

    font = FontFactory::instance().create("FONT_03");
    if (!font) throw std::runtime_error("no font FONT_03");
    // Sized from TextArea: 70 by 14 pixels, placed at its top-left corner (230,62).
    const int width = TextArea.right - TextArea.left, height = TextArea.bottom - TextArea.top;
    text.set_bbox({0, 0, width, height});
    text.set_font(font.get());
    text.set_text_area(width, height, TextLayout::AlignCentre, 0xFFFFFF);
    text.set_text("120");
    text.set_prompt("Tempo :");
    text.set_editable(true);
    text.set_rel_position({TextArea.left, TextArea.top});
    text.set_listener(&text_log);

    // The button box is 25 by 28, taken from ButtonBox. The five frames named below fill slots 0
    // to 4.
    button.set_bbox({0, 0, ButtonBox.right - ButtonBox.left, ButtonBox.bottom - ButtonBox.top});
    button.set_frame_count(5);
    const char* frames[] = {"PB_19_0", "PB_19_1", "PB_19_2", "PB_19_3", "PB_19_4"};
    for (int i = 0; i < 5; ++i)
        button.set_frame(i, load(frames[i]), {0, 0});
    button.set_rel_position({ButtonBox.left, ButtonBox.top});
    // The button's recorder holds both the menu and the button, so each action opens the menu from
    // the button.
    button_log.menu = &menu;
    button_log.control = &button;
    button.set_listener(&button_log);

    probe.set_bbox({0, 0, ProbeBox.right - ProbeBox.left, ProbeBox.bottom - ProbeBox.top});
    probe.set_rel_position({ProbeBox.left, ProbeBox.top});

    // All five controls share one group, and that group fills the control split at the content
    // width of 500.
    for (ControlInterface* c :
         std::initializer_list<ControlInterface*>{&knob, &spin, &text, &button, &probe})
        group.add_control(c);
    controls.add_child(&group, ContentSize.width);
    controls.set_position({0, 0});

    // Each selectable item reports to the same MenuChoice. The delimiter and the two submenus get
    // no listener.
    target.set_listener(&choice);
    two.set_listener(&choice);
    one.set_listener(&choice);
    load_save.set_listener(&choice);
    // Resulting order: title, Load & Save, More; More holds One and Deeper, and Deeper holds Two
    // and Target.
    deeper.add(&two);
    deeper.add(&target);
    more.add(&one);
    more.add(&deeper);
    menu.add(&title);
    menu.add(&load_save);
    menu.add(&more);
}

// The window receives only pointers, so the editor must outlive the window's use of them. This is
// why the test fixture closes the window before resetting the editor.
void DemoEditor::attach(WindowInterface& window) {
    window.set_background_root(&background);
    window.set_control_root(&controls);
}

} // namespace wine_test
