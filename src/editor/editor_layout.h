#pragma once

// Where everything of the editor sits. The editor builds its trees and controls from these
// tables and the skin generator prints every control's label into the background bands from
// the same tables, so a control can only move together with its label.
//
// Points are (x, y) with y downwards; boxes are half-open (left, top, right, bottom). A control's
// position is relative to its group, a group's box is in window coordinates.

#include <cstddef>
#include <iterator>

struct LayoutPoint {
    int x;
    int y;
};

struct LayoutSize {
    int width;
    int height;
};

struct LayoutBox {
    int left;
    int top;
    int right;
    int bottom;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr LayoutBox moved(LayoutPoint by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    constexpr bool contains(const LayoutBox& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right &&
               inner.bottom <= bottom;
    }
    constexpr bool overlaps(const LayoutBox& other) const {
        return other.right > left && other.left < right && other.bottom > top && other.top < bottom;
    }
};

inline constexpr LayoutSize editor_size{500, 422};

// ---- Background bands, top to bottom -------------------------------------------------------

struct LayoutBand {
    const char* picture;
    int height;
};

inline constexpr LayoutBand editor_bands[] = {
    {"bkg_02_top", 120},
    {"bkg_02_delay1", 122},
    {"bkg_02_main", 58},
    {"bkg_02_delay2", 122},
};
// With one delay line the last band shows this calm stand-in instead, at the same height.
inline constexpr const char* single_line_band_picture = "bkg_02_nodelay2";
inline constexpr int last_band_index = 3;

// ---- Control rows ---------------------------------------------------------------------------

inline constexpr int top_row_height = 62;
inline constexpr int tap_row_height = 58;
inline constexpr int delay_row_height = 122;
inline constexpr int main_row_height = 58;

// The top band carries two rows: the product, tempo and preset groups, then the taps.
inline constexpr int top_row_widths[] = {120, 146, 234};
inline constexpr int tap_row_widths[] = {120, 95, 95, 95, 95};
// The main row's first child is itself a split: a narrow group and the display's name slot.
inline constexpr int main_row_widths[] = {165, 243, 92};
inline constexpr int main_row_nested_widths[] = {37, 128};

inline constexpr int rows_height_one_line =
    top_row_height + tap_row_height + delay_row_height + main_row_height;
inline constexpr int rows_height_two_lines = rows_height_one_line + delay_row_height;

// Every group of controls. The top-left one is the editor's own (the setup button); the display
// slots are filled by the focused knob's parameter panel.
enum class LayoutGroup {
    Setup,    // top row: product name and setup button
    Tempo,    // top row: tempo spin, its text box, the MS/BPM flip-flop
    Presets,  // top row: the preset memories, fade time and bank files
    Predelay, // tap row: pre-delay level and the sustain flip-flop
    Tap1,     // tap row: one group per tap
    Tap2,
    Tap3,
    Tap4,
    DelayLine1,  // a row of its own
    LineSwitch,  // main row: the second-delay-line flip-flop
    ParamName,   // main row: the display's name slot
    ParamLfo,    // main row: the display's LFO slot
    FeedbackSep, // main row: feedback separation
    DelayLine2,  // a row of its own, present only with two delay lines
};

namespace editor_layout_detail {
constexpr int sum(const int* widths, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += widths[i];
    return total;
}
constexpr LayoutBox in_row(const int* widths, int index, int left, int top, int height) {
    const int x = left + sum(widths, index);
    return {x, top, x + widths[index], top + height};
}
} // namespace editor_layout_detail

inline constexpr int tap_row_top = top_row_height;
inline constexpr int delay_line1_top = tap_row_top + tap_row_height;
inline constexpr int main_row_top = delay_line1_top + delay_row_height;
inline constexpr int delay_line2_top = main_row_top + main_row_height;

constexpr LayoutBox group_box(LayoutGroup group) {
    using editor_layout_detail::in_row;
    switch (group) {
    case LayoutGroup::Setup: return in_row(top_row_widths, 0, 0, 0, top_row_height);
    case LayoutGroup::Tempo: return in_row(top_row_widths, 1, 0, 0, top_row_height);
    case LayoutGroup::Presets: return in_row(top_row_widths, 2, 0, 0, top_row_height);
    case LayoutGroup::Predelay: return in_row(tap_row_widths, 0, 0, tap_row_top, tap_row_height);
    case LayoutGroup::Tap1: return in_row(tap_row_widths, 1, 0, tap_row_top, tap_row_height);
    case LayoutGroup::Tap2: return in_row(tap_row_widths, 2, 0, tap_row_top, tap_row_height);
    case LayoutGroup::Tap3: return in_row(tap_row_widths, 3, 0, tap_row_top, tap_row_height);
    case LayoutGroup::Tap4: return in_row(tap_row_widths, 4, 0, tap_row_top, tap_row_height);
    case LayoutGroup::DelayLine1:
        return {0, delay_line1_top, editor_size.width, delay_line1_top + delay_row_height};
    case LayoutGroup::LineSwitch:
        return in_row(main_row_nested_widths, 0, 0, main_row_top, main_row_height);
    case LayoutGroup::ParamName:
        return in_row(main_row_nested_widths, 1, 0, main_row_top, main_row_height);
    case LayoutGroup::ParamLfo: return in_row(main_row_widths, 1, 0, main_row_top, main_row_height);
    case LayoutGroup::FeedbackSep:
        return in_row(main_row_widths, 2, 0, main_row_top, main_row_height);
    case LayoutGroup::DelayLine2:
        return {0, delay_line2_top, editor_size.width, delay_line2_top + delay_row_height};
    }
    return {0, 0, 0, 0};
}

constexpr LayoutGroup tap_group(int tap) { // tap 1 ... 4
    return static_cast<LayoutGroup>(static_cast<int>(LayoutGroup::Tap1) + tap - 1);
}

constexpr LayoutGroup delay_line_group(int line) { // line 1 or 2
    return line == 1 ? LayoutGroup::DelayLine1 : LayoutGroup::DelayLine2;
}

// A point of a group in window coordinates.
constexpr LayoutPoint in_window(LayoutGroup group, LayoutPoint point) {
    const LayoutBox g = group_box(group);
    return {g.left + point.x, g.top + point.y};
}

// ---- Knobs ----------------------------------------------------------------------------------

enum class KnobFamily { Small, Medium, Large, Fade };

struct KnobFamilyLook {
    const char* body;    // frame 0, not rotated
    const char* pointer; // turned with the value
    const char* focus;   // drawn while focused; none for the fade knob
    const char* drag;    // drawn while dragged
    LayoutBox bbox;      // relative to the knob's centre
    int pointer_radius;
};

inline constexpr KnobFamilyLook knob_families[] = {
    {"kn_05", "kn_05_spn", "kn_05_s", "arw_05", {-10, -10, 11, 11}, 0},
    {"kn_06", "kn_06_spn", "kn_06_s", "arw_06", {-17, -17, 18, 18}, 0},
    {"kn_07", "kn_07_spn", "kn_07_s", "arw_07", {-21, -21, 22, 22}, 0},
    {"kn_08", "kn_08_spn", nullptr, "arw_06", {-13, -14, 14, 13}, 8},
};

constexpr const KnobFamilyLook& knob_family(KnobFamily family) {
    return knob_families[static_cast<int>(family)];
}

// Every knob turns alike: three quarters of a turn, value 0 at the lower left.
inline constexpr int knob_drag_range = 256;
inline constexpr float knob_gain = 0.03125f;
inline constexpr float knob_angle_start = 0.625f; // turns, counter-clockwise from "east"
inline constexpr float knob_angle_span = -0.75f;
inline constexpr float knob_spin_speed = 1.0f;

// How a knob's listener treats its parameter.
enum class KnobListener {
    Plain,     // the value only
    Coupled,   // right-drag edits the other delay line too
    DelayTime, // coupled, with beat magnets and the time unit
    TapTime,   // beat magnets and the time unit
};

struct KnobPlace {
    int param; // offset from the panel's first parameter
    KnobFamily family;
    KnobListener listener;
    LayoutPoint centre; // relative to the group
};

constexpr int tap_first_param(int tap) {
    return 7 + 12 * (tap - 1);
} // tap 1 ... 4
constexpr int delay_line_first_param(int line) {
    return 55 + 33 * (line - 1);
} // line 1 or 2

inline constexpr KnobPlace tap_knobs[] = {
    {4, KnobFamily::Small, KnobListener::Plain, {16, 28}},   // level
    {0, KnobFamily::Small, KnobListener::TapTime, {43, 28}}, // time
    {8, KnobFamily::Small, KnobListener::Plain, {70, 28}},   // pan
};

inline constexpr KnobPlace delay_line_knobs[] = {
    {0, KnobFamily::Medium, KnobListener::Coupled, {35, 37}},   // level
    {1, KnobFamily::Medium, KnobListener::Coupled, {89, 37}},   // pan
    {5, KnobFamily::Medium, KnobListener::DelayTime, {35, 88}}, // time
    {9, KnobFamily::Medium, KnobListener::Coupled, {89, 88}},   // feedback
    {14, KnobFamily::Large, KnobListener::Coupled, {165, 82}},  // filter cutoff
    {18, KnobFamily::Medium, KnobListener::Coupled, {158, 37}}, // filter resonance
    {22, KnobFamily::Medium, KnobListener::Coupled, {222, 37}}, // filter Q
    {27, KnobFamily::Medium, KnobListener::Coupled, {274, 37}}, // distortion level
    {26, KnobFamily::Medium, KnobListener::Coupled, {328, 37}}, // distortion type
    {32, KnobFamily::Medium, KnobListener::Coupled, {274, 88}}, // shelf level
    {31, KnobFamily::Medium, KnobListener::Coupled, {328, 88}}, // shelf cutoff
};

// The knobs of the misc panel name their parameter index outright.
struct MiscKnobPlace {
    int param; // -1: not a plug-in parameter
    LayoutGroup group;
    KnobFamily family;
    LayoutPoint centre;
};

inline constexpr MiscKnobPlace predelay_level_knob{
    2, LayoutGroup::Predelay, KnobFamily::Medium, {36, 24}};
inline constexpr MiscKnobPlace feedback_separation_knob{
    3, LayoutGroup::FeedbackSep, KnobFamily::Medium, {36, 26}};
// The preset fade time belongs to the preset memories, not to the plug-in.
inline constexpr MiscKnobPlace fade_time_knob{
    -1, LayoutGroup::Presets, KnobFamily::Fade, {145, 30}};

// ---- Switches -------------------------------------------------------------------------------

// A switch's position pictures lie in a grid: picture i in column i mod columns, row i div
// columns, `step` apart, each `cell` large, the first at the box's top-left corner.
struct SwitchGrid {
    const char* body;
    const char* positions; // picture i is "<positions>_<i>"
    int count;
    int columns;
    LayoutPoint step;
    LayoutSize cell;
};

constexpr LayoutBox grid_cell(const SwitchGrid& grid, int index) {
    const int x = (index % grid.columns) * grid.step.x;
    const int y = (index / grid.columns) * grid.step.y;
    return {x, y, x + grid.cell.width, y + grid.cell.height};
}

// A delay line's filter type: low-pass and high-pass on top, resonator and band-pass below;
// picture i stands for filter type i.
inline constexpr int filter_type_param = 13; // offset from the line's first parameter
inline constexpr SwitchGrid filter_type_grid{"sw_03", "sw_03", 4, 2, {27, 18}, {24, 15}};
inline constexpr LayoutBox filter_type_switch_box{196, 69, 247, 102}; // in the line's group

// The LFO waveform of a parameter panel: picture i stands for waveform lfo_waveform_of[i],
// so the periodic shapes share the first row with the random one.
inline constexpr SwitchGrid lfo_waveform_grid{"sw_04", "sw_04", 10, 5, {18, 15}, {15, 12}};
inline constexpr int lfo_waveform_of[] = {0, 1, 2, 7, 9, 3, 5, 4, 6, 8};
inline constexpr int lfo_waveform_count = 10;

// ---- Buttons, flip-flops and the spin -------------------------------------------------------

// A control drawn from a family of frames "<pictures>_0", "<pictures>_1", ... placed with their
// top-left corner at `position`.
struct ControlPlace {
    LayoutGroup group;
    LayoutPoint position;
    const char* pictures;
    LayoutSize size;
};

constexpr LayoutBox control_box(const ControlPlace& place) { // in the group
    return {place.position.x, place.position.y, place.position.x + place.size.width,
            place.position.y + place.size.height};
}

inline constexpr ControlPlace setup_button{LayoutGroup::Setup, {77, 36}, "pb_53", {35, 14}};

// The tempo spin's position is its handle's top-left corner less 3 rows; the arrows lie over
// the handle's top and bottom edges.
inline constexpr ControlPlace tempo_spin{LayoutGroup::Tempo, {10, 14}, "sp_02", {27, 33}};
inline constexpr LayoutBox tempo_spin_bbox{0, 1, 27, 32}; // relative to its position

inline constexpr ControlPlace ms_bpm_flip_flop{LayoutGroup::Tempo, {42, 40}, "ff_04", {17, 17}};
inline constexpr ControlPlace sustain_flip_flop{LayoutGroup::Predelay, {84, 17}, "ff_04", {17, 17}};
inline constexpr ControlPlace line_two_flip_flop{
    LayoutGroup::LineSwitch, {10, 12}, "ff_04", {17, 17}};
// Recall (0) or store (1) on the memory buttons.
inline constexpr ControlPlace preset_mode_flip_flop{
    LayoutGroup::Presets, {6, 31}, "ff_05", {28, 28}};

// The eight memory buttons, numbered on their faces, in two rows of four.
inline constexpr ControlPlace preset_memory_buttons[] = {
    {LayoutGroup::Presets, {70, 31}, "pb_11", {13, 13}},
    {LayoutGroup::Presets, {85, 31}, "pb_12", {13, 13}},
    {LayoutGroup::Presets, {100, 31}, "pb_13", {13, 13}},
    {LayoutGroup::Presets, {115, 31}, "pb_14", {13, 13}},
    {LayoutGroup::Presets, {70, 46}, "pb_15", {13, 13}},
    {LayoutGroup::Presets, {85, 46}, "pb_16", {13, 13}},
    {LayoutGroup::Presets, {100, 46}, "pb_17", {13, 13}},
    {LayoutGroup::Presets, {115, 46}, "pb_18", {13, 13}},
};
inline constexpr int preset_memory_count = 8;

// Opens the memory menu; it wears the setup button's frames.
inline constexpr ControlPlace preset_menu_button{LayoutGroup::Presets, {91, 15}, "pb_53", {35, 14}};
inline constexpr ControlPlace bank_load_button{LayoutGroup::Presets, {171, 14}, "pb_19", {25, 28}};
inline constexpr ControlPlace bank_save_button{LayoutGroup::Presets, {202, 14}, "pb_20", {25, 28}};

inline constexpr int push_button_frames = 5;
inline constexpr int setup_button_frames = 2;
inline constexpr int flip_flop_frames = 5;

// The overlays of every bound control: none, light off, light on.
inline constexpr const char* light_off_picture = "tl_01_0";
inline constexpr const char* light_on_picture = "tl_01_1";

// ---- Text boxes -----------------------------------------------------------------------------

struct TextBoxPlace {
    LayoutGroup group;
    LayoutPoint position;    // relative to the group
    LayoutSize size;         // of the text area
    LayoutPoint text_offset; // the text area's top-left corner lies at position - text_offset
    int font;                // index into the skin's fonts
    int alignment;           // 0 left, 1 centred, other values right
    unsigned colour;         // 0x00RRGGBB
    bool editable;
    const char* prompt; // caption of the in-place editor
};

constexpr LayoutBox text_area(const TextBoxPlace& box) { // in the group
    const int left = box.position.x - box.text_offset.x;
    const int top = box.position.y - box.text_offset.y;
    return {left, top, left + box.size.width, top + box.size.height};
}

// Text boxes sit on light display windows: dark ink everywhere.
inline constexpr unsigned display_ink = 0x191610;
inline constexpr unsigned display_name_ink = 0x448844;

inline constexpr TextBoxPlace tempo_box{LayoutGroup::Tempo, {42, 20}, {56, 14}, {0, 0}, 1, 1,
                                        display_ink,        true,     "Tempo :"};
inline constexpr TextBoxPlace preset_name_box{
    LayoutGroup::Presets, {9, 17}, {77, 11}, {0, 0}, 0, 1, display_ink, true, "Preset Name :"};
inline constexpr TextBoxPlace fade_time_box{
    LayoutGroup::Presets, {133, 47}, {20, 9}, {0, 0}, 0, 1, display_ink, true,
    "Preset Fade Time :"};

// A parameter panel's boxes, relative to the display slot they fill.
inline constexpr TextBoxPlace panel_name_box{
    LayoutGroup::ParamName, {52, 15}, {90, 11}, {45, 0}, 0, 1, display_name_ink, false, nullptr};
inline constexpr TextBoxPlace panel_value_box{
    LayoutGroup::ParamName, {33, 29}, {40, 9}, {0, 0}, 0, 1, display_ink, true,
    "Parameter Value :"};
inline constexpr TextBoxPlace panel_unit_box{
    LayoutGroup::ParamName, {70, 29}, {24, 9}, {0, 0}, 0, 1, display_ink, false, nullptr};
inline constexpr TextBoxPlace lfo_period_box{
    LayoutGroup::ParamLfo, {106, 15}, {46, 9}, {23, 0}, 0, 1, display_ink, true, "LFO Period :"};
inline constexpr TextBoxPlace lfo_depth_box{
    LayoutGroup::ParamLfo, {106, 30}, {46, 9}, {23, 0}, 0, 1, display_ink, true, "LFO Depth :"};

// The panel's LFO knobs (the small family without focus picture) and waveform switch. The
// period knob stands far enough right to lie wholly inside its slot: a knob reaching into the
// name slot would miss the redraws and clicks that the split hands to that slot.
inline constexpr LayoutPoint lfo_period_knob_centre{13, 30};
inline constexpr LayoutPoint lfo_depth_knob_centre{40, 30};
inline constexpr LayoutPoint lfo_waveform_switch_position{142, 12};
inline constexpr LayoutSize lfo_waveform_switch_size{87, 27};
