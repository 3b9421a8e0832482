#pragma once

#include "colour.h"

typedef struct _cairo cairo_t;

namespace skin {

void set_colour(cairo_t* cr, Rgb colour, double alpha = 1.0);
// A vertical gradient from `top` at y0 to `bottom` at y1 as the source.
void set_vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom,
                           double alpha = 1.0);
// A radial gradient from `inner` at the centre to `outer` at radius r, with its own alphas.
void set_radial_gradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, double inner_alpha,
                         Rgb outer, double outer_alpha);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);

// A w by h face at the origin: a one-pixel rounded outline in `edge` around a vertical
// gradient from `top` to `bottom`; the face of every button-like picture.
void framed_face(cairo_t* cr, double w, double h, double r, Rgb edge, Rgb top, Rgb bottom);

// A recessed rounded plate: a dark outline, a face with a slight gradient, a lit top edge.
void plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
           Rgb edge, Rgb light);

} // namespace skin
