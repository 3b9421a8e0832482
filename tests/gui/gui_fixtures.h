#pragma once

#include "gui/draw_target.h"
#include "gui/pic_data_factory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gui_test {

// A hand-made "APIC" image: 36-byte header, then the palette, then the pixels. The fields
// left empty take the values a well-formed image has.
struct ApicImage {
    std::int32_t valid = 1;
    std::int32_t header_size = 36;
    std::int32_t kind = 1;
    std::int32_t bits_per_pixel = 8;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, or with a fourth byte on top
    std::vector<std::uint8_t> pixels;   // in the file's layout
    std::optional<std::int32_t> palette_count;
    std::optional<std::uint32_t> pixel_offset;
    std::optional<std::uint32_t> palette_offset;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        const auto put = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        const auto palette_at = static_cast<std::uint32_t>(palette.empty() ? 0 : 36);
        const auto pixels_at = static_cast<std::uint32_t>(36 + 4 * palette.size());
        for (const std::int32_t v : {valid, header_size, kind, bits_per_pixel, width, height,
                                     palette_count.value_or(std::int32_t(palette.size()))})
            put(static_cast<std::uint32_t>(v));
        put(pixel_offset.value_or(pixels_at));
        put(palette_offset.value_or(palette_at));
        for (const std::uint32_t c : palette)
            put(c);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// One pixel of a hand-made picture: 0x00RRGGBB (a fourth byte on top is kept where the
// layout has room for it) and alpha.
struct Px {
    std::uint32_t colour;
    std::uint8_t alpha = 255;
};

// A width by height picture of the given kind and depth; at 8 bits each pixel gets a palette
// entry of its own.
inline ApicImage picture_image(std::int32_t kind, std::int32_t bits, std::int32_t width,
                               std::int32_t height, const std::vector<Px>& px) {
    ApicImage img;
    img.kind = kind;
    img.bits_per_pixel = bits;
    img.width = width;
    img.height = height;
    for (std::size_t i = 0; i < px.size(); ++i) {
        if (bits == 8) {
            img.palette.push_back(px[i].colour);
            img.pixels.push_back(static_cast<std::uint8_t>(i));
            if (kind == 1) img.pixels.push_back(px[i].alpha);
        } else {
            std::uint32_t word = px[i].colour;
            if (kind == 1) word = (word & 0xffffffu) | std::uint32_t{px[i].alpha} << 24;
            for (int b = 0; b < 4; ++b)
                img.pixels.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
        }
    }
    return img;
}

// A picture object with the bytes it reads.
struct LoadedPicture {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<diviva::PicDataInterface> pic;
};

inline LoadedPicture load_picture(const ApicImage& img) {
    LoadedPicture p{img.bytes(), nullptr};
    p.pic = diviva::PicDataFactory::instance().create(std::span<const std::uint8_t>(p.bytes));
    return p;
}

inline std::uint8_t blue(std::uint32_t p) {
    return static_cast<std::uint8_t>(p);
}
inline std::uint8_t green(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> 8);
}
inline std::uint8_t red(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> 16);
}
inline std::uint8_t fourth(std::uint32_t p) {
    return static_cast<std::uint8_t>(p >> 24);
}

// A target inside a border of sentinel pixels, the border also filling each row past the
// target's width: any write outside the target shows there.
class GuardedTarget {
public:
    static constexpr std::uint32_t Sentinel = 0x5AC3E10Fu;
    static constexpr int Guard = 4;

    GuardedTarget(int width, int height, std::uint32_t fill = 0)
        : width_(width), height_(height),
          buffer_(static_cast<std::size_t>((width + 3 * Guard) * (height + 2 * Guard)), Sentinel) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                at(x, y) = fill;
    }

    diviva::DrawTarget target() { return {&at(0, 0), row_width(), width_, height_}; }

    std::uint32_t& at(int x, int y) {
        return buffer_[static_cast<std::size_t>((y + Guard) * row_width() + x + Guard)];
    }
    std::uint32_t at(int x, int y) const {
        return buffer_[static_cast<std::size_t>((y + Guard) * row_width() + x + Guard)];
    }

    bool guard_intact() const {
        for (int y = -Guard; y < height_ + Guard; ++y)
            for (int x = -Guard; x < width_ + 2 * Guard; ++x) {
                const bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
                if (!inside && at(x, y) != Sentinel) return false;
            }
        return true;
    }

    // The interior, row after row.
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                out.push_back(at(x, y));
        return out;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    // Wider than the target by more than the two side borders: rows are not packed.
    int row_width() const { return width_ + 3 * Guard; }

    int width_;
    int height_;
    std::vector<std::uint32_t> buffer_;
};

} // namespace gui_test
