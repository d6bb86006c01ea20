#pragma once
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
