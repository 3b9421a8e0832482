/*
 * Draws the skin the library carries through the toolkit's own classes and saves the images as PNG
 * files. render_backgrounds stacks the editor's bands in a background split inside an off-screen
 * window. render_pictures places every skin picture in a labelled cell over a checkerboard, and
 * render_fonts prints each font's glyph table beside two sample lines. Pictures and fonts come
 * from the toolkit factories by name, and a missing one throws std::runtime_error. write_png
 * copies the pixels into a cairo surface and writes the file.
 */
#include "skin_sheet.h"

#include "editor/editor_layout.h"
#include "editor/skin_table.h"
#include "gui/background_item.h"
#include "gui/font_factory.h"
#include "gui/offscreen_window.h"
#include "gui/pic_data_factory.h"
#include "gui/picture.h"
#include "gui/sp_tree_split.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace skin_sheet {

namespace {

std::unique_ptr<diviva::PicDataInterface> load_picture(const char* name) {
    auto pic = diviva::PicDataFactory::instance().create(name);
    if (!pic) throw std::runtime_error(std::string("the library has no usable picture ") + name);
    return pic;
}

std::unique_ptr<diviva::FontInterface> load_font(const char* name) {
    auto font = diviva::FontFactory::instance().create(name);
    if (!font) throw std::runtime_error(std::string("the library has no usable font ") + name);
    return font;
}

diviva::DrawTarget target_of(diviva::PixelImage& image) {
    return {image.pixels.data(), image.size.width, image.size.width, image.size.height};
}

// A checkerboard shows what pictures leave transparent.
void fill_checker(diviva::PixelImage& image) {
    // Squares of 8 pixels: an odd x/8 + y/8 gives the darker grey, so x = 10, y = 3 gives 1 + 0,
    // which is dark.
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x)
            image.pixels[static_cast<std::size_t>(y * image.size.width + x)] =
                ((x / 8 + y / 8) % 2) != 0 ? 0x5A5A5Au : 0x6E6E6Eu;
}

void draw_label(const diviva::FontInterface& font, diviva::PixelImage& image, int x, int y,
                int width, const std::string& text, std::uint32_t colour) {
    diviva::TextLayout layout;
    layout.width = width;
    layout.height = font.get_glyph_height();
    layout.colour = colour;
    layout.text = text;
    diviva::DrawTarget t = target_of(image);
    // A label that starts outside the image is dropped; one that starts inside is clipped to what
    // remains of the target.
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    t = t.from(x, y);
    font.draw_text({0, 0, std::min(width, t.width), std::min(layout.height, t.height)}, t, layout);
}

} // namespace

diviva::PixelImage render_backgrounds(int height) {
    // The three vectors keep each picture's data, its Picture and its BackgroundItem alive while
    // root holds raw pointers to them, until the function returns.
    std::vector<std::unique_ptr<diviva::PicDataInterface>> pics;
    std::vector<std::unique_ptr<diviva::Picture>> pictures;
    std::vector<std::unique_ptr<diviva::BackgroundItem>> items;
    diviva::BackgroundSplit root;
    root.set_horizontal(false);
    // Any height above the one-line height counts as two lines; otherwise the last band uses the
    // single-line picture.
    const bool two_lines = height > rows_height_one_line;
    for (std::size_t i = 0; i < std::size(editor_bands); ++i) {
        const LayoutBand& band = editor_bands[i];
        const char* name = (static_cast<int>(i) == last_band_index && !two_lines)
                               ? single_line_band_picture
                               : band.picture;
        pics.push_back(load_picture(name));
        pictures.push_back(std::make_unique<diviva::Picture>());
        pictures.back()->set_picture(pics.back().get());
        items.push_back(std::make_unique<diviva::BackgroundItem>());
        items.back()->set_picture(pictures.back().get());
        // Each band keeps its own height from the layout table.
        root.add_child(items.back().get(), band.height);
    }
    root.set_position({0, 0});
    diviva::OffscreenWindow window({editor_size.width, height});
    window.set_background_root(&root);
    // open answers 0 on success.
    if (window.open(nullptr) != 0) throw std::runtime_error("the off-screen window did not open");
    window.redraw({0, 0, editor_size.width, height});
    diviva::PixelImage out = window.get_image();
    window.close();
    // The root is detached from the window before root and the items are destroyed.
    window.set_background_root(nullptr);
    return out;
}

