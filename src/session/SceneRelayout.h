#pragma once
// Laying the scene out again when the client area changes size (a page resized, a phone
// turned): every control takes the place, and the font and pen sizes, that a build for the new
// size gives it, and keeps everything else the player changed since: what click scripts showed,
// hid, coloured and raised, the fields' text, the focus, the video and sound playing.
#include "scene/Game.h"

namespace velmora {

// Lays out the screen shown (the main scene, or the outcome screen once one is shown) for the
// window's client and screen size now. The screen is built for that size on a window of its
// own, with no sound, video or report, and each control shown takes its geometry from its
// namesake there; the tiles and frame pieces, whose number follows the size, are made anew when
// that number changes. Call it between handlers, not while a click script runs.
void RelayOutScene(Game& game);

}  // namespace velmora
