#pragma once

#include "editor/param_listener.h"
#include "framework/gui_interface.h"
#include "gui/background_item.h"
#include "gui/ctrl_group_item.h"
#include "gui/flip_flop.h"
#include "gui/font_interface.h"
#include "gui/knob.h"
#include "gui/pic_data_interface.h"
#include "gui/picture.h"
#include "gui/sp_tree_split.h"
#include "gui/switch.h"
#include "gui/text_box.h"

#include <atomic>
#include <memory>
#include <vector>

// The plug-in's editor: the skin, both layout trees with the tap, delay-line and main panels,
// the binding of every control to its parameter and the display of the focused knob's
// parameter. Changes from the plug-in may arrive on any thread; they are only noted there and
// taken up on the editor thread by its timer.
class CarvelleGui : public zevu::GuiInterface {
public:
    CarvelleGui();
    // Shutdown: the window must already be closed.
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
    // Editor thread: 1 or 2, as the layout currently shows.
    int get_line_count() const;
    // Editor thread: the parameter display's boxes (name, value, unit).
    const diviva::TextBox& get_name_box() const { return name_box_; }
    diviva::TextBox& use_value_box() { return value_box_; }
    const diviva::TextBox& get_unit_box() const { return unit_box_; }
    // Editor thread: the flip-flop that switches the second delay line.
    diviva::FlipFlop& use_line_switch() { return line_switch_; }

    // Editor thread: the display shows this listener's parameter.
    void select_param(ParamListener* listener);
    // Editor thread: a bound control changed; the display follows its value.
    void param_shown(ParamListener* listener, double value);
    // Editor thread: a flip-flop of the flags parameter was switched by the user.
    void write_flag_bit(int bit, bool on);
    // Editor thread: shows one or two delay lines.
    void set_line_count(int lines);
    // Editor thread: a value typed into the display goes to the selected parameter.
    void apply_typed_value();

private:
    struct Binding {
        diviva::ControlInterface* control = nullptr;
        ParamListener* listener = nullptr;
    };

    const diviva::PicDataInterface* pic(const char* name) const;
    diviva::Point origin(const char* name) const;
    const diviva::Picture& picture(const char* name) const;
    void build();
    diviva::Knob* add_knob(int family, bool focus, diviva::Point centre,
                           diviva::CtrlGroupItem& group, int param);
    void add_param_switch(diviva::Switch& sw, diviva::CtrlGroupItem& group, int param);
    void add_flag_flip_flop(diviva::FlipFlop& ff, int bit, diviva::CtrlGroupItem& group,
                            diviva::Point position);
    void bind(diviva::ControlInterface* control, int param);
    void refresh_all();
    void refresh_flag_switches();
    int flag_bits() const;
    void start_pickup_timer();
    void stop_pickup_timer();

    class FlagBitListener;
    class ValueBoxListener;
    class PickupTicker;

    zevu::HostGuiInterface* host_ = nullptr;
    zevu::DspInterface* plugin_ = nullptr;
    diviva::WindowInterface* window_ = nullptr;
    int param_count_ = 0;
    int open_height_ = 422;
    bool built_ = false;
    bool open_ = false;

    std::vector<std::unique_ptr<diviva::PicDataInterface>> pic_data_;
    std::vector<diviva::Picture> pictures_;
    std::vector<std::unique_ptr<diviva::FontInterface>> fonts_;

    diviva::BackgroundSplit background_root_;
    std::vector<std::unique_ptr<diviva::BackgroundItem>> bands_; // four bands, then "no line 2"
    diviva::CtrlGroupSplit control_root_, top_row_, tap_row_, main_row_, main_nested_;
    std::vector<std::unique_ptr<diviva::CtrlGroupItem>> groups_; // by LayoutGroup
    diviva::CtrlGroupItem empty_lfo_slot_;

    std::vector<std::unique_ptr<diviva::ControlInterface>> controls_;
    std::vector<std::unique_ptr<ParamListener>> listeners_;
    std::vector<Binding> bindings_;
    diviva::FlipFlop line_switch_, sustain_switch_, ms_bpm_switch_;
    std::vector<std::unique_ptr<diviva::DefaultEventListener>> other_listeners_;
    diviva::TextBox name_box_, value_box_, unit_box_;
    ParamListener* selected_ = nullptr;
    std::unique_ptr<PickupTicker> ticker_;
    unsigned flag_seed_ = 1;

    // Written on any thread by param_changed, read on the editor thread.
    std::unique_ptr<std::atomic<float>[]> pending_values_;
    std::unique_ptr<std::atomic<bool>[]> pending_flags_;
    std::atomic<bool> any_pending_{false};
};