diviva::PixelImage render_pictures() {
    // Every label uses the first font of the skin table.
    const auto font = load_font(skin_fonts[0].name);
    constexpr int Margin = 8, LabelHeight = 16, RowWidth = 1040;
    // Backgrounds take rows of their own; the rest flow left to right.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = Margin, y = Margin, row_height = 0;
    for (const SkinPicture& p : skin_pictures) {
        // A cell is at least 90 pixels wide plus a margin; a 40 x 20 picture takes a 98 x 44 cell.
        // A cell that would pass 1040 starts a new row, lowered by the tallest cell of the row
        // before.
        const int cell_w = std::max(p.width, 90) + Margin;
        const int cell_h = p.height + LabelHeight + Margin;
        if (x + cell_w > RowWidth) {
            x = Margin;
            y += row_height;
            row_height = 0;
        }
        places.push_back({x, y});
        x += cell_w;
        row_height = std::max(row_height, cell_h);
    }
    diviva::PixelImage image;
    // The height is the last row's top plus its tallest cell plus a bottom margin.
    image.resize({RowWidth, y + row_height + Margin});
    fill_checker(image);
    for (std::size_t i = 0; i < std::size(skin_pictures); ++i) {
        const SkinPicture& p = skin_pictures[i];
        // Pictures are loaded again here, one at a time, and freed at the end of each pass.
        const auto pic = load_picture(p.name);
        const Place at = places[i];
        // Names are clipped to 120 pixels, so a long one can run over its neighbour's cell.
        draw_label(*font, image, at.x, at.y, 120, p.name, 0xFFFFFF);
        diviva::Picture picture;
        picture.set_picture(pic.get());
        // The picture's own top-left corner at the cell, whatever its origin.
        diviva::DrawTarget t = target_of(image).from(at.x, at.y + LabelHeight);
        // Clipped to the target, so a picture near the edge draws only what fits.
        picture.draw({0, 0, std::min(p.width, t.width), std::min(p.height, t.height)}, t);
    }
    return image;
}

diviva::PixelImage render_fonts() {
    constexpr int Margin = 10, Columns = 16, Cell = 24;
    std::vector<std::unique_ptr<diviva::FontInterface>> fonts;
    int height = Margin;
    for (const SkinFont& f : skin_fonts) {
        fonts.push_back(load_font(f.name));
        // Each font takes a 20-pixel heading, 16 lines of glyph height plus 6, and a margin: a
        // 10-pixel font takes 20 + 256 + 10 = 286 rows.
        height += 20 + 16 * (fonts.back()->get_glyph_height() + 6) + Margin;
    }
    diviva::PixelImage image;
    // 16 cells of 24 pixels, 200 for the samples and two margins: 20 + 384 + 200 = 604 pixels
    // wide.
    image.resize({2 * Margin + Columns * Cell + 200, height});
    std::fill(image.pixels.begin(), image.pixels.end(), 0x202428u);
    const auto& label_font = *fonts.front();
    int y = Margin;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const diviva::FontInterface& font = *fonts[f];
        draw_label(label_font, image, Margin, y, 400,
                   std::string(skin_fonts[f].name) + ": " + std::to_string(font.get_glyph_count()) +
                       " glyphs, " + std::to_string(font.get_glyph_height()) + " pixels high",
                   0xF0C060);
        y += 20;
        const int line = font.get_glyph_height() + 6;
        for (int code = 0; code < font.get_glyph_count(); ++code) {
            // Each code is drawn as a one-character string at its column and row of 16; the height
            // above leaves room for 16 rows, that is 256 codes.
            const int col = code % Columns, row = code / Columns;
            draw_label(font, image, Margin + col * Cell, y + row * line, Cell,
                       std::string(1, static_cast<char>(code)), 0xFFFFFF);
        }
        draw_label(font, image, Margin + Columns * Cell + 10, y, 190, "D1 time  3/8  12.5 ms",
                   0xA0D8FF);
        draw_label(font, image, Margin + Columns * Cell + 10, y + line, 190, "Tap 2 level  -6 dB",
                   0xA0D8FF);
        y += 16 * line + Margin;
    }
    return image;
}

void write_png(const diviva::PixelImage& image, const std::string& path) {
    // RGB24 uses 32-bit pixels whose top byte is unused, so each pixel is copied as one masked
    // word.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.size.width, image.size.height);
    // cairo asks for a flush before its data is written directly and for mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x) {
            // Both hold 0x00RRGGBB words in native order; the fourth byte means nothing here.
            const std::uint32_t px = image.at(x, y) & 0x00FFFFFFu;
            // Rows are addressed with cairo's stride, which may be larger than 4 times the width.
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, &px, 4);
        }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // The surface is destroyed before the error is thrown, so a failed write does not leak it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

} // namespace skin_sheet
