#pragma once
// The colours of the scenario's colour values as red, green and blue.
#include <cstdint>
#include <optional>

#include "platform/Geometry.h"

namespace velmora {

// 0xRRGGBB for the colour: a system colour from the classic desktop palette, colors::Default
// white; nothing for colors::None, which is transparent.
std::optional<std::uint32_t> rgbOf(Color color);

}  // namespace velmora
