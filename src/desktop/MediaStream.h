#pragma once
// One opened media file and, once started, the two threads that play it: a reader that decodes
// the sound track into a voice of the shared mixer and queues the picture packets, and a picture
// thread that decodes frames and hands each to the frame sink when its time has come. For
// Media.cpp only.
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"

namespace velmora {

class AudioMixer;

// Which tracks of a file are played: a sound plays only the sound track of whatever file it is.
enum class PlayedTracks { SoundOnly, PicturesAndSound };

class MediaStream {
  public:
    using FrameSink = std::function<void(QImage)>;

    // Opens the file (a native UTF-8 path) and the decoders of its tracks. Throws MediaError
    // when the file cannot be opened or holds no track that can be played. The sound track is
    // decoded only when the mixer has a device; it is mixed with the mixer's other voices.
    MediaStream(const std::string& path, PlayedTracks tracks, AudioMixer& mixer, FrameSink sink);
    // Stops playback: no frame reaches the sink and no sample the device once this returns.
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    // The natural size of the pictures, 0 x 0 without a picture track.
    Size pictureSize() const;
    // Starts the threads; only the first call does anything.
    void start();
    // True from start until every picture has been shown and every sample played.
    bool playing() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The message of a media error: the library's text for the code, a blank and the code as eight
// upper-case hexadecimal digits in brackets, e.g. "No such file or directory (0xFFFFFFFE)".
std::string mediaErrorMessage(int code);

}  // namespace velmora
