/*
 * Editor for the plug-in: loads the skin's pictures and fonts, builds a background tree and a
 * control tree of rows and groups, and binds controls to parameters. set_plugin must come first,
 * because it sizes the binding table and the pending-change slots, and init must fill the pictures
 * before set_default_state builds, which it does only once. Parameter changes may arrive from any
 * thread: param_changed only stores them in atomic slots, and an invisible timer control picks
 * them up on the editor thread while the window is open. The number of delay-line rows, one or
 * two, decides whether the control tree has a fifth row and which last background band is shown.
 */
#include "editor/carvelle_gui.h"

#include "editor/listener_base.h"
#include "editor/skin_table.h"
#include "framework/dsp_interface.h"
#include "framework/host_gui_interface.h"
#include "framework/normalized_param_interface.h"
#include "framework/plugin_internal.h"
#include "gui/font_factory.h"
#include "gui/framed_button.h"
#include "gui/messages.h"
#include "gui/pic_data_factory.h"
#include "gui/window_interface.h"

#include <cstring>
#include <stdexcept>
#include <string>

using namespace diviva;

namespace {

// Parameter whose listener tempo_changed refreshes; nothing happens when the plug-in has this many
// parameters or fewer.
constexpr int tempo_param = 1;
// Timer period handed to SetTimer for the pickup ticker, so it sets how often queued parameter
// changes reach the controls.
constexpr float pickup_period = 0.03f;

// Linear search by name with strcmp; the first match wins and an unknown name gives -1, which
// every caller turns into an exception.
int skin_index(const char* name) {
    for (std::size_t i = 0; i < std::size(skin_pictures); ++i)
        if (std::strcmp(skin_pictures[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

// Names a frame picture from its family and frame number: family "led" and frame 3 give "led_3".
std::string frame_name(const char* family, int frame) {
    return std::string(family) + "_" + std::to_string(frame);
}

} // namespace

// An invisible control whose timer takes up the plug-in's changes on the editor thread.
class CarvelleGui::PickupTicker : public ControlInterface {
public:
    // A zero box and contains answering false keep the ticker from ever taking pointer input; it
    // only receives timer notifications.
    explicit PickupTicker(CarvelleGui* editor) : editor_(editor) { set_bbox({0, 0, 0, 0}); }
    // Calling again while a timer runs does nothing; the id is kept only when the window accepts
    // the message, so a refused start leaves timer_ at 0 and may be tried again.
    void start() {
        if (timer_ != 0) return;
        SetTimer m(this, pickup_period);
        if (handle_message(m) == 0) timer_ = m.id;
    }
    // Resetting the id lets a later start create a new timer.
    void stop() {
        if (timer_ == 0) return;
        ClearTimer m(timer_);
        handle_message(m);
        timer_ = 0;
    }
    // Notifications for other timers are answered with -1 and left alone.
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

// The ticker exists from construction, so the destructor, shutdown and close may stop it at any
// time.
CarvelleGui::CarvelleGui() : misc_(*this), ticker_(std::make_unique<PickupTicker>(this)) {}

CarvelleGui::~CarvelleGui() {
    // The window may outlive the editor: it must neither show nor reach the trees any more.
    if (window_ == nullptr) return;
    // The timer stops before the window closes, so no pickup reaches the editor while it is being
    // torn down.
    if (open_) {
        ticker_->stop();
        window_->close();
    }
    window_->set_background_root(nullptr);
    window_->set_control_root(nullptr);
}

// A null plug-in gives zero parameters, so every index check afterwards fails. Calling this again
// drops all bindings and any pending changes; the atomics are stored to explicitly after
// allocation.
void CarvelleGui::set_plugin(zevu::DspInterface* plugin) {
    plugin_ = plugin;
    param_count_ = plugin_ != nullptr ? plugin_->get_nbr_params() : 0;
    bindings_.assign(static_cast<std::size_t>(param_count_), ParamBinding{});
    const auto count = static_cast<std::size_t>(param_count_);
    pending_values_ = std::make_unique<std::atomic<float>[]>(count);
    pending_flags_ = std::make_unique<std::atomic<bool>[]>(count);
    for (std::size_t i = 0; i < count; ++i) {
        pending_values_[i].store(0.0f);
        pending_flags_[i].store(false);
    }
}

// Every skin picture and font must load or the editor throws; pictures_ keeps raw pointers while
// pic_data_ owns the data, so both vectors share the skin table's order and must be filled
// together.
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

// Throws both for a name missing from the skin table and for one whose data init has not loaded.
const PicDataInterface* CarvelleGui::pic(const char* name) const {
    const int i = skin_index(name);
    if (i < 0 || static_cast<std::size_t>(i) >= pic_data_.size())
        throw std::runtime_error(std::string("no picture ") + name);
    return pic_data_[static_cast<std::size_t>(i)].get();
}

// Reads straight from the skin table, so it works even before init.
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

// Tap and delay-line groups belong to their parts; every other group comes from groups_, which
// build fills with one entry per group value up to DelayLine2.
CtrlGroupItem& CarvelleGui::use_group(LayoutGroup group) {
    switch (group) {
    case LayoutGroup::Tap1: return taps_[0].use_group();
    case LayoutGroup::Tap2: return taps_[1].use_group();
    case LayoutGroup::Tap3: return taps_[2].use_group();
    case LayoutGroup::Tap4: return taps_[3].use_group();
    case LayoutGroup::DelayLine1: return lines_[0].use_group();
    case LayoutGroup::DelayLine2: return lines_[1].use_group();
    default: return *groups_[static_cast<std::size_t>(group)];
    }
}

// The body, pointer and drag pictures are required (pic throws); the focus picture is set only
// when asked for and the family's look has one.
void CarvelleGui::set_up_knob(Knob& knob, KnobFamily family, bool focus, Point centre) {
    const KnobFamilyLook& look = knob_family(family);
    knob.set_bbox({look.bbox.left, look.bbox.top, look.bbox.right, look.bbox.bottom});
    knob.set_body_picture(pic(look.body), origin(look.body));
    knob.set_pointer_picture(pic(look.pointer), origin(look.pointer));
    knob.set_rotate_pointer(true);
    if (focus && look.focus != nullptr) knob.set_focus_picture(pic(look.focus), origin(look.focus));
    knob.set_drag_picture(pic(look.drag), origin(look.drag));
    knob.set_drag_range(knob_drag_range);
    knob.set_gain(knob_gain);
    knob.set_angle_range(knob_angle_start, knob_angle_span);
    knob.set_spin_speed(knob_spin_speed);
    knob.set_pointer_radius(static_cast<float>(look.pointer_radius));
    knob.set_rel_position(centre);
}

// The box is offset so the text offset falls at its origin: offset (4, 2) on a 100 by 20 area
// gives the box (-4, -2, 96, 18). fonts_.at throws on a bad font number.
void CarvelleGui::set_up_text_box(TextBox& box, const TextBoxPlace& place) {
    const LayoutBox area = text_area(place);
    box.set_font(fonts_.at(static_cast<std::size_t>(place.font)).get());
    box.set_text_offset({place.text_offset.x, place.text_offset.y});
    box.set_bbox({-place.text_offset.x, -place.text_offset.y, area.width() - place.text_offset.x,
                  area.height() - place.text_offset.y});
    box.set_text_area(area.width(), area.height(), place.alignment, place.colour);
    box.set_text("");
    box.set_editable(place.editable);
    if (place.prompt != nullptr) box.set_prompt(place.prompt);
    box.set_rel_position({place.position.x, place.position.y});
}

// Frame i of the grid becomes the picture of switch position position_of[i], or of position i when
// position_of is null; the cell's top-left, negated, is used as the origin so each cell lines up
// with the switch.
void CarvelleGui::set_up_switch_grid(Switch& sw, const SwitchGrid& grid, const int* position_of,
                                     LayoutSize size) {
    sw.set_bbox({0, 0, size.width, size.height});
    sw.set_body_picture(pic(grid.body), origin(grid.body));
    sw.set_position_count(grid.count);
    for (int i = 0; i < grid.count; ++i) {
        const std::string name = frame_name(grid.positions, i);
        const LayoutBox cell = grid_cell(grid, i);
        const int position = position_of != nullptr ? position_of[i] : i;
        sw.set_position_picture(position, pic(name.c_str()), {-cell.left, -cell.top});
    }
}

// Frames are named from the place's picture family, 0 to frames - 1, each with its own origin from
// the skin table.
void CarvelleGui::set_up_framed_button(FramedButton& button, const ControlPlace& place,
                                       int frames) {
    button.set_bbox({0, 0, place.size.width, place.size.height});
    button.set_frame_count(frames);
    for (int i = 0; i < frames; ++i) {
        const std::string name = frame_name(place.pictures, i);
        button.set_frame(i, pic(name.c_str()), origin(name.c_str()));
    }
    button.set_rel_position({place.position.x, place.position.y});
}

// Out-of-range parameters are ignored. Each parameter has one binding slot, so binding it again
// replaces the previous control and listener.
void CarvelleGui::bind(ControlInterface& control, zevu::ListenerBase& listener, int param) {
    if (param < 0 || param >= param_count_) return;
    listener.set_host_gui(host_);
    listener.set_param(param, plugin_->use_param(param));
    listener.set_bindings(&bindings_);
    control.set_listener(&listener);
    bindings_[static_cast<std::size_t>(param)] = {&control, &listener};
}

// A binding without a control is refreshed from the parameter itself when a change is picked up,
// rather than getting the value pushed to it.
void CarvelleGui::bind_without_control(zevu::ListenerBase& listener, int param) {
    if (param < 0 || param >= param_count_) return;
    listener.set_host_gui(host_);
    listener.set_param(param, plugin_->use_param(param));
    listener.set_bindings(&bindings_);
    bindings_[static_cast<std::size_t>(param)] = {nullptr, &listener};
}

// built_ is set only after both stages succeed, so a failure leaves it false and a later call runs
// build again from the start; the underlying error message is replaced by one naming the stage.
void CarvelleGui::set_default_state() {
    if (built_) return;
    try {
        build();
    } catch (const std::exception&) {
        throw std::runtime_error("CarvelleGui::set_default_state() : Cannot build GUI.");
    }
    try {
        // A non-zero answer from the setup menu is turned into an exception so that it reaches the
        // same handler.
        if (setup_.init(this, bindings_, &setup_button_, &web_jump_) != 0)
            throw std::runtime_error("setup menu");
        presets_.init(*this, &interpolator_, misc_.use_preset_controls(), "default_preset_bank");
        // Bank files are offered where the host keeps its settings.
        if (const std::string folder = host_->get_settings_location(); !folder.empty())
            presets_.set_bank_directory(folder);
    } catch (const std::exception&) {
        throw std::runtime_error("CarvelleGui::set_default_state() : Cannot post-build GUI.");
    }
    built_ = true;
}

// Visits the knobs of the four taps, then the two delay lines, then the miscellaneous part, in
// that order.
template <class F> void CarvelleGui::for_each_knob(F f) {
    auto each = [&](GuiPart& part) {
        for (const auto& k : part.get_knobs())
            f(*k);
    };
    for (GuiTapUnit& t : taps_)
        each(t);
    for (GuiDelayLine& l : lines_)
        each(l);
    each(misc_);
}

// Needs a plug-in and every skin picture loaded by init. Groups are recreated on each call, one
// per group value up to DelayLine2.
void CarvelleGui::build() {
    if (plugin_ == nullptr || pic_data_.size() != std::size(skin_pictures))
        throw std::runtime_error("no skin or no plug-in");
    groups_.clear();
    for (int g = 0; g <= static_cast<int>(LayoutGroup::DelayLine2); ++g)
        groups_.push_back(std::make_unique<CtrlGroupItem>());

    // The setup button; its menu attaches itself to it.
    set_up_framed_button(setup_button_, setup_button, setup_button_frames);
    use_group(setup_button.group).add_control(&setup_button_);
    use_group(LayoutGroup::Setup).add_control(ticker_.get());

    misc_.build();
    for (int tap = 1; tap <= 4; ++tap)
        taps_[tap - 1].build(*this, tap);
    for (int line = 1; line <= 2; ++line)
        lines_[line - 1].build(*this, line);

    // Background.
    bands_.clear();
    // One band per layout band, then one extra band for the single-line layout. The last shown
    // band is the one at last_band_index when there are two lines and the extra one after it
    // otherwise.
    for (const LayoutBand& b : editor_bands) {
        bands_.push_back(std::make_unique<BackgroundItem>());
        bands_.back()->set_picture(&picture(b.picture));
    }
    bands_.push_back(std::make_unique<BackgroundItem>());
    bands_.back()->set_picture(&picture(single_line_band_picture));
    background_root_.set_horizontal(false);
    // The line count comes from the flag listener's state at build time; later changes go through
    // set_line_count.
    const bool two = use_flag_listener().get_line_count() == 2;
    for (int i = 0; i < last_band_index; ++i)
        background_root_.add_child(bands_[static_cast<std::size_t>(i)].get(),
                                   editor_bands[i].height);
    background_root_.add_child(
        bands_[static_cast<std::size_t>(two ? last_band_index : last_band_index + 1)].get(),
        editor_bands[last_band_index].height);

    // Controls.
    top_row_.set_horizontal(true);
    top_row_.add_child(&use_group(LayoutGroup::Setup), top_row_widths[0]);
    top_row_.add_child(&use_group(LayoutGroup::Tempo), top_row_widths[1]);
    top_row_.add_child(&use_group(LayoutGroup::Presets), top_row_widths[2]);
    tap_row_.set_horizontal(true);
    tap_row_.add_child(&use_group(LayoutGroup::Predelay), tap_row_widths[0]);
    for (int tap = 1; tap <= 4; ++tap)
        tap_row_.add_child(&use_group(tap_group(tap)), tap_row_widths[tap]);
    main_nested_.set_horizontal(true);
    main_nested_.add_child(&use_group(LayoutGroup::LineSwitch), main_row_nested_widths[0]);
    main_nested_.add_child(&display_.use_empty_name_group(), main_row_nested_widths[1]);
    main_row_.set_horizontal(true);
    main_row_.add_child(&main_nested_, main_row_widths[0]);
    main_row_.add_child(&display_.use_empty_lfo_group(), main_row_widths[1]);
    main_row_.add_child(&use_group(LayoutGroup::FeedbackSep), main_row_widths[2]);
    display_.init(*this, main_nested_, main_row_);
    control_root_.set_horizontal(false);
    control_root_.add_child(&top_row_, top_row_height);
    control_root_.add_child(&tap_row_, tap_row_height);
    control_root_.add_child(&use_group(LayoutGroup::DelayLine1), delay_row_height);
    control_root_.add_child(&main_row_, main_row_height);
    // The second delay row is added only with two lines, so the control root has five children
    // then and four otherwise, which get_line_count relies on.
    if (two) control_root_.add_child(&use_group(LayoutGroup::DelayLine2), delay_row_height);

    // Without a window the trees are still built; they are attached here only when a window
    // exists.
    if (window_ != nullptr) {
        window_->set_background_root(&background_root_);
        window_->set_control_root(&control_root_);
        window_->set_content_size({editor_size.width, editor_size.height});
    }
    // Each bound control gets three overlays: nothing is set at 0, 1 is the light-off picture and
    // 2 the light-on picture, which set_param_light chooses between.
    for (ParamBinding& b : bindings_) {
        if (b.control == nullptr) continue;
        b.control->set_overlay_count(3);
        b.control->set_overlay(1, pic(light_off_picture), origin(light_off_picture));
        b.control->set_overlay(2, pic(light_on_picture), origin(light_on_picture));
    }
    // Pulls every bound listener's value from its parameter and hands the time converter to the
    // knobs.
    refresh_all();
}

// Four rows mean one delay line, five mean two, as build and set_line_count arrange the children.
int CarvelleGui::get_line_count() const {
    return control_root_.get_child_count() >= 5 ? 2 : 1;
}

// Closes the presets and stops the pickup timer; the window itself is left to close and the
// destructor.
void CarvelleGui::shutdown() {
    presets_.close();
    ticker_->stop();
}

void CarvelleGui::get_size(int& width, int& height) {
    width = editor_size.width;
    height = editor_size.height;
}

// With a host the full editor height is reported; without one, open_height_.
void CarvelleGui::get_open_size(int& width, int& height) {
    width = editor_size.width;
    height = host_ != nullptr ? editor_size.height : open_height_;
}

void CarvelleGui::refresh_all() {
    for (ParamBinding& b : bindings_)
        if (b.listener != nullptr) b.listener->refresh_from_param();
    pass_time_unit_converter();
}

// Only a plug-in that is also a PluginInternal supplies a converter; otherwise the knobs keep
// whatever converter they already have.
void CarvelleGui::pass_time_unit_converter() {
    auto* internal = dynamic_cast<zevu::PluginInternal*>(plugin_);
    const TimeUnitConverter* converter =
        internal != nullptr ? internal->use_time_unit_converter() : nullptr;
    if (converter == nullptr) return;
    for_each_knob([converter](NumericKnob& k) {
        k.listener->set_time_unit_converter(*converter);
        k.panel.set_time_unit_converter(*converter);
    });
}

// When several knob panels show the same parameter, the last one visited wins; null when none
// shows it.
NumericParamMgr* CarvelleGui::find_panel(int param) {
    NumericParamMgr* found = nullptr;
    for_each_knob([&](NumericKnob& k) {
        if (k.panel.get_param_index() == param) found = &k.panel;
    });
    return found;
}

int CarvelleGui::open(void* parent) {
    if (!built_ || window_ == nullptr) return -1;
    // Flags set while the window was closed are dropped: refresh_all below reads the parameters'
    // current values anyway.
    window_->set_fixed_size(host_ == nullptr || host_->get_num_property("can_resize_window") != 0);
    // Whatever was noted while closed is older than the parameters themselves.
    any_pending_.store(false, std::memory_order_relaxed);
    for (int i = 0; i < param_count_; ++i)
        pending_flags_[static_cast<std::size_t>(i)].store(false, std::memory_order_relaxed);
    // A host that opens twice gets one window, in the latest parent.
    if (open_) close();
    refresh_all();
    misc_.refresh();
    // When the window fails to open, open_ stays false and the ticker is not started, so no pickup
    // runs.
    const int result = window_->open(parent);
    if (result != 0) return result;
    open_ = true;
    ticker_->start();
    return 0;
}

// open_ is cleared before anything else, so pick_up_changes can no longer be triggered through the
// ticker once it stops.
void CarvelleGui::close() {
    open_ = false;
    ticker_->stop();
    if (plugin_ != nullptr) plugin_->editor_closed();
    if (window_ != nullptr) window_->close();
}

// May run on any thread. The value is stored before its flag is released, and pick_up_changes
// acquires the flag before reading the value, so it never sees a flag without its value. The third
// argument is unused.
void CarvelleGui::param_changed(int index, float value, int) {
    if (index < 0 || index >= param_count_) return;
    const auto i = static_cast<std::size_t>(index);
    pending_values_[i].store(value, std::memory_order_relaxed);
    pending_flags_[i].store(true, std::memory_order_release);
    any_pending_.store(true, std::memory_order_release);
}

// Runs on the editor thread from the ticker. any_pending_ is cleared before the scan, so a change
// that arrives during the scan sets it again and is picked up on the next tick; several changes to
// one parameter between ticks leave only the latest value.
void CarvelleGui::pick_up_changes() {
    if (!any_pending_.exchange(false, std::memory_order_acquire)) return;
    for (int index = 0; index < param_count_; ++index) {
        const auto i = static_cast<std::size_t>(index);
        if (!pending_flags_[i].exchange(false, std::memory_order_acquire)) continue;
        const ParamBinding& b = bindings_[i];
        // Controls get the value as a refresh, not as a user edit; listeners without a control
        // read the parameter again instead.
        if (b.control != nullptr)
            b.control->set_value_program(pending_values_[i].load(std::memory_order_relaxed),
                                         EventListenerInterface::SourceRefresh);
        else if (b.listener != nullptr)
            b.listener->refresh_from_param();
    }
}

// The tempo's own display depends on the host tempo, so its listener rereads its parameter.
void CarvelleGui::tempo_changed(float) {
    if (tempo_param < param_count_ && bindings_[tempo_param].listener != nullptr)
        bindings_[tempo_param].listener->refresh_from_param();
}

// State picks the overlay set up in build: 1 for the off light, 2 for the on light.
void CarvelleGui::set_param_light(int index, int state) {
    ControlInterface* control = get_param_control(index);
    if (control != nullptr) control->set_overlay_index(state);
}

ControlInterface* CarvelleGui::get_param_control(int index) const {
    if (index < 0 || index >= param_count_) return nullptr;
    return bindings_[static_cast<std::size_t>(index)].control;
}

void CarvelleGui::set_line_count(int lines) {
    if (lines == get_line_count()) return;
    int w = 0, h = 0;
    get_open_size(w, h);
    // When a host refuses the resize, the layout stays as it was.
    if (host_ != nullptr && host_->resize_window(w, h) != 0) return;
    const bool two = lines == 2;
    background_root_.replace_child(
        last_band_index,
        bands_[static_cast<std::size_t>(two ? last_band_index : last_band_index + 1)].get(),
        editor_bands[last_band_index].height);
    // The fifth row is added or removed only when the current child count disagrees, so repeated
    // calls with the same count change nothing.
    if (two && control_root_.get_child_count() < 5)
        control_root_.add_child(&use_group(LayoutGroup::DelayLine2), delay_row_height);
    else if (!two && control_root_.get_child_count() >= 5)
        control_root_.remove_child(4);
    if (window_ != nullptr) {
        // Only the area below the first-line rows is redrawn, since the rows above it do not
        // change with the line count.
        Invalidate m({0, rows_height_one_line, editor_size.width, editor_size.height});
        window_->handle_message(m);
    }
}
