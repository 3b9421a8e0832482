/*
 * Checks the editor layout tables for consistency. Row widths and band heights must sum to the
 * window. The fourteen groups must tile the window without overlap, and every clickable control
 * and text box must sit inside its group, with that group inside a single band. Controls sharing a
 * group must not overlap. Every picture named by knob families, buttons, the tempo spin and switch
 * grids must exist in skin_pictures at the size the layout gives it. all_controls gathers the
 * clickable controls in group-local coordinates for the placement tests, and the last test
 * requires knob parameters to be distinct and to top out at 120.
 */
#include "editor/editor_layout.h"
#include "editor/skin_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// Searches skin_pictures linearly by name and returns nullptr when nothing matches; the tests
// assert non-null before dereferencing.
const SkinPicture* picture(const std::string& name) {
    for (const SkinPicture& p : skin_pictures)
        if (name == p.name) return &p;
    return nullptr;
}

// A picture placed by its origin at a point: its box relative to that point.
LayoutBox placed(const SkinPicture& p) {
    // Boxes are {left, top, right, bottom}: a 10 by 8 picture with origin (5, 4) gives {-5, -4, 5,
    // 4}, ready to be moved to a knob's centre.
    return {-p.origin_x, -p.origin_y, p.width - p.origin_x, p.height - p.origin_y};
}

// Control boxes are relative to their group's top-left corner, so containment is checked against
// the group's box shifted to the origin.
LayoutBox local(LayoutGroup g) {
    return {0, 0, group_box(g).width(), group_box(g).height()};
}

// The tiling test sums the areas of these groups against the window, so a group left off this list
// shows up as a gap.
const std::vector<LayoutGroup> all_groups = {
    LayoutGroup::Setup,       LayoutGroup::Tempo,     LayoutGroup::Presets,
    LayoutGroup::Predelay,    LayoutGroup::Tap1,      LayoutGroup::Tap2,
    LayoutGroup::Tap3,        LayoutGroup::Tap4,      LayoutGroup::DelayLine1,
    LayoutGroup::LineSwitch,  LayoutGroup::ParamName, LayoutGroup::ParamLfo,
    LayoutGroup::FeedbackSep, LayoutGroup::DelayLine2};

// Every control that takes clicks, with its box in its group.
struct Control {
    std::string what;
    LayoutGroup group;
    LayoutBox box;
};

// Knob boxes are the family's bbox moved to the knob centre. The tap_knobs layout repeats in each
// of the four tap groups, and delay_line_knobs plus a filter-type switch repeat in both delay
// lines. The what strings serve only as failure messages.
std::vector<Control> all_controls() {
    std::vector<Control> out;
    auto knob = [&](std::string what, LayoutGroup g, KnobFamily f, LayoutPoint c) {
        out.push_back({what, g, knob_family(f).bbox.moved(c)});
    };
    for (int tap = 1; tap <= 4; ++tap)
        for (const KnobPlace& k : tap_knobs)
            knob("tap knob " + std::to_string(k.param), tap_group(tap), k.family, k.centre);
    for (int line = 1; line <= 2; ++line) {
        for (const KnobPlace& k : delay_line_knobs)
            knob("line knob " + std::to_string(k.param), delay_line_group(line), k.family,
                 k.centre);
        out.push_back({"filter type", delay_line_group(line), filter_type_switch_box});
    }
    for (const MiscKnobPlace* k :
         {&predelay_level_knob, &feedback_separation_knob, &fade_time_knob})
        knob("misc knob " + std::to_string(k->param), k->group, k->family, k->centre);
    knob("lfo period", LayoutGroup::ParamLfo, KnobFamily::Small, lfo_period_knob_centre);
    knob("lfo depth", LayoutGroup::ParamLfo, KnobFamily::Small, lfo_depth_knob_centre);
    // The waveform switch is given by its top-left corner and size rather than a bbox, so its box
    // is built by hand.
    const LayoutPoint w = lfo_waveform_switch_position;
    out.push_back(
        {"lfo waveform",
         LayoutGroup::ParamLfo,
         {w.x, w.y, w.x + lfo_waveform_switch_size.width, w.y + lfo_waveform_switch_size.height}});
    // Buttons and flip-flops, together with every preset memory button, take their boxes from
    // control_box.
    std::vector<const ControlPlace*> places = {
        &setup_button,          &ms_bpm_flip_flop,   &sustain_flip_flop, &line_two_flip_flop,
        &preset_mode_flip_flop, &preset_menu_button, &bank_load_button,  &bank_save_button};
    for (const ControlPlace& p : preset_memory_buttons)
        places.push_back(&p);
    for (const ControlPlace* p : places)
        out.push_back({std::string(p->pictures) + " button", p->group, control_box(*p)});
    // The tempo spin's box is its bbox moved to its position within its group.
    out.push_back({"tempo spin", tempo_spin.group, tempo_spin_bbox.moved(tempo_spin.position)});
    return out;
}

