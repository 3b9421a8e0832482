/*
 * Builds a full preview of the editor window from the skin's own generated pictures and bitmap
 * fonts. The constructor renders and expands every table picture and builds every font once, keyed
 * by name and by font index. compose then stacks the background bands, places each control by
 * moving its layout position from group to window coordinates, and fills the text boxes with
 * sample strings. place lines a picture's origin pixel up with the given point, knob layers body,
 * turned pointer, optional focus mark and light, and text lays glyphs out of a font strip. All
 * drawing goes onto one window-sized canvas, so later pictures cover earlier ones.
 */
#include "editor_mockup.h"

#include "editor/editor_layout.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace skin {

EditorMockup::EditorMockup(const SkinGenerator& generator) {
    // Each picture takes the same draw, quantize and expand path as the written files, so the
    // mockup also shows palette and alpha loss.
    for (const SkinPicture& entry : skin_pictures)
        pictures_[entry.name] = std::make_unique<Canvas>(expand(generator.indexed(entry)));
    // Fonts are keyed by their position in skin_fonts, which is the index text() receives as
    // font_index.
    for (std::size_t i = 0; i < std::size(skin_fonts); ++i)
        fonts_[static_cast<int>(i)] = generator.font(skin_fonts[i]);
}

const Canvas& EditorMockup::picture(const std::string& name) const {
    // at throws std::out_of_range for a name that was not built in the constructor.
    return *pictures_.at(name);
}

void EditorMockup::place(Canvas& c, const std::string& name, double x, double y) const {
    const SkinPicture* entry = nullptr;
    // The table entry supplies the origin, and subtracting it puts the picture's origin pixel at
    // (x, y). Example: origin (12, 12) placed at (100, 40) paints from (88, 28).
    for (const SkinPicture& p : skin_pictures)
        if (name == p.name) entry = &p;
    c.paint(picture(name), x - entry->origin_x, y - entry->origin_y);
}

void EditorMockup::knob(Canvas& c, KnobFamily family, LayoutPoint at, double value, bool focused,
                        int light, bool focus_picture) const {
    const KnobFamilyLook& look = knob_family(family);
    place(c, look.body, at.x, at.y);
    // value runs from 0 to 1 across the scale. 0 gives knob_angle_start, and 1 adds
    // knob_angle_span. Both are in turns, so multiplying by 2π gives radians, counted
    // counterclockwise on screen because y is negated below.
    const double a = 2 * std::numbers::pi * (knob_angle_start + knob_angle_span * value);
    const SkinPicture* pointer = nullptr;
    for (const SkinPicture& p : skin_pictures)
        if (std::string(look.pointer) == p.name) pointer = &p;
    // Turned like the toolkit turns it: about the pointer's origin pixel.
    Canvas turned(c.width(), c.height());
    cairo_t* t = turned.cr();
    // The pointer's origin lands at the centre of the knob's pixel plus pointer_radius along the
    // angle. The sine is subtracted because screen y grows downward.
    cairo_translate(t, at.x + 0.5 + std::cos(a) * look.pointer_radius,
                    at.y + 0.5 - std::sin(a) * look.pointer_radius);
    // Rotating by -a turns the picture's x axis, along which draw_knob_pointer lays the pointer,
    // to angle a on screen.
    cairo_rotate(t, -a);
    // The offset puts the centre of the pointer's origin pixel at the translated point, which the
    // rotation turns about.
    turned.paint(picture(look.pointer), -(pointer->origin_x + 0.5), -(pointer->origin_y + 0.5));
    // Drawing on a separate transparent canvas and then compositing it leaves c's own transform
    // untouched.
    c.paint(turned, 0, 0);
    // The focus mark needs all three conditions; the LFO knobs pass focus_picture false.
    if (focused && focus_picture && look.focus != nullptr) place(c, look.focus, at.x, at.y);
    // light 0 draws nothing, 2 draws the lit picture, and any other positive value draws the unlit
    // one.
    if (light > 0) place(c, light == 2 ? light_on_picture : light_off_picture, at.x, at.y);
}

