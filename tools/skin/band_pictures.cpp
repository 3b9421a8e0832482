/*
 * Paints the editor's background band pictures with cairo: panels, raised sections, sunken display
 * windows, knob tick scales and text. top_band, delay_band, main_band and single_line_band each
 * build a canvas sized from a named skin picture. Each paints the panel first, then sections and
 * windows, then scales and names on top, so the order of calls decides what covers what. Positions
 * come from the layout tables through a Band built with the canvas and the band's top row; its at,
 * box and whole give points and boxes on this canvas. Text styles come from faces_ and colours
 * from look.
 */
#include "band_pictures.h"

#include "knob_pictures.h"
#include "shapes.h"
#include "skin_entries.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

namespace skin {
namespace {

constexpr double pi = std::numbers::pi;

// The knob's centre as a point between pixels: a picture is placed by its origin pixel.
struct Centre {
    double x;
    double y;
};
Centre centre_of(LayoutPoint p) {
    // The half-pixel shift puts the centre in the middle of the origin pixel, e.g. pixel (10, 20)
    // gives (10.5, 20.5), so circles and centred names line up with that pixel.
    return {p.x + 0.5, p.y + 0.5};
}

std::unique_ptr<Canvas> band_canvas(const char* name) {
    // The canvas takes the size of the picture entry found by name, so the drawing fits the slot
    // it is stored in.
    const SkinPicture& p = find_picture(name);
    return std::make_unique<Canvas>(p.width, p.height);
}

LayoutBox inset(const LayoutBox& b, int by) {
    // Shrinks every side by the same amount, e.g. {0, 0, 100, 50} inset by 3 gives {3, 3, 97, 47}.
    return {b.left + by, b.top + by, b.right - by, b.bottom - by};
}

// tap_names and tap_bipolar are read at the same index as tap_knobs; a bipolar knob gets a
// stressed middle tick.
constexpr std::u32string_view tap_names[] = {U"LEVEL", U"TIME", U"PAN"};
constexpr bool tap_bipolar[] = {false, false, true};

// The names of a delay line's knobs, in the layout's order, and where they stand.
struct DelayKnobName {
    std::u32string_view text;
    bool above;
    bool bipolar;
};
// above chooses name_above or name_below, and bipolar stresses the middle tick, for the knob at
// the same index in delay_line_knobs.
constexpr DelayKnobName delay_names[] = {
    {U"LEVEL", true, false},     {U"PAN", true, true},      {U"TIME", false, false},
    {U"FEEDBACK", false, false}, {U"CUTOFF", false, false}, {U"RESO", true, false},
    {U"Q", true, false},         {U"DRIVE", true, false},   {U"TYPE", true, false},
    {U"SHELF", false, false},    {U"FREQ", false, false},
};
// These asserts keep each name table as long as its knob table, so the drawing loops index both
// within bounds.
static_assert(std::size(delay_names) == std::size(delay_line_knobs));
static_assert(std::size(tap_names) == std::size(tap_knobs));

} // namespace

void BandPictures::panel(Canvas& canvas) const {
    cairo_t* cr = canvas.cr();
    // The gradient covers the full height first; the two one-pixel rows are then painted over its
    // top.
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    set_vertical_gradient(cr, 0, canvas.height(), look::panel_top, look::panel_bottom);
    cairo_fill(cr);
    // A seam with the band above: a dark line, then a lit one.
    cairo_rectangle(cr, 0, 0, canvas.width(), 1);
    set_colour(cr, look::panel_line);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 1, canvas.width(), 1);
    set_colour(cr, look::panel_light, 0.6);
    cairo_fill(cr);
}

void BandPictures::section(Canvas& canvas, const LayoutBox& box) const {
    plate(canvas.cr(), box.left, box.top, box.width(), box.height(), 4, look::plate_top,
          look::plate_bottom, look::plate_edge, look::plate_light);
}

void BandPictures::legend(Canvas& canvas, std::u32string_view text, double x, int baseline) const {
    // Legends are always centred on x.
    draw_text(canvas, faces_.legend(), text, x, baseline, Align::Centre);
}

