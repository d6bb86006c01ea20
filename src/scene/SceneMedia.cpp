#include "scene/SceneMedia.h"

namespace velmora {

void StartSceneSound(Game&, const Stage&) {}
void StartSceneVideo(Game&) {}

}  // namespace velmora
