/*
 * Draws the small pictures of controls with cairo, each function returning a fresh canvas sized
 * for its control. Push buttons share button_face, whose colours move toward the accent as flash
 * goes from 0 to 1. flash_ink keeps symbols readable through that change. Each switch is drawn as
 * a body with every cell unlit plus one lit cell per position, both made by filter_cell or
 * waveform_cell at the grid cells given by the layout. waveform_shape gives the LFO curves, using
 * fixed steps and hashed noise so the pictures come out the same on every run.
 */
#include "control_pictures.h"

#include "editor/editor_layout.h"
#include "shapes.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace skin {
namespace {

constexpr double pi = std::numbers::pi;

// Deterministic values for the random waveforms' pictures.
constexpr std::array<double, 8> random_steps = {0.55, -0.75, 0.15, 0.9, -0.35, -0.9, 0.45, -0.1};

// An integer hash of the index, mapped to -1 ... 1: low 16 bits 0 give -1 and 65535 give 1.
double noise(int i) {
    std::uint32_t s = static_cast<std::uint32_t>(i) * 2654435761u + 12345u;
    s ^= s >> 13;
    s *= 1274126177u;
    s ^= s >> 16;
    return (s & 0xFFFF) / 32767.5 - 1.0;
}

double filtered_noise(double phase, int passes) {
    // White values low-passed once (brown) or twice (red), like the oscillators do.
    constexpr int steps = 64;
    // Phase picks one of 64 steps. Each call reruns the filter from index 0 through n + 24, so the
    // same phase always yields the same value and the first 24 values warm the filter up.
    const int n = static_cast<int>(phase * (steps - 1));
    double one = 0, two = 0;
    const double a = passes == 1 ? 0.35 : 0.5;
    for (int i = 0; i <= n + 24; ++i) {
        one += (noise(i) - one) * a;
        two += (one - two) * a;
    }
    // The filtered values are scaled up, by 1.7 after one pass and 2.6 after two, then clamped
    // back to -1 ... 1.
    return std::clamp((passes == 1 ? one : two) * (passes == 1 ? 1.7 : 2.6), -1.0, 1.0);
}

// Ink on a face that flashes from dark to amber: light while the face is dark, dark once it
// has turned amber, so a symbol stays legible through the whole flash.
Rgb flash_ink(double flash) {
    // At flash 0.25 the ink is halfway from face_ink to white; above 0.5 it switches to lit_ink.
    return flash <= 0.5 ? mix(look::face_ink, hex(0xffffff), flash * 2) : look::lit_ink;
}

} // namespace

// Waveform 0 is a sine. 1 is a triangle from 1 down to -1 at phase 0.5 and back. 2 is a square. 3
// and 5 are rising and falling ramps, and 4 and 6 are rising and falling half cosines. 7 is
// stepped random, 8 and 9 are filtered noise, and any other value gives 0.
double waveform_shape(int waveform, double p) {
    switch (waveform) {
    case 0: return std::sin(2 * pi * p);
    case 1: return std::abs(p * 4 - 2) - 1;
    case 2: return p < 0.5 ? 1 : -1;
    case 3: return 2 * p - 1;
    case 4: return -std::cos(pi * p);
    case 5: return 1 - 2 * p;
    case 6: return std::cos(pi * p);
    case 7:
        // p * 8 picks one of the eight steps; the min keeps phase 1 on the last step.
        return random_steps[std::min<std::size_t>(
            random_steps.size() - 1, static_cast<std::size_t>(p * random_steps.size()))];
    case 8: return filtered_noise(p, 1);
    case 9: return filtered_noise(p, 2);
    }
    return 0;
}

void ControlPictures::button_face(Canvas& canvas, double radius, double flash) const {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Flash 0 gives the plain face, flash 1 the full accent colours, and values between blend
    // linearly.
    framed_face(cr, w, h, radius, look::face_edge, mix(look::face_top, look::accent_light, flash),
                mix(look::face_bottom, look::accent_deep, flash));
    // A one-pixel highlight just under the top edge, fading from opacity 0.9 at flash 0 to 0.2 at
    // flash 1.
    cairo_rectangle(cr, 2, 1, w - 4, 1);
    set_colour(cr, hex(0x6a7079), 0.7 * (1 - flash) + 0.2);
    cairo_fill(cr);
}