void BandPictures::name(Canvas& canvas, std::u32string_view text, double x, int baseline,
                        Align align, bool small) const {
    const TextStyle style = small ? faces_.small_label() : faces_.label();
    TextStyle shade = style;
    shade.colour = look::shadow;
    shade.opacity = 0.9;
    // The shadow copy is drawn one pixel lower first, so the real text on top keeps a dark edge
    // beneath it.
    draw_text(canvas, shade, text, x, baseline + 1, align);
    draw_text(canvas, style, text, x, baseline, align);
}

void BandPictures::note(Canvas& canvas, std::u32string_view text, double x, int baseline,
                        Align align) const {
    draw_text(canvas, faces_.note(), text, x, baseline, align);
}

void BandPictures::display_window(Canvas& canvas, const LayoutBox& box) const {
    cairo_t* cr = canvas.cr();
    // Sunk into the panel: a dark frame, a lit lower edge, and the pale glass.
    rounded_rect(cr, box.left - 1, box.top - 1, box.width() + 2, box.height() + 2, 3);
    set_colour(cr, look::plate_light, 0.7);
    cairo_fill(cr);
    rounded_rect(cr, box.left - 1, box.top - 1, box.width() + 2, box.height() + 1, 3);
    set_colour(cr, look::display_frame);
    cairo_fill(cr);
    rounded_rect(cr, box.left, box.top, box.width(), box.height() - 1, 2);
    set_vertical_gradient(cr, box.top, box.bottom, look::display_top, look::display_bottom);
    cairo_fill(cr);
    // A one-row highlight along the top of the glass, one pixel short of each side.
    cairo_rectangle(cr, box.left + 1, box.top, box.width() - 2, 1);
    set_colour(cr, hex(0x7f8775), 0.8);
    cairo_fill(cr);
}

void BandPictures::caption(Canvas& canvas, std::u32string_view text, double x, int baseline,
                           Align align) const {
    draw_text(canvas, faces_.caption(), text, x, baseline, align);
}

void BandPictures::plaque(Canvas& canvas, const LayoutBox& box, std::u32string_view text) const {
    cairo_t* cr = canvas.cr();
    rounded_rect(cr, box.left, box.top, box.width(), box.height(), 3.5);
    set_vertical_gradient(cr, box.top, box.bottom, hex(0x33373e), hex(0x25282d));
    cairo_fill(cr);
    TextStyle style = faces_.label();
    style.size = 7.0;
    // The text is centred across the plaque with its baseline 10 pixels below the top, at 7
    // points.
    draw_text(canvas, style, text, box.left + box.width() / 2.0, box.top + 10, Align::Centre);
}

void BandPictures::knob_scale(Canvas& canvas, LayoutPoint at, KnobFamily family,
                              bool bipolar) const {
    cairo_t* cr = canvas.cr();
    const Centre c = centre_of(at);
    const double r = knob_geometry(family).scale;
    const double dot = family == KnobFamily::Small ? 0.65 : 0.8;
    // Eleven ticks, i from 0 to 10, spread evenly over knob_angle_span starting at
    // knob_angle_start, both counted in turns. The sine is subtracted because y grows downward, so
    // a growing angle turns counter-clockwise on screen; i = 5 falls at start plus half the span.
    for (int i = 0; i <= 10; ++i) {
        const double turns = knob_angle_start + knob_angle_span * i / 10.0;
        const double a = 2 * pi * turns;
        // Both ends, and the middle on a bipolar knob, get a dot 0.25 larger in the tick_end
        // colour.
        const bool strong = i == 0 || i == 10 || (bipolar && i == 5);
        circle(cr, c.x + r * std::cos(a), c.y - r * std::sin(a), strong ? dot + 0.25 : dot);
        set_colour(cr, strong ? look::tick_end : look::tick);
        cairo_fill(cr);
    }
}

