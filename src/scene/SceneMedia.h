#pragma once
// The sound and video a scene starts as it is built.
#include "scene/Stage.h"

namespace velmora {

void StartSceneSound(Game& game, const Stage& stage);
// The main scene's video window: placed whenever the scenario file exists, with defaults for
// every size and position; the video plays at once unless the scenario holds it back.
void StartSceneVideo(Game& game);

}  // namespace velmora
