#pragma once

#include "editor/editor_layout.h"
#include "editor/gui_misc.h"
#include "editor/gui_panels.h"
#include "editor/gui_param.h"
#include "editor/param_binding.h"
#include "editor/preset_manager.h"
#include "editor/prog_interpolator.h"
#include "editor/setup_mgr.h"
#include "editor/web_site_jump.h"
#include "framework/gui_interface.h"
#include "gui/background_item.h"
#include "gui/ctrl_group_item.h"
#include "gui/font_interface.h"
#include "gui/pic_data_interface.h"
#include "gui/picture.h"
#include "gui/push_button.h"
#include "gui/sp_tree_split.h"

#include <atomic>
#include <memory>
#include <vector>

namespace diviva {
class FramedButton;
}
namespace zevu {
class ListenerBase;
}

// The plug-in's editor: the skin, both layout trees with the tap, delay-line and main panels,
// the binding of every control to its parameter and the display of the focused knob's
// parameter. Changes from the plug-in may arrive on any thread; they are only noted there and
// taken up on the editor thread by its timer. Everything else runs on the editor thread.
class CarvelleGui : public zevu::GuiInterface {
public:
    CarvelleGui();
    // Shutdown: detaches the trees from a window that may outlive the editor.
    ~CarvelleGui() override;

    void init() override;
    void set_default_state() override;
    void shutdown() override;
    zevu::HostGuiInterface* get_host_gui() override { return host_; }
    void set_host_gui(zevu::HostGuiInterface* host) override { host_ = host; }
    zevu::DspInterface* get_plugin() override { return plugin_; }
    void set_plugin(zevu::DspInterface* plugin) override;
    void set_window(diviva::WindowInterface* window) override { window_ = window; }
    diviva::WindowInterface* get_window() override { return window_; }
    void get_size(int& width, int& height) override;
    void get_open_size(int& width, int& height) override;
    int open(void* parent) override;
    void close() override;
    void param_changed(int index, float value, int source) override;
    void tempo_changed(float tempo) override;
    void set_param_light(int index, int state) override;

    // Editor thread: moves the controls of every parameter noted by param_changed.
    void pick_up_changes();
    // Editor thread: the control bound to a parameter; null for an unbound index.
    diviva::ControlInterface* get_param_control(int index) const;
    // Editor thread: the binding table, one entry per parameter.
    ParamBindingTable& use_bindings() { return bindings_; }
    // Editor thread: 1 or 2, as the layout currently shows.
    int get_line_count() const;
    // Editor thread: shows one or two delay lines, unless the host refuses the window size.
    void set_line_count(int lines);
    // Editor thread: every time knob and LFO period knob follows the time unit and tempo.
    void pass_time_unit_converter();

    // Editor thread: the panels.
    GuiParam& use_display() { return display_; }
    GuiMisc& use_misc() { return misc_; }
    GuiTapUnit& use_tap(int tap) { return taps_[tap - 1]; }             // 1 ... 4
    GuiDelayLine& use_delay_line(int line) { return lines_[line - 1]; } // 1 or 2
    FlagListener& use_flag_listener() { return misc_.use_flag_listener(); }
    diviva::PushButton& use_setup_button() { return setup_button_; }
    zevu::SetupMgr& use_setup() { return setup_; }
    zevu::PresetManager& use_presets() { return presets_; }
    // Editor thread: the panel of a numeric knob's parameter; null for any other index.
    NumericParamMgr* find_panel(int param);

    // Building blocks for the panels; editor thread, while building.
    const diviva::PicDataInterface* pic(const char* name) const;
    diviva::Point origin(const char* name) const;
    const diviva::Picture& picture(const char* name) const;
    diviva::CtrlGroupItem& use_group(LayoutGroup group);
    void set_up_knob(diviva::Knob& knob, KnobFamily family, bool focus, diviva::Point centre);
    void set_up_text_box(diviva::TextBox& box, const TextBoxPlace& place);
    // Picture i of the grid stands for position position_of[i], or i when null.
    void set_up_switch_grid(diviva::Switch& sw, const SwitchGrid& grid, const int* position_of,
                            LayoutSize size);
    void set_up_framed_button(diviva::FramedButton& button, const ControlPlace& place, int frames);
    // Ties a control to a parameter and enters both in the binding table.
    void bind(diviva::ControlInterface& control, zevu::ListenerBase& listener, int param);
    // A parameter that several controls show through one listener.
    void bind_without_control(zevu::ListenerBase& listener, int param);

private:
    void build();
    void refresh_all();
    template <class F> void for_each_knob(F f);

    class PickupTicker;

    zevu::HostGuiInterface* host_ = nullptr;
    zevu::DspInterface* plugin_ = nullptr;
    diviva::WindowInterface* window_ = nullptr;
    int param_count_ = 0;
    int open_height_ = 422;
    bool built_ = false;
    bool open_ = false;

    // Skin.
    std::vector<std::unique_ptr<diviva::PicDataInterface>> pic_data_;
    std::vector<diviva::Picture> pictures_;
    std::vector<std::unique_ptr<diviva::FontInterface>> fonts_;

    // Trees.
    diviva::BackgroundSplit background_root_;
    std::vector<std::unique_ptr<diviva::BackgroundItem>> bands_; // four bands, then "no line 2"
    diviva::CtrlGroupSplit control_root_, top_row_, tap_row_, main_row_, main_nested_;
    std::vector<std::unique_ptr<diviva::CtrlGroupItem>> groups_; // by LayoutGroup

    // Panels.
    ParamBindingTable bindings_;
    GuiTapUnit taps_[4];
    GuiDelayLine lines_[2];
    GuiMisc misc_;
    GuiParam display_;
    diviva::PushButton setup_button_;
    std::unique_ptr<PickupTicker> ticker_;
    // After the controls: its listeners hang on them and go first.
    WebSiteJump web_jump_;
    zevu::SetupMgr setup_{true, true};
    ProgInterpolator interpolator_;
    zevu::PresetManager presets_;

    // Written on any thread by param_changed, read on the editor thread.
    std::unique_ptr<std::atomic<float>[]> pending_values_;
    std::unique_ptr<std::atomic<bool>[]> pending_flags_;
    std::atomic<bool> any_pending_{false};
};