std::unique_ptr<Canvas> ControlPictures::memory_button(int number, double flash) const {
    auto canvas = std::make_unique<Canvas>(13, 13);
    button_face(*canvas, 2.5, flash);
    TextStyle digit{&faces_.bold, 8.0, 0, flash_ink(flash)};
    // The number becomes a single character counted from '0', so only 0 ... 9 give a digit.
    const std::u32string text(1, static_cast<char32_t>(U'0' + number));
    // Centred on x 6.5, the middle of the 13-pixel canvas, with its baseline on row 10.
    draw_text(*canvas, digit, text, 6.5, 10, Align::Centre);
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::bank_button(bool save, double flash) const {
    auto canvas = std::make_unique<Canvas>(25, 28);
    button_face(*canvas, 3.5, flash);
    cairo_t* cr = canvas->cr();
    // Both symbols are outlines, stroked together in one call after the branch with this width and
    // round joins.
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (save) {
        // A disk: its shutter at the top, its label below.
        cairo_move_to(cr, 6.5, 7.5);
        cairo_line_to(cr, 16.0, 7.5);
        cairo_line_to(cr, 18.5, 10.0);
        cairo_line_to(cr, 18.5, 20.5);
        cairo_line_to(cr, 6.5, 20.5);
        cairo_close_path(cr);
        cairo_rectangle(cr, 9.5, 7.5, 5.5, 3.5);
        cairo_rectangle(cr, 9.0, 14.5, 7.0, 6.0);
    } else {
        // An open folder.
        cairo_move_to(cr, 5.5, 19.5);
        cairo_line_to(cr, 5.5, 8.5);
        cairo_line_to(cr, 10.0, 8.5);
        cairo_line_to(cr, 11.5, 10.5);
        cairo_line_to(cr, 17.5, 10.5);
        cairo_line_to(cr, 17.5, 13.0);
        cairo_move_to(cr, 5.5, 19.5);
        cairo_line_to(cr, 8.5, 13.0);
        cairo_line_to(cr, 20.0, 13.0);
        cairo_line_to(cr, 17.0, 19.5);
        cairo_close_path(cr);
    }
    set_colour(cr, flash_ink(flash));
    cairo_stroke(cr);
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::panel_button(double flash) const {
    auto canvas = std::make_unique<Canvas>(35, 14);
    cairo_t* cr = canvas->cr();
    // The glow behind the rim is drawn only while flashing, growing to opacity 0.45 at flash 1.
    if (flash > 0) {
        rounded_rect(cr, 1, 1, 33, 12, 3);
        set_colour(cr, look::accent, 0.45 * flash);
        cairo_fill(cr);
    }
    // Half-pixel coordinates put the one-pixel stroke on whole pixels.
    rounded_rect(cr, 0.5, 0.5, 34, 13, 3.5);
    set_colour(cr, mix(hex(0x5d646e), look::accent_light, flash), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::lamp_toggle(double phase) const {
    auto canvas = std::make_unique<Canvas>(17, 17);
    // The face itself never flashes; only the lamp follows the phase.
    button_face(*canvas, 3, 0);
    cairo_t* cr = canvas->cr();
    const double c = 8.5;
    // The drawing is layered in order. A dark socket of radius 4.6 comes first. Then, while lit, a
    // halo of radius 7.5 fades from opacity 0.6 * phase to nothing. Last, the lamp of radius 3.6
    // gets a highlight shifted up and left.
    circle(cr, c, c, 4.6);
    set_colour(cr, look::face_edge);
    cairo_fill(cr);
    if (phase > 0) {
        set_radial_gradient(cr, c, c, 7.5, look::accent, 0.6 * phase, look::accent, 0.0);
        circle(cr, c, c, 7.5);
        cairo_fill(cr);
    }
    circle(cr, c, c, 3.6);
    set_radial_gradient(cr, c - 0.8, c - 0.8, 4.2, mix(hex(0x6b4d20), hex(0xfff0c8), phase), 1.0,
                        mix(look::accent_off, look::accent, phase), 1.0);
    cairo_fill(cr);
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::mode_slider(double phase) const {
    auto canvas = std::make_unique<Canvas>(28, 28);
    cairo_t* cr = canvas->cr();
    framed_face(cr, 28, 28, 4, look::face_edge, hex(0x1c1e22), hex(0x25282d));
    // The slot the thumb runs in.
    rounded_rect(cr, 12, 3, 4, 22, 2);
    set_colour(cr, hex(0x050506));
    cairo_fill(cr);
    const double top = 3 + phase * 13; // 3 (recall) ... 16 (store)
    // The thumb is 9 high, so at phase 1 its bottom reaches 25, the end of the slot (3 + 22).
    rounded_rect(cr, 4, top, 20, 9, 2.5);
    set_colour(cr, look::face_edge);
    cairo_fill(cr);
    rounded_rect(cr, 5, top + 1, 18, 7, 2);
    set_vertical_gradient(cr, top, top + 9, mix(hex(0xb7bdc6), hex(0xff8a70), phase),
                          mix(hex(0x737a84), look::store, phase));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    // Three grip lines across the thumb, moving with it.
    for (double x : {11.5, 14.0, 16.5}) {
        cairo_move_to(cr, x, top + 2.5);
        cairo_line_to(cr, x, top + 6.5);
    }
    set_colour(cr, hex(0x1a1c20), 0.55);
    cairo_stroke(cr);
    return canvas;
}

void ControlPictures::filter_cell(Canvas& canvas, double x, double y, int type, bool lit) const {
    // `type` picks its label from these four names.
    static const char32_t* names[] = {U"LP", U"HP", U"RES", U"BP"};
    cairo_t* cr = canvas.cr();
    // The size comes from the layout's grid, so the body's cells and the lit position pictures
    // match.
    const double w = filter_type_grid.cell.width, h = filter_type_grid.cell.height;
    rounded_rect(cr, x, y, w, h, 2.5);
    set_colour(cr, look::face_edge);
    cairo_fill(cr);
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, 2);
    if (lit)
        set_vertical_gradient(cr, y, y + h, look::accent_light, look::accent_deep);
    else
        set_vertical_gradient(cr, y, y + h, hex(0x33373e), hex(0x272a2f));
    cairo_fill(cr);
    TextStyle style{&faces_.bold, 7.0, 0.0, lit ? look::lit_ink : hex(0x979ea8)};
    // The baseline is 10 rows below the cell's top, truncated to a whole row so the text stays on
    // the pixel grid.
    draw_text(canvas, style, names[type], x + w / 2, static_cast<int>(y) + 10, Align::Centre);
}

std::unique_ptr<Canvas> ControlPictures::filter_type_body() const {
    auto canvas =
        std::make_unique<Canvas>(filter_type_switch_box.width(), filter_type_switch_box.height());
    // The body holds every cell unlit at its grid place; filter_type_position draws one lit cell
    // at 0, 0 on a canvas the size of a cell.
    for (int i = 0; i < filter_type_grid.count; ++i) {
        const LayoutBox cell = grid_cell(filter_type_grid, i);
        filter_cell(*canvas, cell.left, cell.top, i, false);
    }
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::filter_type_position(int type) const {
    auto canvas =
        std::make_unique<Canvas>(filter_type_grid.cell.width, filter_type_grid.cell.height);
    filter_cell(*canvas, 0, 0, type, true);
    return canvas;
}

void ControlPictures::waveform_cell(Canvas& canvas, double x, double y, int waveform,
                                    bool lit) const {
    cairo_t* cr = canvas.cr();
    const double w = lfo_waveform_grid.cell.width, h = lfo_waveform_grid.cell.height;
    rounded_rect(cr, x, y, w, h, 2);
    set_colour(cr, look::face_edge);
    cairo_fill(cr);
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, 1.5);
    if (lit)
        set_vertical_gradient(cr, y, y + h, look::accent_light, look::accent_deep);
    else
        set_vertical_gradient(cr, y, y + h, hex(0x33373e), hex(0x272a2f));
    cairo_fill(cr);

    // The curve is inset 2.5 pixels on each side and swings 3.2 pixels about the middle; y is
    // subtracted so higher values are drawn higher.
    const double left = x + 2.5, right = x + w - 2.5, mid = y + h / 2, amp = 3.2;
    const bool stepped = waveform == 2 || waveform == 7;
    // Stepped shapes take 400 samples so their jumps land close to where the value changes; smooth
    // ones need only 40.
    const int samples = stepped ? 400 : 40;
    double last = waveform_shape(waveform, 0);
    cairo_move_to(cr, left, mid - amp * last);
    for (int i = 1; i <= samples; ++i) {
        const double p = static_cast<double>(i) / samples;
        // Phase is held just under 1 so the last sample stays inside the period.
        const double v = waveform_shape(waveform, std::min(p, 0.9999));
        const double px = left + (right - left) * p;
        // For a step, the line runs level at the old value to this x and then straight up or down
        // to the new one.
        if (stepped && v != last) cairo_line_to(cr, px, mid - amp * last); // a vertical edge
        cairo_line_to(cr, px, mid - amp * v);
        last = v;
    }
    // Ramps and half cosines start again where they began: show the jump back.
    if (waveform >= 3 && waveform <= 6)
        cairo_line_to(cr, right, mid - amp * waveform_shape(waveform, 0));
    // Stroking comes after the whole path, including the jump back for waveforms 3 ... 6.
    cairo_set_line_width(cr, 1.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, lit ? look::lit_ink : hex(0xa3aab4));
    cairo_stroke(cr);
}

std::unique_ptr<Canvas> ControlPictures::waveform_body() const {
    auto canvas =
        std::make_unique<Canvas>(lfo_waveform_switch_size.width, lfo_waveform_switch_size.height);
    for (int i = 0; i < lfo_waveform_grid.count; ++i) {
        const LayoutBox cell = grid_cell(lfo_waveform_grid, i);
        // Cells are mapped to waveform numbers through lfo_waveform_of, so the grid's order need
        // not follow the numbering.
        waveform_cell(*canvas, cell.left, cell.top, lfo_waveform_of[i], false);
    }
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::waveform_position(int picture) const {
    auto canvas =
        std::make_unique<Canvas>(lfo_waveform_grid.cell.width, lfo_waveform_grid.cell.height);
    // `picture` is a cell index, turned into a waveform the same way as in the body.
    waveform_cell(*canvas, 0, 0, lfo_waveform_of[picture], true);
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::spin_arrow(bool up, bool pressed) const {
    auto canvas = std::make_unique<Canvas>(9, 9);
    cairo_t* cr = canvas->cr();
    framed_face(cr, 9, 9, 2, look::face_edge, pressed ? hex(0x4a4f57) : hex(0x30343a),
                pressed ? hex(0x33373d) : hex(0x222428));
    // The up arrow's tip is at y 2.4 with its base at 6.0; the down arrow mirrors it within the
    // 9-pixel face.
    const double tip = up ? 2.4 : 6.6, base = up ? 6.0 : 3.0;
    cairo_move_to(cr, 4.5, tip);
    cairo_line_to(cr, 7.0, base);
    cairo_line_to(cr, 2.0, base);
    cairo_close_path(cr);
    set_colour(cr, pressed ? look::accent_light : look::face_ink);
    cairo_fill(cr);
    return canvas;
}

std::unique_ptr<Canvas> ControlPictures::spin_handle(bool pressed) const {
    auto canvas = std::make_unique<Canvas>(27, 27);
    cairo_t* cr = canvas->cr();
    framed_face(cr, 27, 27, 5, look::face_edge, hex(0x2d3136), hex(0x1e2024));
    // A thumb wheel between the arrows: ridges lit from above, brighter as it turns.
    rounded_rect(cr, 5, 7.5, 17, 12, 2.5);
    set_colour(cr, hex(0x0d0e10));
    cairo_fill(cr);
    // Five ridges 2.2 apart from y 9. Shade is 1 for the middle ridge and 1/3 for the outer two
    // (|i - 2| = 2).
    for (int i = 0; i < 5; ++i) {
        const double y = 9 + i * 2.2;
        const double shade = 1 - std::abs(i - 2) / 3.0; // a cylinder: lit in the middle
        cairo_rectangle(cr, 6, y, 15, 1.2);
        // When pressed, the lit side of each ridge turns toward the accent instead of grey.
        set_colour(cr, mix(hex(0x3a3f46), pressed ? look::accent : hex(0x8d949e), shade));
        cairo_fill(cr);
    }
    return canvas;
}

} // namespace skin
