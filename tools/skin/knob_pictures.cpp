/*
 * Draws the knob, drag-arrow and light pictures with cairo, each on a canvas sized from its skin
 * table entry. All knob families take their radii from knob_geometry. Each knob drawing centres on
 * the entry's origin pixel plus 0.5, the point by which pictures are placed and turned. The body
 * never turns. The pointer is drawn along the x axis so it can be rotated about that same centre,
 * and the focus mark sits in the scale's gap below the knob.
 */
#include "knob_pictures.h"

#include "shapes.h"
#include "skin_entries.h"
#include "skin_look.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace skin {
namespace {

constexpr double pi = std::numbers::pi;

const SkinPicture& entry(const char* name) {
    return find_picture(name);
}

// find_picture throws when the name is missing from the table.
std::unique_ptr<Canvas> canvas_for(const char* name) {
    const SkinPicture& p = entry(name);
    return std::make_unique<Canvas>(p.width, p.height);
}

} // namespace

// Radii in pixels, in field order rim, cap, scale, pointer_from, pointer_to, pointer_width. Fade
// keeps only a rim and a scale; its dial and dot use their own sizes. An unlisted value yields all
// zeros.
KnobGeometry knob_geometry(KnobFamily family) {
    switch (family) {
    case KnobFamily::Small: return {8.3, 5.6, 10.6, 2.6, 7.7, 1.5};
    case KnobFamily::Medium: return {13.3, 9.0, 16.2, 3.6, 11.4, 1.8};
    case KnobFamily::Large: return {18.3, 12.6, 21.4, 5.0, 16.0, 2.3};
    case KnobFamily::Fade: return {12.4, 0.0, 14.6, 0.0, 0.0, 0.0};
    }
    return {};
}

std::unique_ptr<Canvas> draw_knob_body(KnobFamily family) {
    const KnobFamilyLook& names = knob_family(family);
    const SkinPicture& p = entry(names.body);
    auto canvas = std::make_unique<Canvas>(p.width, p.height);
    cairo_t* cr = canvas->cr();
    // Pixel (x, y) covers x to x + 1, so the centre of the origin pixel lies at origin + 0.5.
    const double cx = p.origin_x + 0.5, cy = p.origin_y + 0.5;
    const KnobGeometry g = knob_geometry(family);

    // The rim and the skirt, lit from above: every family has them.
    circle(cr, cx, cy, g.rim);
    set_colour(cr, look::knob_rim);
    cairo_fill(cr);
    // Filling one pixel smaller over the rim leaves a one-pixel rim ring. The skirt gradient spans
    // the rim's full height.
    circle(cr, cx, cy, g.rim - 1);
    set_vertical_gradient(cr, cy - g.rim, cy + g.rim, look::knob_skirt_top,
                          look::knob_skirt_bottom);
    cairo_fill(cr);

    // The 10.6 dial hides all of the skirt except the band from 10.6 to 11.4 inside the 12.4 rim.
    // The 5.2 hub and its faint 4.7 ring are fixed sizes, not taken from knob_geometry.
    if (family == KnobFamily::Fade) {
        // A flat dial with a sunken track for the dot that marks its value.
        circle(cr, cx, cy, 10.6);
        set_vertical_gradient(cr, cy - 10.6, cy + 10.6, hex(0x1a1c20), hex(0x2a2e34));
        cairo_fill(cr);
        circle(cr, cx, cy, 5.2);
        set_vertical_gradient(cr, cy - 5.2, cy + 5.2, look::knob_cap_top, look::knob_cap_bottom);
        cairo_fill(cr);
        circle(cr, cx, cy, 4.7);
        set_colour(cr, look::knob_skirt_top, 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        return canvas;
    }

    // Grip grooves on the larger knobs.
    if (family != KnobFamily::Small) {
        // Grooves run radially from 1.2 beyond the cap to 1.4 inside the rim and are all stroked
        // once as one path. Medium gets 28 grooves from 10.2 to 11.9; Large gets 36 from 13.8 to
        // 16.9.
        const int grooves = family == KnobFamily::Large ? 36 : 28;
        cairo_set_line_width(cr, family == KnobFamily::Large ? 0.9 : 0.8);
        for (int i = 0; i < grooves; ++i) {
            const double a = 2 * pi * i / grooves;
            cairo_move_to(cr, cx + std::cos(a) * (g.cap + 1.2), cy + std::sin(a) * (g.cap + 1.2));
            cairo_line_to(cr, cx + std::cos(a) * (g.rim - 1.4), cy + std::sin(a) * (g.rim - 1.4));
        }
        set_colour(cr, look::knob_rim, 0.45);
        cairo_stroke(cr);
    }
    // A dark ring that lifts the cap off the skirt.
    circle(cr, cx, cy, g.cap + 0.8);
    set_colour(cr, look::knob_rim, 0.85);
    cairo_fill(cr);
    // Filling the cap over the darker disc leaves a 0.8-pixel dark band around it.
    circle(cr, cx, cy, g.cap);
    set_vertical_gradient(cr, cy - g.cap, cy + g.cap, look::knob_cap_top, look::knob_cap_bottom);
    cairo_fill(cr);
    // The cap's rim catches the light along its top.
    cairo_set_line_width(cr, 0.9);
    // With y pointing down, cairo angles grow clockwise, so 1.1π to 1.9π is the upper arc.
    cairo_arc(cr, cx, cy, g.cap - 0.5, pi * 1.1, pi * 1.9);
    set_colour(cr, hex(0x7a808a), 0.55);
    cairo_stroke(cr);
    return canvas;
}

std::unique_ptr<Canvas> draw_knob_pointer(KnobFamily family) {
    const KnobFamilyLook& names = knob_family(family);
    const SkinPicture& p = entry(names.pointer);
    auto canvas = std::make_unique<Canvas>(p.width, p.height);
    cairo_t* cr = canvas->cr();
    const double cx = p.origin_x + 0.5, cy = p.origin_y + 0.5;
    if (family == KnobFamily::Fade) {
        // The dot: an amber bead, turned and moved by the knob. Its glow must end inside the
        // picture's nearer edges (the origin is off-centre).
        const double reach = std::min(p.width - cx, p.height - cy);
        // The glow fades from alpha 0.55 at the centre to 0 at reach, and the 2.2-radius bead is
        // filled over it.
        set_radial_gradient(cr, cx, cy, reach, look::accent, 0.55, look::accent, 0.0);
        circle(cr, cx, cy, reach);
        cairo_fill(cr);
        circle(cr, cx, cy, 2.2);
        set_colour(cr, look::accent_light);
        cairo_fill(cr);
        return canvas;
    }
    // Turned by the knob's angle: at angle 0 the pointer lies along the picture's x axis.
    const KnobGeometry g = knob_geometry(family);
    // Round caps reach half the width past each end. Medium runs from 3.6 to 11.4 at width 1.8, so
    // its ink spans 2.7 to 12.3.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, g.pointer_width);
    cairo_move_to(cr, cx + g.pointer_from, cy);
    cairo_line_to(cr, cx + g.pointer_to, cy);
    set_colour(cr, look::knob_pointer);
    cairo_stroke(cr);
    return canvas;
}

std::unique_ptr<Canvas> draw_knob_focus(KnobFamily family) {
    const KnobFamilyLook& names = knob_family(family);
    // Only families whose look names a focus picture can be drawn; the others throw
    // std::logic_error.
    if (names.focus == nullptr) throw std::logic_error("skin: this knob has no focus picture");
    const SkinPicture& p = entry(names.focus);
    auto canvas = std::make_unique<Canvas>(p.width, p.height);
    cairo_t* cr = canvas->cr();
    const double cx = p.origin_x + 0.5, cy = p.origin_y + 0.5;
    const KnobGeometry g = knob_geometry(family);
    // An amber arc in the gap of the scale, below the knob, where the pointer never goes.
    const double from = pi * 0.22, to = pi * 0.78;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, family == KnobFamily::Small ? 3.0 : 4.0);
    // Angles grow clockwise with y down, so 0.22π to 0.78π is an arc centred straight below the
    // knob.
    cairo_arc(cr, cx, cy, g.rim - 1.0, from, to);
    set_colour(cr, look::accent, 0.28);
    cairo_stroke(cr);
    // A narrow solid stroke over the wide faint one on the same arc gives the glow its bright
    // core.
    cairo_set_line_width(cr, family == KnobFamily::Small ? 1.4 : 1.8);
    cairo_arc(cr, cx, cy, g.rim - 1.0, from, to);
    set_colour(cr, look::accent_light);
    cairo_stroke(cr);
    return canvas;
}