void BandPictures::name_above(Canvas& canvas, std::u32string_view text, LayoutPoint at,
                              KnobFamily family) const {
    const double r = knob_geometry(family).scale;
    // The baseline sits 2.5 above the scale radius, e.g. at.y 40 and radius 15 give floor(40.5 -
    // 15 - 2.5) = 23.
    name(canvas, text, at.x + 0.5, static_cast<int>(std::floor(at.y + 0.5 - r - 2.5)),
         Align::Centre, family == KnobFamily::Small);
}

void BandPictures::name_below(Canvas& canvas, std::u32string_view text, LayoutPoint at,
                              KnobFamily family) const {
    const double r = knob_geometry(family).scale;
    // Below, the gap is 7.5 so the letters, which rise above their baseline, clear the scale, e.g.
    // at.y 40 and radius 15 give ceil(63) = 63.
    name(canvas, text, at.x + 0.5, static_cast<int>(std::ceil(at.y + 0.5 + r + 7.5)), Align::Centre,
         family == KnobFamily::Small);
}

std::unique_ptr<Canvas> BandPictures::top_band() const {
    auto canvas = band_canvas(editor_bands[0].picture);
    Canvas& c = *canvas;
    panel(c);
    // The top band starts at row 0; delay_band passes its group's top and main_band passes
    // main_row_top.
    const Band band{c, 0};

    // The product.
    {
        const LayoutBox g = group_box(LayoutGroup::Setup);
        TextStyle logo{&faces_.bold, 19.0, 1.2, look::label};
        // The logo's accent bar is drawn just under its first letters.
        draw_text(c, logo, U"MOXIDEL", g.left + 10, 25, Align::Left);
        cairo_rectangle(c.cr(), g.left + 11, 29, 16, 2);
        set_colour(c.cr(), look::accent);
        cairo_fill(c.cr());
        TextStyle sub = faces_.legend();
        sub.tracking = 1.0;
        draw_text(c, sub, U"MULTI-TAP DELAY", g.left + 31, 32, Align::Left);
        const LayoutBox setup = band.box(LayoutGroup::Setup, control_box(setup_button));
        plaque(c, setup, U"SETUP");
    }

    // Tempo.
    {
        const LayoutBox g = band.whole(LayoutGroup::Tempo);
        section(c, inset(g, 3));
        legend(c, U"TEMPO", (g.left + g.right) / 2.0, g.top + 12);
        // Under the spin, seen only while the host sets the tempo and the spin is gone.
        const LayoutPoint spin = band.at(tempo_spin.group, tempo_spin.position);
        // The HOST and SYNC words are centred on the middle of the spin's bounding box.
        const double spin_mid = spin.x + tempo_spin_bbox.left + tempo_spin_bbox.width() / 2.0;
        TextStyle host = faces_.legend();
        host.tracking = 0.6;
        host.size = 6.5;
        draw_text(c, host, U"HOST", spin_mid, spin.y + 16, Align::Centre);
        draw_text(c, host, U"SYNC", spin_mid, spin.y + 25, Align::Centre);
        const LayoutBox text = band.box(tempo_box.group, text_area(tempo_box));
        // The glass reaches 20 pixels right of the text so the BPM caption, right-aligned 3 pixels
        // inside, has room.
        const LayoutBox glass{text.left - 3, text.top - 2, text.right + 20, text.bottom + 2};
        display_window(c, glass);
        caption(c, U"BPM", glass.right - 3, text.top + 10, Align::Right);
        const LayoutBox unit = band.box(ms_bpm_flip_flop.group, control_box(ms_bpm_flip_flop));
        name(c, U"MS / BPM", unit.right + 5, unit.top + 11, Align::Left);
    }

    // Preset memories, fade time and bank files.
    {
        const LayoutBox g = band.whole(LayoutGroup::Presets);
        const LayoutBox bank_load = band.box(LayoutGroup::Presets, control_box(bank_load_button));
        const LayoutBox bank_save = band.box(LayoutGroup::Presets, control_box(bank_save_button));
        // The memories plate stops 6 pixels before the bank-load button, while the bank plate
        // starts 3 before it, leaving a 3-pixel gap between the two plates.
        const LayoutBox memories{g.left + 3, g.top + 3, bank_load.left - 6, g.bottom - 3};
        const LayoutBox bank{bank_load.left - 3, g.top + 3, g.right - 3, g.bottom - 3};
        section(c, memories);
        section(c, bank);

        const LayoutBox first =
            band.box(LayoutGroup::Presets, control_box(preset_memory_buttons[0]));
        const LayoutBox name_text = band.box(preset_name_box.group, text_area(preset_name_box));
        legend(c, U"PRESETS", (memories.left + first.right + 45) / 2.0, memories.top + 9);
        display_window(
            c, {name_text.left - 3, name_text.top - 2, name_text.right + 3, name_text.bottom + 2});
        const LayoutBox menu = band.box(LayoutGroup::Presets, control_box(preset_menu_button));
        plaque(c, menu, U"LIST");

        const LayoutBox mode = band.box(LayoutGroup::Presets, control_box(preset_mode_flip_flop));
        // RECALL names the flip-flop's top position and STORE, in its own colour, the bottom one.
        name(c, U"RECALL", mode.right + 4, mode.top + 9, Align::Left, true);
        TextStyle store = faces_.small_label();
        store.colour = hex(0xff8a70);
        draw_text(c, store, U"STORE", mode.right + 4, mode.bottom - 2, Align::Left);

        const LayoutPoint fade = band.at(fade_time_knob.group, fade_time_knob.centre);
        knob_scale(c, fade, KnobFamily::Fade, false);
        // FADE sits over the knob's centre on the same row as the PRESETS legend.
        legend(c, U"FADE", fade.x + 0.5, memories.top + 9);
        const LayoutBox fade_text = band.box(fade_time_box.group, text_area(fade_time_box));
        const LayoutBox fade_glass{fade_text.left - 2, fade_text.top - 2, fade_text.right + 9,
                                   fade_text.bottom + 2};
        display_window(c, fade_glass);
        caption(c, U"s", fade_glass.right - 3, fade_text.top + 8, Align::Right);

        legend(c, U"BANK", (bank.left + bank.right) / 2.0, bank.top + 9);
        name(c, U"LOAD", (bank_load.left + bank_load.right) / 2.0, bank_load.bottom + 9);
        name(c, U"SAVE", (bank_save.left + bank_save.right) / 2.0, bank_save.bottom + 9);
    }

    // Pre-delay level and the sustain loop.
    {
        const LayoutBox g = band.whole(LayoutGroup::Predelay);
        section(c, inset(g, 3));
        const LayoutPoint knob = band.at(predelay_level_knob.group, predelay_level_knob.centre);
        knob_scale(c, knob, predelay_level_knob.family, false);
        name_below(c, U"PREDELAY", knob, predelay_level_knob.family);
        const LayoutBox sustain = band.box(sustain_flip_flop.group, control_box(sustain_flip_flop));
        name(c, U"SUSTAIN", (sustain.left + sustain.right) / 2.0, sustain.bottom + 14);
    }

    // The four taps.
    for (int tap = 1; tap <= 4; ++tap) {
        const LayoutGroup group = tap_group(tap);
        const LayoutBox g = band.whole(group);
        section(c, inset(g, 3));
        // U'0' + tap gives the digits '1' to '4'.
        const std::u32string title = U"TAP " + std::u32string(1, static_cast<char32_t>(U'0' + tap));
        legend(c, title, (g.left + g.right) / 2.0, g.top + 12);
        // Each tap knob gets its scale, then its name below.
        for (std::size_t k = 0; k < std::size(tap_knobs); ++k) {
            const LayoutPoint knob = band.at(group, tap_knobs[k].centre);
            knob_scale(c, knob, tap_knobs[k].family, tap_bipolar[k]);
            name_below(c, tap_names[k], knob, tap_knobs[k].family);
        }
    }
    return canvas;
}