// Text boxes are kept apart from all_controls; they are checked for lying inside their group but
// not for overlap.
std::vector<const TextBoxPlace*> all_text_boxes() {
    return {&tempo_box,       &preset_name_box, &fade_time_box,  &panel_name_box,
            &panel_value_box, &panel_unit_box,  &lfo_period_box, &lfo_depth_box};
}

// The window is sized for two delay lines: 422 rows, against 300 with one line.
TEST(EditorLayout, RowsAddUpToTheWindow) {
    EXPECT_EQ(rows_height_two_lines, 422);
    EXPECT_EQ(rows_height_one_line, 300);
    EXPECT_EQ(rows_height_two_lines, editor_size.height);
    int bands = 0;
    for (const LayoutBand& b : editor_bands)
        bands += b.height;
    EXPECT_EQ(bands, editor_size.height);
    // The top band carries the top row and the tap row.
    EXPECT_EQ(editor_bands[0].height, top_row_height + tap_row_height);
    EXPECT_EQ(editor_bands[1].height, delay_row_height);
    EXPECT_EQ(editor_bands[2].height, main_row_height);
    EXPECT_EQ(editor_bands[3].height, delay_row_height);

    // Each row's widths must sum to its total; the nested widths subdivide the first column of the
    // main row rather than the window.
    struct Row {
        const char* what;
        std::vector<int> widths;
        int total;
    };
    const Row rows[] = {
        {"top", {std::begin(top_row_widths), std::end(top_row_widths)}, editor_size.width},
        {"taps", {std::begin(tap_row_widths), std::end(tap_row_widths)}, editor_size.width},
        {"main", {std::begin(main_row_widths), std::end(main_row_widths)}, editor_size.width},
        {"main, nested",
         {std::begin(main_row_nested_widths), std::end(main_row_nested_widths)},
         main_row_widths[0]},
    };
    for (const Row& r : rows)
        EXPECT_EQ(std::accumulate(r.widths.begin(), r.widths.end(), 0), r.total) << r.what;
}

// Staying inside the window, not overlapping any later group and summing to the window's area
// together mean the groups cover it with no gaps.
TEST(EditorLayout, GroupsTileTheWindowWithoutOverlap) {
    int area = 0;
    for (std::size_t i = 0; i < all_groups.size(); ++i) {
        const LayoutBox a = group_box(all_groups[i]);
        EXPECT_TRUE((LayoutBox{0, 0, editor_size.width, editor_size.height}).contains(a)) << i;
        area += a.width() * a.height();
        for (std::size_t j = i + 1; j < all_groups.size(); ++j)
            EXPECT_FALSE(a.overlaps(group_box(all_groups[j]))) << i << " and " << j;
    }
    EXPECT_EQ(area, editor_size.width * editor_size.height);
}

