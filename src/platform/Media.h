#pragma once
// Sound and video playback for the main window. One media system lives from the main window's
// creation to its destruction; it owns the single audio output device, which the current sound
// and the video's sound track share (both are mixed). Paths are engine text (code page 1251).
//
// Playback runs on threads of the media system; every call here is made from the GUI thread and
// returns promptly.
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"

namespace velmora {

// The one current sound.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Stops the current sound at once, then plays the file once from its start. A file that
    // cannot be opened or decoded plays nothing and reports nothing.
    virtual void play(const std::string& enginePath) = 0;
    // True until the current sound has been played to its end.
    virtual bool playing() const = 0;
};

class VideoSurface;  // the widget that shows the frames (desktop/VideoSurface.h)

// The video shown on the main window's video surface.
class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;
    // Releases the video opened before, blanks the surface and opens the file. Returns the
    // natural size of its pictures, 0 x 0 for a file with a sound track only. Throws MediaError
    // (message: the library's text for the error, a blank and the code, e.g.
    // "Invalid data found when processing input (0xBEBBB1B7)") when the file is missing or
    // cannot be opened, or holds no track that can be played.
    virtual Size open(const std::string& enginePath) = 0;
    // Starts playing the opened file: its pictures on the surface, its sound track on the
    // shared audio device. The last picture stays on the surface when the video ends.
    virtual void run() = 0;
    // Stops playback, releases the opened file and blanks the surface.
    virtual void stop() = 0;
    // True while pictures or sound of the opened file remain to be played.
    virtual bool playing() const = 0;
    // The file opened now (engine text), empty when none is.
    virtual std::string fileName() const = 0;
};

class MediaSystem {
  public:
    // Frees the video before the audio device closes.
    virtual ~MediaSystem() = default;
    virtual AudioOutput& audio() = 0;
    virtual VideoPlayer& video() = 0;
};

// Where the media system says what it falls back on; null says nothing.
using NoticeSink = std::function<void(const std::string&)>;

// Opens the default audio output device; without one, a silent output that plays at the same
// pace, which notice hears about in one line. Frames of the video go to surface, which must
// outlive the media system; null shows them nowhere.
std::unique_ptr<MediaSystem> createMediaSystem(VideoSurface* surface,
                                               const NoticeSink& notice = nullptr);

// The same media system, but nothing is loaded or opened before the first sound or video is
// played: a game that plays none starts without the media libraries and the audio device. The
// notice comes with the first sound or video.
std::unique_ptr<MediaSystem> createMediaSystemOnFirstUse(VideoSurface* surface,
                                                         const NoticeSink& notice = nullptr);

}  // namespace velmora