std::unique_ptr<Canvas> BandPictures::delay_band(int line) const {
    const LayoutGroup group = delay_line_group(line);
    auto canvas = band_canvas(line == 1 ? editor_bands[1].picture : editor_bands[3].picture);
    Canvas& c = *canvas;
    panel(c);
    // The band's top is its group's top row, so layout positions land inside this picture.
    const Band band{c, group_box(group).top};

    auto knob_at = [&](std::size_t k) { return band.at(group, delay_line_knobs[k].centre); };
    auto family = [](std::size_t k) { return delay_line_knobs[k].family; };

    // Sections: the line itself, its filter, then drive and shelf.
    const LayoutBox line_box{3, 3, 119, 119};
    const LayoutBox filter_box{122, 3, 251, 119};
    const LayoutBox tone_box{254, 3, 365, 119};
    // The three plates are painted before any scale, so ticks and names sit on top of them.
    section(c, line_box);
    section(c, filter_box);
    section(c, tone_box);
    legend(c, U"DELAY", (line_box.left + line_box.right) / 2.0, 11);
    legend(c, U"FILTER", (filter_box.left + filter_box.right) / 2.0, 11);
    legend(c, U"DRIVE · SHELF", (tone_box.left + tone_box.right) / 2.0, 11);

    for (std::size_t k = 0; k < std::size(delay_line_knobs); ++k) {
        // Bipolar and above come from delay_names at the same index as the knob.
        knob_scale(c, knob_at(k), family(k), delay_names[k].bipolar);
        if (delay_names[k].above)
            name_above(c, delay_names[k].text, knob_at(k), family(k));
        else
            name_below(c, delay_names[k].text, knob_at(k), family(k));
    }
    // The distortion type blends two shapers: their names at the ends of the scale.
    {
        // Index 8 is the TYPE entry of delay_names; its two end names go either side below the
        // knob.
        const LayoutPoint type = knob_at(8);
        TextStyle end = faces_.legend();
        end.tracking = 0.3;
        end.size = 6.5;
        draw_text(c, end, U"OVR", type.x - 9, type.y + 21, Align::Right);
        draw_text(c, end, U"PNCH", type.x + 10, type.y + 21, Align::Left);
    }
    const LayoutBox type_box = band.box(group, filter_type_switch_box);
    // The filter type switch gets the baseline name_below would give a Large knob at entry 4, the
    // CUTOFF knob, so both names share a row.
    name(c, U"TYPE", (type_box.left + type_box.right) / 2.0,
         static_cast<int>(
             std::ceil(knob_at(4).y + 0.5 + knob_geometry(KnobFamily::Large).scale + 7.5)));

    // The title, and how the two lines edit together.
    const double title_x = (tone_box.right + 500) / 2.0 + 1;
    TextStyle title{&faces_.bold, 15.0, 1.0, look::label};
    draw_text(c, title, line == 1 ? U"LINE 1" : U"LINE 2", title_x, 34, Align::Centre);
    // The 16-pixel accent bar is centred on title_x.
    cairo_rectangle(c.cr(), title_x - 8, 40, 16, 2);
    set_colour(c.cr(), look::accent);
    cairo_fill(c.cr());
    TextStyle sub = faces_.legend();
    sub.tracking = 1.0;
    draw_text(c, sub, U"FEEDBACK DELAY", title_x, 53, Align::Centre);
    note(c, U"right-drag: both lines", title_x, 82, Align::Centre);
    note(c, U"+ shift: keep the offset", title_x, 93, Align::Centre);
    note(c, U"+ ctrl: mirrored", title_x, 104, Align::Centre);
    return canvas;
}