void EditorMockup::text(Canvas& c, int font_index, LayoutBox area, int alignment, unsigned colour,
                        const std::string& s) const {
    // at throws for an index that no font was built for.
    const BitmapFont& font = fonts_.at(font_index);
    // starts is a running sum of widths, giving each character's first column in the font strip.
    // Widths 3 and 4 for codes 0 and 1 put code 2 at column 7.
    std::vector<int> starts(256);
    for (int i = 1; i < 256; ++i)
        starts[i] = starts[i - 1] + font.widths[i - 1];
    int total = 0;
    // Characters index the width table as unsigned bytes, so codes 128 to 255 index it too.
    for (unsigned char ch : s)
        total += font.widths[ch];
    int x = area.left;
    // alignment 0 keeps the left edge, 1 centres, and any other value right-aligns. A 50-wide area
    // with 30-wide text starts 10 in when centred and 20 in when right-aligned; text wider than
    // the area starts left of it.
    if (alignment == 1)
        x += (area.width() - total) / 2;
    else if (alignment != 0)
        x += area.width() - total;
    // The font image's last row is the separator row, so at most height - 1 rows are copied, and
    // never more rows than the box is tall.
    const int rows = std::min(area.height(), font.image.height - 1);
    const Rgb ink = hex(colour);
    for (unsigned char ch : s) {
        const int w = font.widths[ch];
        // Each glyph's columns are copied into a tightly packed mask with stride w, the layout
        // passed to blend_mask.
        std::vector<std::uint8_t> glyph(static_cast<std::size_t>(w) * rows);
        for (int y = 0; y < rows; ++y)
            for (int col = 0; col < w; ++col)
                glyph[static_cast<std::size_t>(y) * w + col] =
                    font.image.coverage[static_cast<std::size_t>(y) * font.image.width +
                                        starts[ch] + col];
        c.blend_mask(x, area.top, w, rows, glyph.data(), w, ink, 1.0);
        x += w;
    }
}

