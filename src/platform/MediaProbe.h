#pragma once
// Whether a sound or video file can be played, found without playing it: the file is opened and
// the decoders of the tracks that would be played are opened, as playback does.
#include <string>

namespace velmora {

enum class MediaUse { Sound, Video };

// Empty when the file can be played as that use needs; else the reason, in the words of the
// media error that playback would raise ("Invalid data found when processing input ...").
std::string MediaProblem(const std::string& enginePath, MediaUse use);

}  // namespace velmora
