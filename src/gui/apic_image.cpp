/*
 * Reads an APIC image in three steps: read_apic_header decodes the 36-byte header,
 * has_usable_header checks it against the image size, and locate_apic_data places the pixels and
 * palette once the factory has accepted the kind. Range tests use 64-bit unsigned arithmetic, so
 * no offset, length or product can wrap.
 */
#include "gui/apic_image.h"

namespace diviva {

namespace {

std::uint32_t read_le32(const std::uint8_t* p) {
    // Builds the word byte by byte, so the result does not depend on the host's byte order.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// Whether [offset, offset + length) lies inside an image of `total` bytes, without overflow.
bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t total) {
    // Compares length with the room left after offset instead of adding the two: offset 10 with
    // length 30 in 36 bytes fails, since 30 > 26.
    return offset <= total && length <= total - offset;
}

} // namespace

std::optional<ApicHeader> read_apic_header(std::span<const std::uint8_t> bytes) {
    if (bytes.data() == nullptr || bytes.size() < ApicHeader::Bytes) return std::nullopt;
    const std::uint8_t* p = bytes.data();
    ApicHeader h;
    // Every word except the two offsets is read as signed, so a stored value of 2^31 or more comes
    // out negative.
    h.valid = static_cast<std::int32_t>(read_le32(p));
    h.header_size = static_cast<std::int32_t>(read_le32(p + 4));
    h.kind = static_cast<std::int32_t>(read_le32(p + 8));
    h.bits_per_pixel = static_cast<std::int32_t>(read_le32(p + 12));
    h.width = static_cast<std::int32_t>(read_le32(p + 16));
    h.height = static_cast<std::int32_t>(read_le32(p + 20));
    h.palette_count = static_cast<std::int32_t>(read_le32(p + 24));
    h.pixel_offset = read_le32(p + 28);
    h.palette_offset = read_le32(p + 32);
    return h;
}

bool has_usable_header(const ApicHeader& header, std::size_t image_bytes) {
    // header_size is tested as a signed value first, so a negative size fails before the cast to
    // unsigned.
    return header.valid != 0 &&
           header.header_size >= static_cast<std::int32_t>(ApicHeader::Bytes) &&
           static_cast<std::uint64_t>(header.header_size) <= image_bytes;
}

std::optional<ApicData> locate_apic_data(std::span<const std::uint8_t> bytes,
                                         const ApicHeader& header, int bytes_per_pixel,
                                         bool with_palette, std::int32_t index_rows) {
    if (header.width < 0 || header.height < 0 || bytes_per_pixel < 1) return std::nullopt;
    const std::uint64_t total = bytes.size();
    // Below 2^62, and the size check comes before the multiplication by at most 4.
    const std::uint64_t count = std::uint64_t(header.width) * std::uint64_t(header.height);
    // Dividing total instead of multiplying count keeps this test from overflowing. Passing it
    // means count times bytes_per_pixel is at most total.
    if (count > total / static_cast<std::uint64_t>(bytes_per_pixel)) return std::nullopt;
    if (!fits(header.pixel_offset, count * static_cast<std::uint64_t>(bytes_per_pixel), total))
        return std::nullopt;

    ApicData data;
    data.size = {header.width, header.height};
    data.pixels = bytes.data() + header.pixel_offset;
    // Without a palette, palette stays null and palette_count stays 0.
    if (!with_palette) return data;

    // 256 entries cover every value an index byte can hold.
    if (header.palette_count < 0 || header.palette_count > 256) return std::nullopt;
    if (!fits(header.palette_offset, std::uint64_t(header.palette_count) * 4, total))
        return std::nullopt;
    data.palette = bytes.data() + header.palette_offset;
    data.palette_count = header.palette_count;
    // Only the first min(index_rows, height) rows are checked, and none when that number is
    // negative. The first byte of each pixel is its index, so with 16 entries an index of 16
    // refuses the image.
    const std::int32_t rows = index_rows < header.height ? index_rows : header.height;
    const std::uint64_t checked = std::uint64_t(header.width) * std::uint64_t(rows < 0 ? 0 : rows);
    for (std::uint64_t i = 0; i < checked; ++i)
        if (data.pixels[i * static_cast<std::uint64_t>(bytes_per_pixel)] >= header.palette_count)
            return std::nullopt;
    return data;
}

} // namespace diviva
