/*
 * Turns an indexed picture, an indexed picture with per-pixel alpha, or a one-colour font's
 * coverage map into one byte buffer. Each public encoder first checks that its pixel counts match
 * width times height, then calls encode for the header words and palette, then appends the pixel
 * bytes. All header words go through put_word, so every number is written least significant byte
 * first.
 */
#include "apic_writer.h"

#include <stdexcept>

namespace skin {
namespace {

constexpr std::uint32_t header_bytes = 36;
constexpr std::int32_t kind_opaque = 0;
constexpr std::int32_t kind_alpha = 1;
constexpr std::int32_t kind_unicolor_font = 2;

// Writes the low byte first, e.g. 0x11223344 goes out as 44 33 22 11.
void put_word(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> encode(std::int32_t kind, std::int32_t bits, int width, int height,
                                 const std::vector<std::uint32_t>& palette) {
    // Indices are single bytes, so a palette can't be addressed past entry 255.
    if (palette.size() > 256) throw std::invalid_argument("skin: more than 256 palette entries");
    const auto count = static_cast<std::uint32_t>(palette.size());
    std::vector<std::uint8_t> out;
    put_word(out, 1); // valid
    put_word(out, header_bytes);
    put_word(out, static_cast<std::uint32_t>(kind));
    put_word(out, static_cast<std::uint32_t>(bits));
    put_word(out, static_cast<std::uint32_t>(width));
    put_word(out, static_cast<std::uint32_t>(height));
    put_word(out, count);
    // The pixel offset is the 36-byte header plus 4 bytes per entry, e.g. 4 entries put the pixels
    // at 52.
    put_word(out, header_bytes + 4 * count); // pixels follow the palette
    // The palette offset is 0 when there is no palette, as for the font.
    put_word(out, count > 0 ? header_bytes : 0);
    // Entries are laid out like the target pixels: blue, green, red, an unused byte.
    for (std::uint32_t rgb : palette)
        put_word(out, rgb & 0xFFFFFFu);
    return out;
}

void check_indices(const IndexedImage& image) {
    const std::size_t area = static_cast<std::size_t>(image.width) * image.height;
    // Width times height is taken in size_t before comparing, so a mismatched index count throws
    // before any bytes are built.
    if (image.indices.size() != area) throw std::invalid_argument("skin: index count");
    for (std::uint8_t i : image.indices)
        if (i >= image.palette.size()) throw std::invalid_argument("skin: index past the palette");
}

} // namespace

std::vector<std::uint8_t> encode_opaque_picture(const IndexedImage& image) {
    check_indices(image);
    std::vector<std::uint8_t> out =
        encode(kind_opaque, 8, image.width, image.height, image.palette);
    out.insert(out.end(), image.indices.begin(), image.indices.end());
    return out;
}

std::vector<std::uint8_t> encode_alpha_picture(const IndexedImage& image) {
    check_indices(image);
    if (image.alpha.size() != image.indices.size())
        throw std::invalid_argument("skin: alpha count");
    std::vector<std::uint8_t> out = encode(kind_alpha, 8, image.width, image.height, image.palette);
    // Index and alpha are interleaved, two bytes per pixel.
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        out.push_back(image.indices[i]);
        out.push_back(image.alpha[i]);
    }
    return out;
}

std::vector<std::uint8_t> encode_unicolor_font(const CoverageImage& font) {
    if (font.coverage.size() != static_cast<std::size_t>(font.width) * font.height)
        throw std::invalid_argument("skin: coverage count");
    // The font has bits 0 and an empty palette, so its coverage bytes start right after the header
    // at offset 36.
    std::vector<std::uint8_t> out = encode(kind_unicolor_font, 0, font.width, font.height, {});
    out.insert(out.end(), font.coverage.begin(), font.coverage.end());
    return out;
}

} // namespace skin
