/*
 * Builds a palette for a picture and maps every pixel to an index in it. quantize gathers each
 * visible pixel's colour, weighted by its alpha or by 255. It sorts that list and merges
 * duplicates. It then keeps every distinct colour, or runs median_cut when there are too many.
 * median_cut keeps splitting the colour box with the largest error through split, with Moments
 * giving each box's error and mean. Each distinct colour's nearest entry is found once, and pixels
 * look it up by binary search in the sorted list.
 */
#include "colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace skin {
namespace {

// A distinct colour and how much it counts, either its summed alpha or 255 per pixel.
struct Weighted {
    std::uint32_t rgb;
    std::uint64_t weight;
};

// Axis 0 is red (bits 16 ... 23), 1 green and 2 blue, for a 0xRRGGBB value.
int channel(std::uint32_t rgb, int axis) {
    return static_cast<int>((rgb >> (16 - 8 * axis)) & 0xFF);
}

// Weight, sums and sums of squares of a run of colours, per channel.
struct Moments {
    double weight = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> square{};

    void add(const Weighted& c) {
        const double w = static_cast<double>(c.weight);
        weight += w;
        for (int a = 0; a < 3; ++a) {
            const double v = channel(c.rgb, a);
            sum[a] += w * v;
            square[a] += w * v * v;
        }
    }
    // The weighted sum of squared deviations from the mean. Colours 0 and 10, each of weight 1,
    // give 100 - 10 * 10 / 2 = 50. Empty moments give 0 rather than dividing by zero.
    double variance_sum(int axis) const {
        return weight > 0 ? square[axis] - sum[axis] * sum[axis] / weight : 0.0;
    }
    double error() const { return variance_sum(0) + variance_sum(1) + variance_sum(2); }
    // Each channel's weighted mean is rounded and clamped to 0 ... 255; a box with no weight gives
    // black.
    std::uint32_t mean() const {
        std::uint32_t rgb = 0;
        for (int a = 0; a < 3; ++a) {
            const double v = weight > 0 ? sum[a] / weight : 0.0;
            rgb |= static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << (16 - 8 * a);
        }
        return rgb;
    }
};

// A half-open range [begin, end) of the colour list, with the moments of that range.
struct Box {
    std::size_t begin;
    std::size_t end;
    Moments moments;
};

Moments moments_of(const std::vector<Weighted>& colours, std::size_t begin, std::size_t end) {
    Moments m;
    for (std::size_t i = begin; i < end; ++i)
        m.add(colours[i]);
    return m;
}

// Splits a box along its widest channel where the two halves' summed error is least.
std::pair<Box, Box> split(std::vector<Weighted>& colours, const Box& box) {
    // Splits along the channel with the largest spread; on a tie the lower axis wins.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (box.moments.variance_sum(a) > box.moments.variance_sum(axis)) axis = a;
    // Only the box's own range is sorted, so other boxes' ranges keep their colours. Ties broken
    // on the whole colour make the order, and so the palette, deterministic.
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const Weighted& x, const Weighted& y) {
                  const int cx = channel(x.rgb, axis), cy = channel(y.rgb, axis);
                  return cx != cy ? cx < cy : x.rgb < y.rgb;
              });
    Moments left;
    std::size_t best = box.begin + 1;
    double best_error = -1;
    // Each cut k puts [begin, k) on the left. The right side's moments come from subtracting the
    // running left sums, so each cut costs constant time, and every cut leaves at least one colour
    // on each side.
    for (std::size_t k = box.begin + 1; k < box.end; ++k) {
        left.add(colours[k - 1]);
        Moments right = box.moments;
        right.weight -= left.weight;
        for (int a = 0; a < 3; ++a) {
            right.sum[a] -= left.sum[a];
            right.square[a] -= left.square[a];
        }
        const double e = left.error() + right.error();
        // The strict comparison keeps the earliest of equally good cuts.
        if (best_error < 0 || e < best_error) {
            best_error = e;
            best = k;
        }
    }
    return {Box{box.begin, best, moments_of(colours, box.begin, best)},
            Box{best, box.end, moments_of(colours, best, box.end)}};
}

