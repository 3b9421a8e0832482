/*
 * Small cairo helpers that set a colour or gradient as the current source and build rounded or
 * circular paths, plus two button faces composed from them. The path helpers only add to the path;
 * callers fill or stroke it.
 */
#include "shapes.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace skin {

void set_colour(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void set_vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    // The gradient runs along y only, so every x at a given y gets the same colour. The pattern
    // can be released right after set_source because cairo keeps its own reference.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void set_radial_gradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, double inner_alpha,
                         Rgb outer, double outer_alpha) {
    // Both circles share the centre, and the inner one has radius 0.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner_alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer_alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double quarter = std::numbers::pi / 2;
    // A new sub-path keeps the shape from joining the current point. The four corner arcs run
    // clockwise from the top-right, and cairo_arc adds the straight edges between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    // new_sub_path lets several circles share one path without joining lines.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
           Rgb edge, Rgb light) {
    rounded_rect(cr, x, y, w, h, r);
    set_colour(cr, edge);
    cairo_fill(cr);
    // The face is inset one pixel with a radius 0.5 smaller, so the edge colour shows as a
    // one-pixel outline.
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, r - 0.5);
    set_vertical_gradient(cr, y, y + h, top, bottom);
    cairo_fill(cr);
    // The lit top edge, one pixel row inside the outline.
    cairo_save(cr);
    rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, r - 0.5);
    // Clipping to the face rounds the lit row's ends at the corners; restore drops the clip
    // afterwards.
    cairo_clip(cr);
    cairo_rectangle(cr, x + 1, y + 1, w - 2, 1);
    set_colour(cr, light, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void framed_face(cairo_t* cr, double w, double h, double r, Rgb edge, Rgb top, Rgb bottom) {
    rounded_rect(cr, 0, 0, w, h, r);
    set_colour(cr, edge);
    cairo_fill(cr);
    rounded_rect(cr, 1, 1, w - 2, h - 2, r - 0.5);
    // Unlike plate, the gradient here spans only the face, from 1 to h - 1.
    set_vertical_gradient(cr, 1, h - 1, top, bottom);
    cairo_fill(cr);
}

} // namespace skin