TEST(EditorLayout, EveryControlLiesInsideItsGroupAndBand) {
    for (const Control& c : all_controls()) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(local(c.group).contains(c.box));
        // No group straddles two bands, so a control inside its group is inside one band.
        const LayoutBox g = group_box(c.group);
        // Walks the bands top-down, accumulating each band's top edge. The group counts as inside
        // a band when it lies between that top and top plus the band's height.
        int top = 0;
        bool inside_a_band = false;
        for (const LayoutBand& b : editor_bands) {
            inside_a_band |= g.top >= top && g.bottom <= top + b.height;
            top += b.height;
        }
        EXPECT_TRUE(inside_a_band);
    }
    for (const TextBoxPlace* t : all_text_boxes())
        EXPECT_TRUE(local(t->group).contains(text_area(*t)))
            << t->position.x << "," << t->position.y;
}

// Boxes are group-local, so boxes in different groups can share coordinates; only pairs within one
// group are compared.
TEST(EditorLayout, ControlsOfAGroupDoNotOverlap) {
    const std::vector<Control> controls = all_controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].group != controls[j].group) continue;
            EXPECT_FALSE(controls[i].box.overlaps(controls[j].box))
                << controls[i].what << " and " << controls[j].what;
        }
}

// Each picture named by a family (null names are skipped) must exist. The body and focus pictures,
// placed by their origins at the knob centre, must fit inside the family's bbox.
TEST(EditorLayout, KnobBoxesCoverTheirPictures) {
    for (const KnobFamilyLook& f : knob_families) {
        SCOPED_TRACE(f.body);
        for (const char* name : {f.body, f.pointer, f.focus, f.drag}) {
            if (name == nullptr) continue;
            ASSERT_NE(picture(name), nullptr) << name;
        }
        EXPECT_TRUE(f.bbox.contains(placed(*picture(f.body))));
        if (f.focus != nullptr) {
            // The focus picture is the body's lower half.
            EXPECT_EQ(picture(f.focus)->width, picture(f.body)->width);
            // An origin_y of 0 puts the focus picture's top at the knob centre row, so it covers
            // only the part below it.
            EXPECT_EQ(picture(f.focus)->origin_y, 0);
            EXPECT_TRUE(f.bbox.contains(placed(*picture(f.focus))));
        }
    }
}

// Each button's frames are named pictures_0 up to pictures_(frames - 1), and all must match the
// button's size. Preset memory buttons must each use their own picture family, since the set of
// names must reach preset_memory_count.
TEST(EditorLayout, ButtonsWearFramesOfTheirSize) {
    struct Family {
        const ControlPlace* place;
        int frames;
    };
    std::vector<Family> families = {
        {&setup_button, setup_button_frames},    {&preset_menu_button, setup_button_frames},
        {&bank_load_button, push_button_frames}, {&bank_save_button, push_button_frames},
        {&ms_bpm_flip_flop, flip_flop_frames},   {&sustain_flip_flop, flip_flop_frames},
        {&line_two_flip_flop, flip_flop_frames}, {&preset_mode_flip_flop, flip_flop_frames}};
    for (const ControlPlace& p : preset_memory_buttons)
        families.push_back({&p, push_button_frames});
    std::set<std::string> memory_families;
    for (const ControlPlace& p : preset_memory_buttons)
        memory_families.insert(p.pictures);
    EXPECT_EQ(memory_families.size(), static_cast<std::size_t>(preset_memory_count));
    for (const Family& f : families) {
        for (int k = 0; k < f.frames; ++k) {
            const std::string name = std::string(f.place->pictures) + "_" + std::to_string(k);
            const SkinPicture* p = picture(name);
            ASSERT_NE(p, nullptr) << name;
            EXPECT_EQ(p->width, f.place->size.width) << name;
            EXPECT_EQ(p->height, f.place->size.height) << name;
        }
        // A frame numbered frames must not exist, which pins the frame count exactly.
        EXPECT_EQ(picture(std::string(f.place->pictures) + "_" + std::to_string(f.frames)),
                  nullptr);
    }
    // The spin's pictures lie inside its box once placed by their origins.
    for (const char* name :
         {"sp_02_up_0", "sp_02_up_1", "sp_02_hnd_0", "sp_02_hnd_1", "sp_02_dwn_0", "sp_02_dwn_1"}) {
        ASSERT_NE(picture(name), nullptr) << name;
        EXPECT_TRUE(tempo_spin_bbox.contains(placed(*picture(name)))) << name;
    }
    for (const char* name : {light_off_picture, light_on_picture})
        EXPECT_NE(picture(name), nullptr);
}

