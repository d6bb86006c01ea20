#pragma once
// The sound and video a scene starts as it is built.
#include "scene/Stage.h"

namespace velmora {

// Plays the "*sound*" of the stage's pictures file; a missing sound file is silence.
void StartSceneSound(Game& game, const Stage& stage);

// The main scene's video window: placed whenever "allbackpictures.txt" exists, each value
// tested in the window for 0 before falling back (the height in divisions is taken of the
// client width), then the "*video*" plays unless "*videoscreenvisible*no#" holds it back.
void StartSceneVideo(Game& game);

// The outcome screen's sound: the same rule, from the outcome pictures file.
void StartOutcomeSound(Game& game);

// The outcome screen's video window: placed only when its video file exists, sizes and
// positions as read (0 stays 0 until the video completes it), height of the client height.
void StartOutcomeVideo(Game& game);

}  // namespace velmora
