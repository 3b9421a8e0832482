// moxidel-skin: draws the editor's skin, every picture and font of the skin table, into
// "APIC" files OUTDIR/<name>.apic, and lists their names in OUTDIR/skin.txt in table order.
// With a second folder it also writes PNG previews there: each picture as it will be shown
// and the whole editor put together.
#include "editor_mockup.h"
#include "skin_generator.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Truncates any existing file. The stream state is checked once after writing, and a failure to
// open or write throws std::runtime_error, which main reports with exit status 1.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Shown `zoom` times larger, pixel for pixel, to judge small details.
void write_zoomed(const skin::Canvas& canvas, const std::filesystem::path& path, int zoom) {
    // Nearest-neighbour scaling: big pixel (x, y) takes source pixel (x / zoom, y / zoom), so each
    // source pixel becomes a zoom by zoom block.
    const skin::RgbaImage image = canvas.image();
    skin::RgbaImage big(image.width * zoom, image.height * zoom);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[static_cast<std::size_t>(y) * big.width + x] = image.at(x / zoom, y / zoom);
    skin::Canvas(big).write_png(path.string());
}

void write_previews(const skin::SkinGenerator& generator, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const SkinPicture& entry : skin_pictures) {
        // Previews go through expand(indexed(...)), so they show the quantized palette and alpha
        // that the .apic files hold.
        const skin::Canvas shown(skin::expand(generator.indexed(entry)));
        shown.write_png((dir / (std::string(entry.name) + ".png")).string());
    }
    for (const SkinFont& entry : skin_fonts) {
        const skin::BitmapFont font = generator.font(entry);
        skin::RgbaImage image(font.image.width, font.image.height);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = 0xFF000000u | font.image.coverage[i] * 0x010101u;
        skin::Canvas(image).write_png((dir / (std::string(entry.name) + ".png")).string());
    }
    // Every control picture side by side on the panel's colour, four times larger.
    {
        skin::Canvas sheet(560, 190);
        cairo_set_source_rgb(sheet.cr(), 0.12, 0.13, 0.15);
        cairo_paint(sheet.cr());
        // row holds the height of the tallest picture in the current row. A picture that would
        // cross the 4-pixel right margin starts a new row 4 pixels below it.
        int x = 4, y = 4, row = 0;
        for (const SkinPicture& entry : skin_pictures) {
            // Backgrounds are left off the sheet.
            if (skin::SkinGenerator::is_background(entry)) continue;
            if (x + entry.width > sheet.width() - 4) {
                x = 4;
                y += row + 4;
                row = 0;
            }
            sheet.paint(skin::Canvas(skin::expand(generator.indexed(entry))), x, y);
            x += entry.width + 4;
            row = std::max(row, entry.height);
        }
        write_zoomed(sheet, dir / "controls_zoom4.png", 4);
    }
    // The two-line editor is also written at twice its size; the single-line one only at normal
    // size.
    const skin::EditorMockup mockup(generator);
    const auto editor = mockup.compose(true);
    editor->write_png((dir / "editor.png").string());
    write_zoomed(*editor, dir / "editor_zoom2.png", 2);
    mockup.compose(false)->write_png((dir / "editor_single_line.png").string());
}

} // namespace

int main(int argc, char** argv) {
    // Exit status is 2 for wrong usage, 1 for any std::exception, and 0 on success.
    if (argc != 2 && argc != 3) {
        std::fputs("usage: moxidel-skin OUTDIR [PREVIEWDIR]\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        const skin::SkinGenerator generator;
        std::string list;
        // skin.txt lists pictures first and then fonts, each in table order with one name per
        // line.
        for (const SkinPicture& entry : skin_pictures) {
            write_file(out / (std::string(entry.name) + ".apic"), generator.picture_bytes(entry));
            list += std::string(entry.name) + "\n";
        }
        for (const SkinFont& entry : skin_fonts) {
            write_file(out / (std::string(entry.name) + ".apic"), generator.font_bytes(entry));
            list += std::string(entry.name) + "\n";
        }
        write_file(out / "skin.txt", std::vector<std::uint8_t>(list.begin(), list.end()));
        // Previews are written only after every .apic file and skin.txt.
        if (argc == 3) write_previews(generator, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moxidel-skin: %s\n", e.what());
        return 1;
    }
    return 0;
}