std::unique_ptr<Canvas> BandPictures::main_band() const {
    auto canvas = band_canvas(editor_bands[2].picture);
    Canvas& c = *canvas;
    panel(c);
    const Band band{c, main_row_top};

    // The second delay line's switch.
    {
        const LayoutBox ff = band.box(line_two_flip_flop.group, control_box(line_two_flip_flop));
        name(c, U"LINE 2", (ff.left + ff.right) / 2.0, ff.bottom + 12);
    }

    // The parameter display: the focused knob's name, value and unit, then its LFO.
    {
        const LayoutBox name_slot = band.whole(LayoutGroup::ParamName);
        const LayoutBox lfo_slot = band.whole(LayoutGroup::ParamLfo);
        // One plate covers both the name slot and the LFO slot, 3 pixels in from the band's top
        // and bottom.
        section(c, {name_slot.left + 2, 3, lfo_slot.right - 2, main_row_height - 3});

        const LayoutBox name_text = band.box(panel_name_box.group, text_area(panel_name_box));
        const LayoutBox value_text = band.box(panel_value_box.group, text_area(panel_value_box));
        // One glass holds both the name and the value text; it rises 9 pixels above the name to
        // fit the PARAMETER caption.
        const LayoutBox glass{name_text.left - 4, name_text.top - 9, name_text.right + 4,
                              value_text.bottom + 4};
        display_window(c, glass);
        caption(c, U"PARAMETER", glass.left + 3, name_text.top - 2);
        caption(c, U"VALUE", glass.left + 3, value_text.top + 7);
        note(c, U"click a knob to see it here", (glass.left + glass.right) / 2.0, glass.bottom + 9,
             Align::Centre);

        const LayoutPoint period = band.at(LayoutGroup::ParamLfo, lfo_period_knob_centre);
        const LayoutPoint depth = band.at(LayoutGroup::ParamLfo, lfo_depth_knob_centre);
        knob_scale(c, period, KnobFamily::Small, false);
        knob_scale(c, depth, KnobFamily::Small, false);
        name_below(c, U"RATE", period, KnobFamily::Small);
        name_below(c, U"DEPTH", depth, KnobFamily::Small);
        // Centred between the two knobs' pixel centres: ((x1 + 0.5) + (x2 + 0.5)) / 2 = (x1 + x2 +
        // 1) / 2.
        legend(c, U"LFO", (period.x + depth.x + 1) / 2.0, 12);

        const LayoutBox per_text = band.box(lfo_period_box.group, text_area(lfo_period_box));
        const LayoutBox dep_text = band.box(lfo_depth_box.group, text_area(lfo_depth_box));
        // The glass reaches 30 pixels left of the period text to fit the PERIOD and DEPTH
        // captions.
        const LayoutBox lfo_glass{per_text.left - 30, per_text.top - 3, per_text.right + 3,
                                  dep_text.bottom + 3};
        display_window(c, lfo_glass);
        caption(c, U"PERIOD", lfo_glass.left + 3, per_text.top + 7);
        caption(c, U"DEPTH", lfo_glass.left + 3, dep_text.top + 7);

        // The waveform switch has no box in the tables, so one is built from its position and
        // size.
        const LayoutBox wave =
            band.box(LayoutGroup::ParamLfo,
                     {lfo_waveform_switch_position.x, lfo_waveform_switch_position.y,
                      lfo_waveform_switch_position.x + lfo_waveform_switch_size.width,
                      lfo_waveform_switch_position.y + lfo_waveform_switch_size.height});
        name(c, U"WAVEFORM", (wave.left + wave.right) / 2.0, wave.bottom + 10);
    }

    // Feedback separation between the lines.
    {
        const LayoutPoint knob =
            band.at(feedback_separation_knob.group, feedback_separation_knob.centre);
        knob_scale(c, knob, feedback_separation_knob.family, false);
        name_below(c, U"FDBK SEP", knob, feedback_separation_knob.family);
    }
    return canvas;
}

std::unique_ptr<Canvas> BandPictures::single_line_band() const {
    auto canvas = band_canvas(single_line_band_picture);
    Canvas& c = *canvas;
    panel(c);
    // This band reads no layout positions; everything is placed from the canvas's horizontal
    // middle.
    const double mid = c.width() / 2.0;
    TextStyle title = faces_.legend();
    title.size = 9.0;
    title.tracking = 2.0;
    draw_text(c, title, U"SINGLE DELAY LINE", mid, 58, Align::Centre);
    cairo_rectangle(c.cr(), mid - 8, 64, 16, 2);
    // Its accent bar is drawn at 60% opacity.
    set_colour(c.cr(), look::accent, 0.6);
    cairo_fill(c.cr());
    note(c, U"switch LINE 2 on to add the second line", mid, 80, Align::Centre);
    return canvas;
}

} // namespace skin
