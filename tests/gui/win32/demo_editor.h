#pragma once

#include "gui/background_item.h"
#include "gui/ctrl_group_item.h"
#include "gui/default_event_listener.h"
#include "gui/font_interface.h"
#include "gui/knob.h"
#include "gui/menu_listener_interface.h"
#include "gui/menu_nodes.h"
#include "gui/messages.h"
#include "gui/pic_data_interface.h"
#include "gui/picture.h"
#include "gui/push_button.h"
#include "gui/sp_tree_split.h"
#include "gui/spin.h"
#include "gui/text_box.h"
#include "gui/window_interface.h"

#include <memory>
#include <string>
#include <vector>

namespace wine_test {

// A background split that also notes every tile it is asked to draw.
class TileLogSplit : public diviva::BackgroundSplit {
public:
    int handle_down(diviva::MessageInterface& message) override;
    std::vector<diviva::Box> tiles;
};

// A control that notes every click it receives, painting its box in one colour.
class ClickProbe : public diviva::ControlInterface {
public:
    struct Click {
        int buttons, modifiers, double_click;
    };
    explicit ClickProbe(std::uint32_t colour) : colour_(colour) {}
    int on_mouse_click(diviva::MouseClick& m) override;
    int on_redraw(diviva::Redraw& m) override;
    std::vector<Click> clicks;

private:
    std::uint32_t colour_;
};

// Records what a control reports.
class Recorder : public diviva::DefaultEventListener {
public:
    double value_changed(double value, int source) override {
        changes.push_back(value);
        return DefaultEventListener::value_changed(value, source);
    }
    void on_action(int code, int arg) override;
    std::vector<double> changes;
    std::vector<int> actions;
    // When set, an action sends this menu up from the control as a MenuRequest.
    diviva::MenuList* menu = nullptr;
    diviva::ControlInterface* control = nullptr;
};

struct MenuChoice : diviva::MenuListenerInterface {
    void on_menu_item(diviva::MenuItem& item) override { chosen.push_back(item.get_id()); }
    std::vector<int> chosen;
};

// A small editor from the skin: two background panels, a knob, a spin, an editable text box,
// a push button that opens a nested menu, and a click probe. 500 x 178.
struct DemoEditor {
    static constexpr diviva::Size ContentSize{500, 178};
    static constexpr diviva::Point KnobCentre{80, 70};
    static constexpr diviva::Point SpinAt{150, 45};
    static constexpr diviva::Box TextArea{230, 62, 300, 76};
    static constexpr diviva::Box ButtonBox{350, 50, 375, 78};
    static constexpr diviva::Box ProbeBox{420, 130, 480, 170};

    DemoEditor();
    // Makes the window show this editor's trees.
    void attach(diviva::WindowInterface& window);

    std::vector<std::unique_ptr<diviva::PicDataInterface>> pictures;
    std::unique_ptr<diviva::FontInterface> font;
    diviva::Picture top_picture, main_picture;
    diviva::BackgroundItem top_panel, main_panel;
    TileLogSplit background;
    diviva::CtrlGroupSplit controls;
    diviva::CtrlGroupItem group;
    diviva::Knob knob;
    diviva::Spin spin;
    diviva::TextBox text;
    diviva::PushButton button;
    ClickProbe probe{0x3060A0};
    Recorder knob_log, text_log, button_log;

    // The button's menu: a title, "Load & Save", and "More" > ("One", "Deeper" > ("Two",
    // "Target")).
    diviva::MenuList menu, more{"More"}, deeper{"Deeper"};
    diviva::MenuDelimiter title{"Setup"};
    diviva::MenuItem load_save{"Load & Save"}, one{"One"}, two{"Two"}, target{"Target"};
    MenuChoice choice;

private:
    const diviva::PicDataInterface* load(const char* name);
};

} // namespace wine_test
