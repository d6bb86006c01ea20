#include "platform/Palette.h"

#include <array>

namespace velmora {

std::optional<std::uint32_t> rgbOf(Color color) {
    // The classic desktop palette, by system colour number.
    static constexpr std::array<std::uint32_t, 31> kSystem = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0};
    if (color == colors::None) return std::nullopt;
    // System colours keep their number in the low byte. A number past the 31-entry table, such as
    // 0xFF000040, gives black.
    if ((color & 0xFF000000) == colors::SystemBase) {
        const std::uint32_t index = color & 0xFF;
        return index < kSystem.size() ? kSystem[index] : 0x000000;
    }
    if (color == colors::Default) return 0xFFFFFF;
    // Converts the scenario's 0x00BBGGRR into 0xRRGGBB. For example, 0x00336699 becomes 0x996633.
    // Default is tested above because this swap would make it black.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

}  // namespace velmora
