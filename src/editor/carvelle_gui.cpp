#include "editor/carvelle_gui.h"

#include "editor/editor_layout.h"
#include "editor/skin_table.h"
#include "framework/dsp_interface.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "gui/font_factory.h"
#include "gui/messages.h"
#include "gui/pic_data_factory.h"
#include "gui/text_layout.h"
#include "gui/window_interface.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace diviva;

namespace {

constexpr int flags_param = 0;
constexpr int tempo_param = 1;
constexpr int line_two_bit = 32;
constexpr int sustain_bit = 16;
constexpr int ms_bpm_bit = 64;
constexpr float pickup_period = 0.03f;
constexpr int text_capacity = 128;

Point to_point(LayoutPoint p) {
    return {p.x, p.y};
}

int skin_index(const char* name) {
    for (std::size_t i = 0; i < std::size(skin_pictures); ++i)
        if (std::strcmp(skin_pictures[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

} // namespace

// A flip-flop that owns one bit of the flags parameter.
class CarvelleGui::FlagBitListener : public DefaultEventListener {
public:
    FlagBitListener(CarvelleGui* editor, int bit) : editor_(editor), bit_(bit) {}
    double value_changed(double value, int source) override {
        if (source != SourceRefresh) editor_->write_flag_bit(bit_, value >= 0.5);
        if (bit_ == line_two_bit) editor_->set_line_count(value >= 0.5 ? 2 : 1);
        return value;
    }

private:
    CarvelleGui* editor_;
    int bit_;
};

// The display's value box: an accepted edit is parsed by the selected parameter.
class CarvelleGui::ValueBoxListener : public DefaultEventListener {
public:
    explicit ValueBoxListener(CarvelleGui* editor) : editor_(editor) {}
    void on_action(int code, int) override {
        if (code == TextBox::ActionTextChanged) editor_->apply_typed_value();
    }

private:
    CarvelleGui* editor_;
};

// An invisible control whose timer takes up the plug-in's changes on the editor thread.
class CarvelleGui::PickupTicker : public ControlInterface {
public:
    explicit PickupTicker(CarvelleGui* editor) : editor_(editor) { set_bbox({0, 0, 0, 0}); }
    void start() {
        if (timer_ != 0) return;
        SetTimer m(this, pickup_period);
        if (handle_message(m) == 0) timer_ = m.id;
    }
    void stop() {
        if (timer_ == 0) return;
        ClearTimer m(timer_);
        handle_message(m);
        timer_ = 0;
    }
    int on_notify(Notify& m) override {
        if (m.id != timer_) return -1;
        editor_->pick_up_changes();
        return 0;
    }
    bool contains(Point) const override { return false; }

private:
    CarvelleGui* editor_;
    int timer_ = 0;
};

CarvelleGui::CarvelleGui() : ticker_(std::make_unique<PickupTicker>(this)) {}

CarvelleGui::~CarvelleGui() {
    // The window may outlive the editor: it must neither show nor reach the trees any more.
    if (window_ == nullptr) return;
    if (open_) {
        stop_pickup_timer();
        window_->close();
    }
    window_->set_background_root(nullptr);
    window_->set_control_root(nullptr);
}

void CarvelleGui::set_plugin(zevu::DspInterface* plugin) {
    plugin_ = plugin;
    param_count_ = plugin_ != nullptr ? plugin_->get_nbr_params() : 0;
    bindings_.assign(static_cast<std::size_t>(param_count_), Binding{});
    pending_values_ =
        std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(param_count_));
    pending_flags_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(param_count_));
    for (int i = 0; i < param_count_; ++i) {
        pending_values_[static_cast<std::size_t>(i)].store(0.0f);
        pending_flags_[static_cast<std::size_t>(i)].store(false);
    }
}

void CarvelleGui::init() {
    if (host_ != nullptr) host_->get_num_property("can_resize_window");
    pic_data_.clear();
    pictures_.assign(std::size(skin_pictures), Picture{});
    for (std::size_t i = 0; i < std::size(skin_pictures); ++i) {
        auto data = PicDataFactory::instance().create(skin_pictures[i].name);
        if (!data) throw std::runtime_error("CarvelleGui::init() : Cannot initialize GUI.");
        pictures_[i].set_picture(data.get());
        pictures_[i].set_origin({skin_pictures[i].origin_x, skin_pictures[i].origin_y});
        pic_data_.push_back(std::move(data));
    }
    fonts_.clear();
    for (const SkinFont& f : skin_fonts) {
        auto font = FontFactory::instance().create(f.name);
        if (!font) throw std::runtime_error("CarvelleGui::init() : Cannot initialize GUI.");
        fonts_.push_back(std::move(font));
    }
}

const PicDataInterface* CarvelleGui::pic(const char* name) const {
    const int i = skin_index(name);
    if (i < 0 || static_cast<std::size_t>(i) >= pic_data_.size())
        throw std::runtime_error(std::string("no picture ") + name);
    return pic_data_[static_cast<std::size_t>(i)].get();
}

Point CarvelleGui::origin(const char* name) const {
    const int i = skin_index(name);
    if (i < 0) throw std::runtime_error(std::string("no picture ") + name);
    return {skin_pictures[i].origin_x, skin_pictures[i].origin_y};
}

const Picture& CarvelleGui::picture(const char* name) const {
    const int i = skin_index(name);
    if (i < 0 || static_cast<std::size_t>(i) >= pictures_.size())
        throw std::runtime_error(std::string("no picture ") + name);
    return pictures_[static_cast<std::size_t>(i)];
}

void CarvelleGui::set_default_state() {
    if (built_) return;
    try {
        build();
    } catch (const std::exception&) {
        throw std::runtime_error("CarvelleGui::set_default_state() : Cannot build GUI.");
    }
    built_ = true;
}

Knob* CarvelleGui::add_knob(int family, bool focus, Point centre, CtrlGroupItem& group, int param) {
    const KnobFamilyLook& look = knob_families[family];
    auto knob = std::make_unique<Knob>();
    knob->set_bbox({look.bbox.left, look.bbox.top, look.bbox.right, look.bbox.bottom});
    knob->set_body_picture(pic(look.body), origin(look.body));
    knob->set_pointer_picture(pic(look.pointer), origin(look.pointer));
    knob->set_rotate_pointer(true);
    if (focus && look.focus != nullptr)
        knob->set_focus_picture(pic(look.focus), origin(look.focus));
    knob->set_drag_picture(pic(look.drag), origin(look.drag));
    knob->set_drag_range(knob_drag_range);
    knob->set_gain(knob_gain);
    knob->set_angle_range(knob_angle_start, knob_angle_span);
    knob->set_spin_speed(knob_spin_speed);
    knob->set_pointer_radius(static_cast<float>(look.pointer_radius));
    knob->set_rel_position(centre);
    Knob* raw = knob.get();
    group.add_control(raw);
    controls_.push_back(std::move(knob));
    bind(raw, param);
    return raw;
}

void CarvelleGui::bind(ControlInterface* control, int param) {
    if (param < 0 || param >= param_count_) return;
    auto listener = std::make_unique<ParamListener>();
    listener->bind(this, host_, param, plugin_->use_param(param));
    control->set_listener(listener.get());
    bindings_[static_cast<std::size_t>(param)] = {control, listener.get()};
    listeners_.push_back(std::move(listener));
}

void CarvelleGui::add_param_switch(Switch& sw, CtrlGroupItem& group, int param) {
    const LayoutBox& box = filter_type_switch_box;
    sw.set_bbox({0, 0, box.width(), box.height()});
    sw.set_body_picture(pic(filter_type_grid.body), origin(filter_type_grid.body));
    sw.set_position_count(filter_type_grid.count);
    for (int i = 0; i < filter_type_grid.count; ++i) {
        const std::string name = std::string(filter_type_grid.positions) + "_" + std::to_string(i);
        const LayoutBox cell = grid_cell(filter_type_grid, i);
        sw.set_position_picture(i, pic(name.c_str()), {-cell.left, -cell.top});
    }
    sw.set_rel_position({box.left, box.top});
    group.add_control(&sw);
    bind(&sw, param);
}

void CarvelleGui::add_flag_flip_flop(FlipFlop& ff, int bit, CtrlGroupItem& group, Point position) {
    ff.set_bbox({0, 0, 17, 17});
    ff.set_frame_count(5);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "ff_04_" + std::to_string(i);
        ff.set_frame(i, pic(name.c_str()), {0, 0});
    }
    ff.set_rel_position(position);
    auto listener = std::make_unique<FlagBitListener>(this, bit);
    ff.set_listener(listener.get());
    other_listeners_.push_back(std::move(listener));
    group.add_control(&ff);
}

void CarvelleGui::build() {
    if (plugin_ == nullptr || pic_data_.size() != std::size(skin_pictures))
        throw std::runtime_error("no skin or no plug-in");
    groups_.clear();
    for (int g = 0; g <= static_cast<int>(LayoutGroup::DelayLine2); ++g)
        groups_.push_back(std::make_unique<CtrlGroupItem>());
    auto group = [this](LayoutGroup g) -> CtrlGroupItem& {
        return *groups_[static_cast<std::size_t>(g)];
    };

    group(LayoutGroup::Setup).add_control(ticker_.get());

    // Taps and delay lines.
    for (int tap = 1; tap <= 4; ++tap)
        for (const KnobPlace& k : tap_knobs)
            add_knob(static_cast<int>(k.family), true, to_point(k.centre), group(tap_group(tap)),
                     tap_first_param(tap) + k.param);
    for (int line = 1; line <= 2; ++line) {
        CtrlGroupItem& g = group(delay_line_group(line));
        for (const KnobPlace& k : delay_line_knobs)
            add_knob(static_cast<int>(k.family), true, to_point(k.centre), g,
                     delay_line_first_param(line) + k.param);
        auto sw = std::make_unique<Switch>();
        add_param_switch(*sw, g, delay_line_first_param(line) + filter_type_param);
        controls_.push_back(std::move(sw));
    }
    for (const MiscKnobPlace* k : {&predelay_level_knob, &feedback_separation_knob})
        add_knob(static_cast<int>(k->family), true, to_point(k->centre), group(k->group), k->param);

    add_flag_flip_flop(line_switch_, line_two_bit, group(line_two_flip_flop.group),
                       to_point(line_two_flip_flop.position));
    add_flag_flip_flop(sustain_switch_, sustain_bit, group(sustain_flip_flop.group),
                       to_point(sustain_flip_flop.position));
    add_flag_flip_flop(ms_bpm_switch_, ms_bpm_bit, group(ms_bpm_flip_flop.group),
                       to_point(ms_bpm_flip_flop.position));

    // The parameter display's boxes.
    struct BoxSetup {
        TextBox* box;
        const TextBoxPlace* place;
    };
    for (const BoxSetup& b :
         {BoxSetup{&name_box_, &panel_name_box}, BoxSetup{&value_box_, &panel_value_box},
          BoxSetup{&unit_box_, &panel_unit_box}}) {
        const LayoutBox area = text_area(*b.place);
        b.box->set_font(fonts_[static_cast<std::size_t>(b.place->font)].get());
        b.box->set_text_offset(to_point(b.place->text_offset));
        b.box->set_bbox({-b.place->text_offset.x, -b.place->text_offset.y,
                         area.width() - b.place->text_offset.x,
                         area.height() - b.place->text_offset.y});
        b.box->set_text_area(area.width(), area.height(), b.place->alignment, b.place->colour);
        b.box->set_text("");
        b.box->set_editable(b.place->editable);
        if (b.place->prompt != nullptr) b.box->set_prompt(b.place->prompt);
        b.box->set_rel_position(to_point(b.place->position));
        group(LayoutGroup::ParamName).add_control(b.box);
    }
    auto value_listener = std::make_unique<ValueBoxListener>(this);
    value_box_.set_listener(value_listener.get());
    other_listeners_.push_back(std::move(value_listener));

    // Background.
    bands_.clear();
    for (const LayoutBand& b : editor_bands) {
        bands_.push_back(std::make_unique<BackgroundItem>());
        bands_.back()->set_picture(&picture(b.picture));
    }
    bands_.push_back(std::make_unique<BackgroundItem>());
    bands_.back()->set_picture(&picture(single_line_band_picture));
    background_root_.set_horizontal(false);
    const bool two = (flag_bits() & line_two_bit) != 0;
    for (int i = 0; i < last_band_index; ++i)
        background_root_.add_child(bands_[static_cast<std::size_t>(i)].get(),
                                   editor_bands[i].height);
    background_root_.add_child(
        bands_[static_cast<std::size_t>(two ? last_band_index : last_band_index + 1)].get(),
        editor_bands[last_band_index].height);

    // Controls.
    top_row_.set_horizontal(true);
    top_row_.add_child(&group(LayoutGroup::Setup), top_row_widths[0]);
    top_row_.add_child(&group(LayoutGroup::Tempo), top_row_widths[1]);
    top_row_.add_child(&group(LayoutGroup::Presets), top_row_widths[2]);
    tap_row_.set_horizontal(true);
    tap_row_.add_child(&group(LayoutGroup::Predelay), tap_row_widths[0]);
    for (int tap = 1; tap <= 4; ++tap)
        tap_row_.add_child(&group(tap_group(tap)), tap_row_widths[tap]);
    main_nested_.set_horizontal(true);
    main_nested_.add_child(&group(LayoutGroup::LineSwitch), main_row_nested_widths[0]);
    main_nested_.add_child(&group(LayoutGroup::ParamName), main_row_nested_widths[1]);
    main_row_.set_horizontal(true);
    main_row_.add_child(&main_nested_, main_row_widths[0]);
    main_row_.add_child(&empty_lfo_slot_, main_row_widths[1]);
    main_row_.add_child(&group(LayoutGroup::FeedbackSep), main_row_widths[2]);
    control_root_.set_horizontal(false);
    control_root_.add_child(&top_row_, top_row_height);
    control_root_.add_child(&tap_row_, tap_row_height);
    control_root_.add_child(&group(LayoutGroup::DelayLine1), delay_row_height);
    control_root_.add_child(&main_row_, main_row_height);
    if (two) control_root_.add_child(&group(LayoutGroup::DelayLine2), delay_row_height);

    if (window_ != nullptr) {
        window_->set_background_root(&background_root_);
        window_->set_control_root(&control_root_);
        window_->set_content_size({editor_size.width, editor_size.height});
    }
    for (Binding& b : bindings_) {
        if (b.control == nullptr) continue;
        b.control->set_overlay_count(3);
        b.control->set_overlay(1, pic(light_off_picture), origin(light_off_picture));
        b.control->set_overlay(2, pic(light_on_picture), origin(light_on_picture));
    }
    refresh_all();
}

int CarvelleGui::flag_bits() const {
    zevu::NormalizedParamInterface* flags =
        param_count_ > flags_param ? plugin_->use_param(flags_param) : nullptr;
    if (flags == nullptr) return 0;
    const int doubled = static_cast<int>(std::lround(2.0 * flags->get_value() - 0.5));
    return doubled >> 1;
}

int CarvelleGui::get_line_count() const {
    return control_root_.get_child_count() >= 5 ? 2 : 1;
}

void CarvelleGui::shutdown() {
    stop_pickup_timer();
}

void CarvelleGui::get_size(int& width, int& height) {
    width = editor_size.width;
    height = editor_size.height;
}

void CarvelleGui::get_open_size(int& width, int& height) {
    width = editor_size.width;
    height = host_ != nullptr ? editor_size.height : open_height_;
}

void CarvelleGui::refresh_all() {
    for (Binding& b : bindings_)
        if (b.listener != nullptr) b.listener->refresh_from_param();
    refresh_flag_switches();
}

void CarvelleGui::refresh_flag_switches() {
    const int bits = flag_bits();
    sustain_switch_.set_value_program((bits & sustain_bit) != 0 ? 1.0 : 0.0,
                                      EventListenerInterface::SourceRefresh);
    ms_bpm_switch_.set_value_program((bits & ms_bpm_bit) != 0 ? 1.0 : 0.0,
                                     EventListenerInterface::SourceRefresh);
    line_switch_.set_value_program((bits & line_two_bit) != 0 ? 1.0 : 0.0,
                                   EventListenerInterface::SourceRefresh);
}

int CarvelleGui::open(void* parent) {
    if (!built_ || window_ == nullptr) return -1;
    window_->set_fixed_size(host_ == nullptr || host_->get_num_property("can_resize_window") != 0);
    // Whatever was noted while closed is older than the parameters themselves.
    any_pending_.store(false, std::memory_order_relaxed);
    for (int i = 0; i < param_count_; ++i)
        pending_flags_[static_cast<std::size_t>(i)].store(false, std::memory_order_relaxed);
    // A host that opens twice gets one window, in the latest parent.
    if (open_) close();
    refresh_all();
    const int result = window_->open(parent);
    if (result != 0) return result;
    open_ = true;
    start_pickup_timer();
    return 0;
}

void CarvelleGui::close() {
    open_ = false;
    stop_pickup_timer();
    if (plugin_ != nullptr) plugin_->editor_closed();
    if (window_ != nullptr) window_->close();
}

void CarvelleGui::start_pickup_timer() {
    ticker_->start();
}

void CarvelleGui::stop_pickup_timer() {
    ticker_->stop();
}

void CarvelleGui::param_changed(int index, float value, int) {
    if (index < 0 || index >= param_count_) return;
    const auto i = static_cast<std::size_t>(index);
    pending_values_[i].store(value, std::memory_order_relaxed);
    pending_flags_[i].store(true, std::memory_order_release);
    any_pending_.store(true, std::memory_order_release);
}

void CarvelleGui::pick_up_changes() {
    if (!any_pending_.exchange(false, std::memory_order_acquire)) return;
    for (int index = 0; index < param_count_; ++index) {
        const auto i = static_cast<std::size_t>(index);
        if (!pending_flags_[i].exchange(false, std::memory_order_acquire)) continue;
        const float value = pending_values_[i].load(std::memory_order_relaxed);
        if (index == flags_param) refresh_flag_switches();
        ControlInterface* control = bindings_[i].control;
        if (control != nullptr)
            control->set_value_program(value, EventListenerInterface::SourceRefresh);
    }
}

void CarvelleGui::tempo_changed(float) {
    if (tempo_param < param_count_ && bindings_[tempo_param].listener != nullptr)
        bindings_[tempo_param].listener->refresh_from_param();
}

void CarvelleGui::set_param_light(int index, int state) {
    ControlInterface* control = get_param_control(index);
    if (control != nullptr) control->set_overlay_index(state);
}

ControlInterface* CarvelleGui::get_param_control(int index) const {
    if (index < 0 || index >= param_count_) return nullptr;
    return bindings_[static_cast<std::size_t>(index)].control;
}

void CarvelleGui::select_param(ParamListener* listener) {
    if (listener == selected_) return;
    if (selected_ != nullptr) {
        auto* previous = dynamic_cast<ControlInterface*>(selected_->get_control());
        if (previous != nullptr && previous->is_focused()) previous->release_focus();
    }
    selected_ = listener;
    zevu::NormalizedParamInterface* param = listener->get_param();
    if (param == nullptr) return;
    char text[text_capacity] = {};
    param->get_name(text, text_capacity);
    name_box_.set_text(text);
    param->get_label(text, text_capacity);
    unit_box_.set_text(text);
    param_shown(listener, param->get_normalized());
}

void CarvelleGui::param_shown(ParamListener* listener, double value) {
    if (listener != selected_ || listener->get_param() == nullptr) return;
    zevu::NormalizedParamInterface* param = listener->get_param();
    char text[text_capacity] = {};
    param->get_display(text, text_capacity, param->from_normalized(static_cast<float>(value)));
    value_box_.set_text(text);
}

void CarvelleGui::apply_typed_value() {
    if (selected_ == nullptr || selected_->get_param() == nullptr) return;
    bool ok = false;
    const double natural = selected_->get_param()->parse(value_box_.get_text().c_str(), ok);
    if (!ok) return;
    auto* control = dynamic_cast<ControlInterface*>(selected_->get_control());
    if (control == nullptr) return;
    control->cancel_interaction();
    const int user = EventListenerInterface::SourceUser;
    // A typed value is a gesture of its own: the host sees it begin and end.
    if (!selected_->begin_gesture(user)) return;
    control->set_value_user(selected_->get_param()->to_normalized(natural), user);
    selected_->end_gesture(user);
}

void CarvelleGui::write_flag_bit(int bit, bool on) {
    if (host_ == nullptr || param_count_ <= flags_param) return;
    zevu::NormalizedParamInterface* flags = plugin_->use_param(flags_param);
    int bits = flag_bits();
    bits = on ? (bits | bit) : (bits & ~bit);
    // Each write differs from the last, so a host never drops it as a repeat.
    flag_seed_ = static_cast<unsigned>((static_cast<unsigned long long>(flag_seed_) * 16807ULL) %
                                       2147483647ULL);
    const double natural = bits + flag_seed_ * 0.25 / 2147483647.0;
    const int user = EventListenerInterface::SourceUser;
    if (!host_->claim_param(flags_param, user)) return;
    host_->change_param_automated(flags_param, flags->to_normalized(natural), user);
    host_->release_param(flags_param, user);
}

void CarvelleGui::set_line_count(int lines) {
    if (lines == get_line_count() && built_) return;
    int w = 0, h = 0;
    get_open_size(w, h);
    if (host_ != nullptr && host_->resize_window(w, h) != 0) return;
    const bool two = lines == 2;
    background_root_.replace_child(
        last_band_index,
        bands_[static_cast<std::size_t>(two ? last_band_index : last_band_index + 1)].get(),
        editor_bands[last_band_index].height);
    if (two && control_root_.get_child_count() < 5)
        control_root_.add_child(groups_[static_cast<std::size_t>(LayoutGroup::DelayLine2)].get(),
                                delay_row_height);
    else if (!two && control_root_.get_child_count() >= 5)
        control_root_.remove_child(4);
    if (window_ != nullptr) {
        Invalidate m({0, rows_height_one_line, editor_size.width, editor_size.height});
        window_->handle_message(m);
    }
}
