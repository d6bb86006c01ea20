#pragma once
// Click scripts: what a click on an image button does.
#include "platform/Controls.h"
#include "scene/Game.h"

namespace velmora {

// The click handler of every image button of the main scene and of the outcome screens.
void AllButtonsClick(Game& game, ImageControl& button);

}  // namespace velmora
