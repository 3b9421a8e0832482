#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace diviva {

// A coordinate nobody has set yet. Boxes made only of it contain nothing.
inline constexpr std::int32_t Unset = std::numeric_limits<std::int32_t>::min();

// Window pixels, y growing downwards.
struct Point {
    std::int32_t x = Unset;
    std::int32_t y = Unset;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// Half-open: left and top belong to the box, right and bottom do not.
struct Box {
    std::int32_t left = Unset;
    std::int32_t top = Unset;
    std::int32_t right = Unset;
    std::int32_t bottom = Unset;

    // 64 bits: an unset or far-flung corner would overflow 32.
    std::int64_t width() const { return std::int64_t{right} - left; }
    std::int64_t height() const { return std::int64_t{bottom} - top; }
    bool is_empty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }

    friend bool operator==(const Box&, const Box&) = default;
};

inline Box intersect(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Visibility messages must reach every node, wherever it lies.
inline constexpr Box AllCovering{-32000, -32000, 32000, 32000};

} // namespace diviva
