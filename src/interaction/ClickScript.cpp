#include "interaction/ClickScript.h"

namespace velmora {

void AllButtonsClick(Game& game, ImageControl& button) { game.ClickedControl = game.window.handle(button); }

}  // namespace velmora
