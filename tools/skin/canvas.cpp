/*
 * Wraps a cairo ARGB32 image surface and the context drawing on it. Pixels are converted between
 * cairo's premultiplied native words and the straight-alpha RgbaImage when they come in and go
 * out. Code that writes pixels directly flushes the surface before touching its data and marks it
 * dirty afterwards, so cairo's own drawing and the byte edits stay in step. The destructor
 * releases both cairo objects.
 */
#include "canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace skin {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Both objects are destroyed here because a constructor that throws never runs the destructor.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        throw std::runtime_error("skin::Canvas : cannot create a cairo surface.");
    }
}

// Delegating first creates the surface. Each straight channel is then multiplied by alpha with
// rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
Canvas::Canvas(const RgbaImage& image) : Canvas(image.width, image.height) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int row_bytes = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are `row_bytes` apart, and that stride can exceed width * 4, so each row is located
        // from the stride.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * row_bytes);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = image.at(x, y);
            const std::uint32_t a = p >> 24;
            std::uint32_t premultiplied = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                premultiplied |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
            row[x] = premultiplied;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::blend_mask(int x, int y, int w, int h, const std::uint8_t* coverage, int stride,
                        Rgb colour, double opacity) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int row_bytes = cairo_image_surface_get_stride(surface_);
    // Index c matches the byte at shift 8 * c of the 32-bit pixel, and cairo's ARGB32 keeps blue
    // in the lowest byte.
    const double src[3] = {colour.b, colour.g, colour.r}; // memory order of a native pixel
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= width_) continue;
            // Coverage 128 at opacity 0.5 gives a of about 0.25. Zero coverage leaves the pixel
            // untouched.
            const double a = coverage[row * stride + col] / 255.0 * opacity;
            if (a <= 0) continue;
            auto* p = reinterpret_cast<std::uint32_t*>(data + ty * row_bytes) + tx;
            // Premultiplied "over".
            double channels[4];
            for (int c = 0; c < 4; ++c)
                channels[c] = ((*p >> (8 * c)) & 0xFF) / 255.0;
            // The destination is already premultiplied, so "over" is src * a + dst * (1 - a) for
            // colour and a + dst * (1 - a) for alpha. Results are clamped and rounded back to
            // bytes.
            for (int c = 0; c < 3; ++c)
                channels[c] = src[c] * a + channels[c] * (1 - a);
            channels[3] = a + channels[3] * (1 - a);
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |=
                    static_cast<std::uint32_t>(std::lround(std::clamp(channels[c], 0.0, 1.0) * 255))
                    << (8 * c);
            *p = out;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void Canvas::paint(const Canvas& other, double x, double y, double opacity) {
    // Save and restore keep the other canvas as source from leaking into later drawing on this
    // context.
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface_, x, y);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
}

RgbaImage Canvas::image() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int row_bytes = cairo_image_surface_get_stride(surface_);
    RgbaImage out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * row_bytes);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t straight = a << 24;
            // Fully transparent pixels stay 0. Others are divided by alpha with rounding and
            // capped at 255: premultiplied 100 at alpha 128 gives (25500 + 64) / 128 = 199.
            if (a > 0) {
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t c = (p >> shift) & 0xFF;
                    straight |= std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
                }
            }
            out.pixels[static_cast<std::size_t>(y) * width_ + x] = straight;
        }
    }
    return out;
}

void Canvas::write_png(const std::string& path) const {
    cairo_surface_flush(surface_);
    // Pending drawing is flushed first, so the file holds everything drawn so far; a failed write
    // throws with the path.
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("skin::Canvas::write_png() : cannot write " + path + ".");
}

} // namespace skin
