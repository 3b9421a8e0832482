// "APIC" pictures and fonts through their factories, drawn every way the editor draws into a
// small target: nothing is read outside the image, nothing written outside the target.
#include "fuzz_input.h"
#include "gui/draw_target.h"
#include "gui/font_factory.h"
#include "gui/pic_data_factory.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace diviva;

constexpr std::int32_t Width = 32, Height = 24, Pad = 8;
constexpr std::uint32_t Canary = 0xA5C3E1F7u;

// A position: mostly near the target, sometimes far away or not a number at all.
float position(fuzzing::FuzzInput& in) {
    const std::uint8_t how = in.byte();
    switch (how % 16) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -3.0e9f;
    case 3: return 2.5e9f;
    default: return static_cast<std::int16_t>(in.word()) / 16.0f;
    }
}

std::int32_t coordinate(fuzzing::FuzzInput& in) {
    const std::uint8_t how = in.byte();
    if (how == 0) return std::numeric_limits<std::int32_t>::min();
    if (how == 1) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int8_t>(how) / 2;
}

Box box(fuzzing::FuzzInput& in) {
    Box b;
    b.left = coordinate(in);
    b.top = coordinate(in);
    b.right = coordinate(in);
    b.bottom = coordinate(in);
    return b;
}

// The target, with a margin on the right of every row that no drawing may touch.
struct Target {
    std::vector<std::uint32_t> pixels;
    Target() : pixels(static_cast<std::size_t>((Width + Pad) * Height), Canary) {}
    DrawTarget view() { return {pixels.data(), Width + Pad, Width, Height}; }
    void check_margin() const {
        for (std::int32_t y = 0; y < Height; ++y)
            for (std::int32_t x = Width; x < Width + Pad; ++x)
                fuzzing::check(pixels[static_cast<std::size_t>(y * (Width + Pad) + x)] == Canary,
                               "drawing stays inside the target");
    }
};

void draw_picture(fuzzing::FuzzInput& in, const std::vector<std::uint8_t>& image) {
    auto pic = PicDataFactory::instance().create(std::span<const std::uint8_t>(image));
    if (!pic) return;
    Target target;
    for (int step = 0; step < 4 && !in.empty(); ++step) {
        const Box b = box(in), clip = box(in);
        const float x = position(in), y = position(in), angle = position(in);
        const float opacity = in.byte() / 255.0f;
        switch (in.byte() % 5) {
        case 0: pic->draw(b, target.view(), clip); break;
        case 1: pic->draw_rotated(x, y, b, angle, target.view(), clip); break;
        case 2: pic->draw_rotated_opacity(x, y, b, angle, target.view(), clip, opacity); break;
        case 3: pic->draw_at(x, y, b, target.view(), clip); break;
        default: pic->draw_at_opacity(x, y, b, target.view(), clip, opacity); break;
        }
    }
    target.check_margin();
}

void draw_font(fuzzing::FuzzInput& in, const std::vector<std::uint8_t>& image) {
    auto font = FontFactory::instance().create(std::span<const std::uint8_t>(image));
    if (!font) return;
    Target target;
    const Box src = box(in), area = box(in);
    const Point dst{coordinate(in), coordinate(in)};
    font->draw_glyph(src, dst, 0xFFFFFF, target.view());
    TextLayout layout;
    layout.width = coordinate(in);
    layout.height = coordinate(in);
    layout.alignment = static_cast<std::int8_t>(in.byte());
    layout.colour = 0x00FF00;
    layout.text = in.text(24);
    font->draw_text(area, target.view(), layout);
    fuzzing::check(font->text_width(layout.text) >= 0, "a text is never narrower than nothing");
    target.check_margin();
}

} // namespace

// The layout of an input: ChoiceBytes of drawing choices, then the image.
constexpr std::size_t ChoiceBytes = 64;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t choices = size < ChoiceBytes ? size : ChoiceBytes;
    fuzzing::FuzzInput in(data, choices);
    const bool font = (in.byte() & 1) != 0;
    // Its own copy, exactly as long as the image: a read past the end is caught.
    const std::vector<std::uint8_t> image(data + choices, data + size);
    if (font)
        draw_font(in, image);
    else
        draw_picture(in, image);
    return 0;
}