std::unique_ptr<Canvas> draw_drag_arrows(int size, int origin) {
    auto canvas = std::make_unique<Canvas>(size, size);
    cairo_t* cr = canvas->cr();
    const double c = origin + 0.5;
    // Example: size 20 and origin 9 give c 9.5 and reach 8.9, so the tips sit at 0.6 and 18.4,
    // with depth 4 and half-width 3.2.
    const double reach = std::min(c, size - c) - 0.6; // from the centre to an arrow's tip
    const double depth = size * 0.2;
    const double half = size * 0.16;
    // Both triangles go in one path; dir -1 is the upper arrow, pointing up.
    for (int dir : {-1, 1}) {
        const double tip = c + dir * reach;
        const double base = tip - dir * depth;
        cairo_move_to(cr, c, tip);
        cairo_line_to(cr, c + half, base);
        cairo_line_to(cr, c - half, base);
        cairo_close_path(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, look::knob_rim);
    // stroke_preserve keeps the path for the fill, which then covers the outline's inner half,
    // leaving a knob_rim outline around an accent fill.
    cairo_stroke_preserve(cr);
    set_colour(cr, look::accent);
    cairo_fill(cr);
    return canvas;
}

std::unique_ptr<Canvas> draw_light(bool on) {
    auto canvas = canvas_for(on ? light_on_picture : light_off_picture);
    cairo_t* cr = canvas->cr();
    // The centre is fixed at 5.5 instead of coming from the entry's origin. From there the 5.5
    // glow, drawn only when on, reaches the edges of an 11-pixel square.
    const double c = 5.5;
    if (on) {
        set_radial_gradient(cr, c, c, 5.5, hex(0xff5030), 0.65, hex(0xff5030), 0.0);
        circle(cr, c, c, 5.5);
        cairo_fill(cr);
    }
    // A dark bezel of radius 3.3 leaves a 0.8 ring around the 2.5 lens. The lens gradient's centre
    // is shifted 0.6 up and left to place the highlight.
    circle(cr, c, c, 3.3);
    set_colour(cr, look::knob_rim, 0.9);
    cairo_fill(cr);
    circle(cr, c, c, 2.5);
    if (on)
        set_radial_gradient(cr, c - 0.6, c - 0.6, 2.8, hex(0xffd2b8), 1.0, hex(0xff4a2a), 1.0);
    else
        set_radial_gradient(cr, c - 0.6, c - 0.6, 2.8, hex(0x7a3a2e), 1.0, hex(0x3e1b15), 1.0);
    cairo_fill(cr);
    return canvas;
}

} // namespace skin
