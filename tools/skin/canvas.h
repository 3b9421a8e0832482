#pragma once

#include "colour.h"
#include "rgba_image.h"

#include <cstdint>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace skin {

// A transparent picture to draw into with cairo, and into which coverage masks (glyphs) can be
// blended directly, pixel for pixel, so small text stays on the pixel grid.
class Canvas {
public:
    Canvas(int width, int height);
    // A canvas holding a straight-alpha picture.
    explicit Canvas(const RgbaImage& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }

    // Blends `colour` through a mask of coverage bytes (rows of `stride` bytes) whose top-left
    // pixel lands on (x, y); parts outside the canvas are skipped.
    void blend_mask(int x, int y, int w, int h, const std::uint8_t* coverage, int stride,
                    Rgb colour, double opacity);

    // Another canvas drawn over this one at (x, y).
    void paint(const Canvas& other, double x, double y, double opacity = 1.0);

    RgbaImage image() const;
    void write_png(const std::string& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace skin
