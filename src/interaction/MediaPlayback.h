#pragma once
// The two media operations of the main window: one sound at a time, and the video named by
// VideoFileName in the video window.
#include <string>

#include "scene/Game.h"

namespace velmora {

// Replaces the current sound by this file's sound. A file that does not decode is silence.
void PlayAudio(Game& game, const std::string& path);

// Opens VideoFileName (a file that cannot be played raises the media error and changes nothing
// else), completes a width or height of 0 from the video's own size, keeping a centred window
// centred, shows the window and plays.
void PlayVideo(Game& game);

// Stops the video and hides its window, as the command "invisible" and the outcome screen do.
void StopVideo(Game& game);

}  // namespace velmora
