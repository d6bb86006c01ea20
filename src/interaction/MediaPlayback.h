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
// centred, shows the window and plays. The video's size is kept in openedVideoSize.
void PlayVideo(Game& game);

// The video window's bounds once a video of natural size `natural` opens in a window placed at
// `placed` on a client area of size `client`: a side of 0 is completed from the video's
// proportions (both from its own size), and a window centred on an axis stays centred.
Rect OpenedVideoBounds(Rect placed, Size client, Size natural);

// Stops the video and hides its window, as the command "invisible" and the outcome screen do.
void StopVideo(Game& game);

}  // namespace velmora