std::vector<std::uint32_t> median_cut(std::vector<Weighted> colours, int max_colours) {
    std::vector<Box> boxes{Box{0, colours.size(), moments_of(colours, 0, colours.size())}};
    // Only boxes holding two or more colours can split. The loop stops at the palette size, or
    // when the worst box has no error because all its colours are equal.
    while (static_cast<int>(boxes.size()) < max_colours) {
        std::size_t pick = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            if (pick == boxes.size() || boxes[i].moments.error() > boxes[pick].moments.error())
                pick = i;
        }
        if (pick == boxes.size() || boxes[pick].moments.error() <= 0) break;
        auto [a, b] = split(colours, boxes[pick]);
        boxes[pick] = a;
        // The second half goes just after the first, so the boxes stay in the order of their
        // ranges.
        boxes.insert(boxes.begin() + static_cast<std::ptrdiff_t>(pick) + 1, b);
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes)
        palette.push_back(box.moments.mean());
    return palette;
}

int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int c = channel(a, axis) - channel(b, axis);
        d += c * c;
    }
    return d;
}

} // namespace

IndexedImage quantize(const RgbaImage& image, int max_colours, bool keep_alpha) {
    // Indices are stored as bytes, so more than 256 entries cannot be addressed.
    if (max_colours < 1 || max_colours > 256)
        throw std::invalid_argument("skin::quantize: palette size out of range");
    const std::size_t area = static_cast<std::size_t>(image.width) * image.height;

    std::vector<Weighted> colours;
    colours.reserve(area);
    for (std::uint32_t p : image.pixels) {
        // With keep_alpha, fully transparent pixels add nothing and the others count by their
        // alpha; without it every pixel counts 255.
        const std::uint32_t a = keep_alpha ? alpha_of(p) : 255;
        if (a > 0) colours.push_back({rgb_of(p), a});
    }
    std::sort(colours.begin(), colours.end(),
              [](const Weighted& x, const Weighted& y) { return x.rgb < y.rgb; });
    // Merge equal colours.
    std::vector<Weighted> unique;
    for (const Weighted& c : colours) {
        if (!unique.empty() && unique.back().rgb == c.rgb)
            unique.back().weight += c.weight;
        else
            unique.push_back(c);
    }

    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    if (unique.empty())
        out.palette = {0}; // a wholly transparent picture still names a valid entry
    else if (static_cast<int>(unique.size()) <= max_colours)
        for (const Weighted& c : unique)
            out.palette.push_back(c.rgb);
    else
        out.palette = median_cut(unique, max_colours);

    // The nearest entry of every colour that occurs, found once.
    std::vector<std::uint8_t> nearest(unique.size());
    for (std::size_t i = 0; i < unique.size(); ++i) {
        std::size_t best = 0;
        // Squared distance in RGB; on a tie the lower index is kept.
        for (std::size_t k = 1; k < out.palette.size(); ++k)
            if (distance(unique[i].rgb, out.palette[k]) <
                distance(unique[i].rgb, out.palette[best]))
                best = k;
        nearest[i] = static_cast<std::uint8_t>(best);
    }
    // Every visible pixel's colour is in the sorted list, so lower_bound lands exactly on it.
    auto index_of = [&](std::uint32_t rgb) {
        const auto it =
            std::lower_bound(unique.begin(), unique.end(), rgb,
                             [](const Weighted& c, std::uint32_t v) { return c.rgb < v; });
        return nearest[static_cast<std::size_t>(it - unique.begin())];
    };

    out.indices.resize(area);
    if (keep_alpha) out.alpha.resize(area);
    for (std::size_t i = 0; i < area; ++i) {
        const std::uint32_t p = image.pixels[i];
        const std::uint8_t a = keep_alpha ? static_cast<std::uint8_t>(alpha_of(p)) : 255;
        // Fully transparent pixels skip the lookup and take index 0.
        out.indices[i] = a > 0 ? index_of(rgb_of(p)) : 0;
        if (keep_alpha) out.alpha[i] = a;
    }
    return out;
}

} // namespace skin
