#pragma once
#include <algorithm>
#include <cstdint>

namespace velmora {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
    bool contains(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    bool intersects(const Rect& other) const {
        return !empty() && !other.empty() && left < other.left + other.width &&
               other.left < left + width && top < other.top + other.height &&
               other.top < top + height;
    }
    // The area common to both; an empty rectangle when there is none.
    Rect intersected(const Rect& other) const {
        if (!intersects(other)) return {};
        const int l = std::max(left, other.left), t = std::max(top, other.top);
        return {l, t, std::min(left + width, other.left + other.width) - l,
                std::min(top + height, other.top + other.height) - t};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(const Rect& other) const {
        if (other.empty()) return *this;
        if (empty()) return other;
        const int l = std::min(left, other.left), t = std::min(top, other.top);
        return {l, t, std::max(left + width, other.left + other.width) - l,
                std::max(top + height, other.top + other.height) - t};
    }
};

// A colour as the scenario writes it: 0x00BBGGRR, or a system colour 0xFF0000nn,
// or the special values below.
using Color = std::uint32_t;

namespace colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color None = 0x1FFFFFFF;
inline constexpr Color Default = 0x20000000;
inline constexpr Color SystemBase = 0xFF000000;
inline constexpr Color Window = SystemBase | 5;
inline constexpr Color WindowText = SystemBase | 8;
inline constexpr Color BtnFace = SystemBase | 15;
}  // namespace colors

}  // namespace velmora
