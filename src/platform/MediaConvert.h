#pragma once
// Sound and video files as a web browser plays them. Browsers play WAV with plain PCM samples,
// MP3, Ogg Vorbis and Opus, WebM with VP8 or VP9, and MP4 with H.264; games also ship AVI videos
// and ADPCM sounds, which a game exported for the web carries converted. Paths are native file
// system paths.
#include <functional>
#include <optional>
#include <string>

#include "platform/Geometry.h"

namespace velmora {

enum class BrowserMedia {
    Plays,     // the browser plays the file as it is
    AsWav,     // a sound to convert to a WAV file of 16-bit PCM samples
    AsWebm,    // a video to convert to WebM: VP8 pictures and Vorbis sound
    Unusable,  // no track that can be played (the game's own error, shown when it plays)
};

// What a browser needs done to the file.
BrowserMedia BrowserMediaOf(const std::string& path);

// The size of the file's pictures, as the video window opens it: its video track's width and
// height. Nothing for a file without pictures or one that cannot be read.
std::optional<Size> VideoSizeOf(const std::string& path);

// Writes the converted file to target (AsWav or AsWebm); progress hears the fraction done, from
// 0 to 1. Throws MediaError, with the library's words, when the file cannot be converted.
void ConvertForBrowser(const std::string& path, const std::string& target, BrowserMedia kind,
                       const std::function<void(double)>& progress = nullptr);

}  // namespace velmora
