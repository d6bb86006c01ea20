#pragma once
// Click scripts: what a click on an image button does.
#include "platform/Controls.h"
#include "scene/Game.h"

namespace velmora {

// The click handler of every image button of the main scene and of the outcome screens.
void AllButtonsClick(Game& game, ImageControl& button);

// The first visible button of the main scene, by number, whose click script checks the answer
// in the field ("checktext" on it in a click line); null when none does. Enter in the field
// presses it.
ImageControl* ButtonCheckingField(Game& game, const EditControl& field);

}  // namespace velmora