// Each switch body must match the switch size, and each position picture must match the grid cell.
// The cells must lie inside the body, be pairwise disjoint, and reach its right and bottom edges.
TEST(EditorLayout, SwitchGridsFillTheirBodies) {
    struct Case {
        const SwitchGrid& grid;
        LayoutSize size;
    };
    const Case cases[] = {
        {filter_type_grid, {filter_type_switch_box.width(), filter_type_switch_box.height()}},
        {lfo_waveform_grid, lfo_waveform_switch_size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid.body);
        const SkinPicture* body = picture(c.grid.body);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->width, c.size.width);
        EXPECT_EQ(body->height, c.size.height);
        const LayoutBox whole{0, 0, c.size.width, c.size.height};
        int right = 0, bottom = 0;
        for (int i = 0; i < c.grid.count; ++i) {
            const SkinPicture* p = picture(std::string(c.grid.positions) + "_" + std::to_string(i));
            ASSERT_NE(p, nullptr) << i;
            EXPECT_EQ(p->width, c.grid.cell.width);
            EXPECT_EQ(p->height, c.grid.cell.height);
            const LayoutBox cell = grid_cell(c.grid, i);
            EXPECT_TRUE(whole.contains(cell)) << i;
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(cell.overlaps(grid_cell(c.grid, j))) << i << "," << j;
            right = std::max(right, cell.right);
            bottom = std::max(bottom, cell.bottom);
        }
        EXPECT_EQ(right, c.size.width);
        EXPECT_EQ(bottom, c.size.height);
    }
    // After sorting, the first lfo_waveform_count entries of lfo_waveform_of must read 0, 1, and
    // so on, so each waveform index appears once among them.
    std::vector<int> waveforms(std::begin(lfo_waveform_of), std::end(lfo_waveform_of));
    std::sort(waveforms.begin(), waveforms.end());
    for (int i = 0; i < lfo_waveform_count; ++i)
        EXPECT_EQ(waveforms[i], i);
}

// A parameter number is the tap or line's first parameter plus the knob's offset; offsets stay
// below 12 for taps and 33 for lines. The set's size must equal the number of inserts, so no two
// knobs or filter switches may share a parameter. The fade time knob is not counted.
TEST(EditorLayout, KnobsAddressDistinctParameters) {
    std::set<int> params;
    for (int tap = 1; tap <= 4; ++tap)
        for (const KnobPlace& k : tap_knobs) {
            EXPECT_LT(k.param, 12);
            params.insert(tap_first_param(tap) + k.param);
        }
    for (int line = 1; line <= 2; ++line) {
        for (const KnobPlace& k : delay_line_knobs) {
            EXPECT_LT(k.param, 33);
            EXPECT_NE(k.param, filter_type_param);
            params.insert(delay_line_first_param(line) + k.param);
        }
        params.insert(delay_line_first_param(line) + filter_type_param);
    }
    params.insert(predelay_level_knob.param);
    params.insert(feedback_separation_knob.param);
    EXPECT_EQ(params.size(),
              4u * std::size(tap_knobs) + 2u * (std::size(delay_line_knobs) + 1) + 2u);
    EXPECT_EQ(*params.rbegin(), 120);
}

} // namespace