std::unique_ptr<Canvas> EditorMockup::compose(bool two_lines) const {
    // With one line the window keeps its size: the last band shows the empty stand-in.
    auto canvas = std::make_unique<Canvas>(editor_size.width, editor_size.height);
    Canvas& c = *canvas;
    // Bands are stacked from y = 0 downward, each starting where the previous band's height ends.
    int y = 0;
    for (int i = 0; i < 4; ++i) {
        // Only the band at last_band_index is swapped. Its height still comes from editor_bands,
        // so the window keeps the same size.
        const std::string band =
            i == last_band_index && !two_lines ? single_line_band_picture : editor_bands[i].picture;
        place(c, band, 0, y);
        y += editor_bands[i].height;
    }

    // at maps a point from its layout group into window coordinates; boxed shifts a group-relative
    // box by the group's window offset.
    auto at = [](LayoutGroup g, LayoutPoint p) { return in_window(g, p); };
    auto boxed = [](LayoutGroup g, LayoutBox b) { return b.moved(in_window(g, {0, 0})); };

    place(c, "pb_53_0", at(setup_button.group, setup_button.position).x,
          at(setup_button.group, setup_button.position).y);

    // Tempo.
    const LayoutPoint spin = at(tempo_spin.group, tempo_spin.position);
    place(c, "sp_02_hnd_0", spin.x, spin.y);
    place(c, "sp_02_up_0", spin.x, spin.y);
    place(c, "sp_02_dwn_0", spin.x, spin.y);
    text(c, tempo_box.font, boxed(tempo_box.group, text_area(tempo_box)), 1, tempo_box.colour,
         "120.000");
    const LayoutPoint msbpm = at(ms_bpm_flip_flop.group, ms_bpm_flip_flop.position);
    place(c, "ff_04_4", msbpm.x, msbpm.y);

    // Presets.
    text(c, preset_name_box.font, boxed(preset_name_box.group, text_area(preset_name_box)), 1,
         preset_name_box.colour, "Dotted Dub");
    const LayoutPoint list = at(preset_menu_button.group, preset_menu_button.position);
    place(c, "pb_53_0", list.x, list.y);
    const LayoutPoint mode = at(preset_mode_flip_flop.group, preset_mode_flip_flop.position);
    place(c, "ff_05_0", mode.x, mode.y);
    for (int i = 0; i < preset_memory_count; ++i) {
        const LayoutPoint p = at(preset_memory_buttons[i].group, preset_memory_buttons[i].position);
        // The third memory button shows frame 4 and the others frame 0, so both frames appear side
        // by side.
        place(c, std::string(preset_memory_buttons[i].pictures) + (i == 2 ? "_4" : "_0"), p.x, p.y);
    }
    knob(c, KnobFamily::Fade, at(fade_time_knob.group, fade_time_knob.centre), 0.15, false, 0);
    text(c, fade_time_box.font, boxed(fade_time_box.group, text_area(fade_time_box)), 1,
         fade_time_box.colour, "1");
    for (const ControlPlace* b : {&bank_load_button, &bank_save_button}) {
        const LayoutPoint p = at(b->group, b->position);
        place(c, std::string(b->pictures) + "_0", p.x, p.y);
    }

    // Pre-delay, sustain, taps.
    knob(c, predelay_level_knob.family, at(predelay_level_knob.group, predelay_level_knob.centre),
         0.75, false, 0);
    const LayoutPoint sustain = at(sustain_flip_flop.group, sustain_flip_flop.position);
    place(c, "ff_04_0", sustain.x, sustain.y);
    // One row per tap and one column per tap knob. Only the second tap's middle knob gets the lit
    // light.
    const double tap_values[4][3] = {
        {0.75, 0.0, 0.5}, {0.6, 0.35, 0.2}, {0.5, 0.55, 0.8}, {0.0, 0.7, 0.5}};
    for (int tap = 1; tap <= 4; ++tap)
        for (int k = 0; k < 3; ++k)
            knob(c, tap_knobs[k].family, at(tap_group(tap), tap_knobs[k].centre),
                 tap_values[tap - 1][k], false, tap == 2 && k == 1 ? 2 : 0);

    // Delay lines.
    const double line_values[11] = {0.8, 0.1, 0.62, 0.55, 0.6, 0.5, 0.35, 0.2, 0.0, 0.9, 0.7};
    for (int line = 1; line <= (two_lines ? 2 : 1); ++line) {
        const LayoutGroup g = delay_line_group(line);
        for (std::size_t k = 0; k < std::size(delay_line_knobs); ++k)
            knob(c, delay_line_knobs[k].family, at(g, delay_line_knobs[k].centre),
                 line == 1 ? line_values[k] : 1 - line_values[k], line == 1 && k == 4,
                 line == 1 && k == 3 ? 1 : 0);
        const LayoutBox sw = boxed(g, filter_type_switch_box);
        place(c, filter_type_grid.body, sw.left, sw.top);
        const int type = line == 1 ? 0 : 3;
        const LayoutBox cell = grid_cell(filter_type_grid, type).moved({sw.left, sw.top});
        place(c, std::string(filter_type_grid.positions) + "_" + std::to_string(type), cell.left,
              cell.top);
    }

    // Main row: line switch, parameter display, feedback separation.
    const LayoutPoint line2 = at(line_two_flip_flop.group, line_two_flip_flop.position);
    // The line-two toggle shows frame 4 when both lines are drawn and frame 0 otherwise.
    place(c, two_lines ? "ff_04_4" : "ff_04_0", line2.x, line2.y);
    text(c, panel_name_box.font, boxed(panel_name_box.group, text_area(panel_name_box)), 1,
         panel_name_box.colour, "D1 filt cutoff");
    text(c, panel_value_box.font, boxed(panel_value_box.group, text_area(panel_value_box)), 1,
         panel_value_box.colour, "1000");
    text(c, panel_unit_box.font, boxed(panel_unit_box.group, text_area(panel_unit_box)), 1,
         panel_unit_box.colour, "Hz");
    // The LFO knobs are placed directly in the ParamLfo group and skip their focus picture.
    knob(c, KnobFamily::Small, at(LayoutGroup::ParamLfo, lfo_period_knob_centre), 0.43, false, 0,
         false);
    knob(c, KnobFamily::Small, at(LayoutGroup::ParamLfo, lfo_depth_knob_centre), 0.25, false, 0,
         false);
    text(c, lfo_period_box.font, boxed(lfo_period_box.group, text_area(lfo_period_box)), 1,
         lfo_period_box.colour, "1.000");
    text(c, lfo_depth_box.font, boxed(lfo_depth_box.group, text_area(lfo_depth_box)), 1,
         lfo_depth_box.colour, "25.00");
    const LayoutPoint wave = at(LayoutGroup::ParamLfo, lfo_waveform_switch_position);
    place(c, lfo_waveform_grid.body, wave.x, wave.y);
    // Waveform position 0 is drawn lit at its grid cell, offset from the switch's position.
    const LayoutBox lit = grid_cell(lfo_waveform_grid, 0).moved(wave);
    place(c, "sw_04_0", lit.left, lit.top);
    knob(c, feedback_separation_knob.family,
         at(feedback_separation_knob.group, feedback_separation_knob.centre), 0.3, false, 0);
    return canvas;
}

} // namespace skin
