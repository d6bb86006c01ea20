/*
 * Builds the media system that sounds and videos play through. One AudioMixer is shared by a sound
 * output and a video player. The sound output plays one sound at a time, each in a MediaStream of
 * its own. The video player's MediaStream hands every decoded picture to the present callback in
 * VideoFrames. The mixer is declared first, so it is constructed before both of its users and
 * destroyed after them.
 */
#include "platform/Media.h"

extern "C" {
#include <libavutil/log.h>
}

#include "desktop/AudioMixer.h"
#include "desktop/MediaModule.h"
#include "desktop/MediaStream.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace velmora {
namespace {

class MixedAudioOutput : public AudioOutput {
  public:
    explicit MixedAudioOutput(AudioMixer& mixer) : mixer_(mixer) {}

    void play(const std::string& enginePath) override {
        // Reset before the device check, so a new request silences the old sound even when no
        // audio device is open.
        current_.reset();  // the previous sound stops here, whatever follows
        if (!mixer_.hasDevice()) return;
        try {
            current_ = std::make_unique<MediaStream>(nativePath(enginePath),
                                                     PlayedTracks::SoundOnly, mixer_, nullptr);
        } catch (const MediaError&) {
            return;  // a sound that cannot be played is silence, never a message
        }
        current_->start();
    }

    bool playing() const override { return current_ && current_->playing(); }

  private:
    AudioMixer& mixer_;
    std::unique_ptr<MediaStream> current_;
};

class SurfaceVideoPlayer : public VideoPlayer {
  public:
    SurfaceVideoPlayer(AudioMixer& mixer, VideoFrames frames)
        : mixer_(mixer), frames_(std::move(frames)) {}

    Size open(const std::string& enginePath) override {
        // Stopping first joins the old stream's threads and clears the shown frame before the new
        // file is opened. If MediaStream throws a MediaError, the error reaches the caller and the
        // player is left stopped with no file name.
        stop();
        // The sink captures only a copy of the present callback, not this player. When that
        // callback is empty, frames are dropped.
        auto sink = [present = frames_.present](QImage frame) {
            if (present) present(std::move(frame));
        };
        current_ = std::make_unique<MediaStream>(
            nativePath(enginePath), PlayedTracks::PicturesAndSound, mixer_, std::move(sink));
        // Set only after the stream has opened, so a failed open leaves the name empty.
        fileName_ = enginePath;
        return current_->pictureSize();
    }

    void run() override {
        if (current_) current_->start();
    }

    void stop() override {
        current_.reset();  // joins the playback threads: no frame arrives after this
        fileName_.clear();
        if (frames_.clear) frames_.clear();
    }

    bool playing() const override { return current_ && current_->playing(); }
    std::string fileName() const override { return fileName_; }

  private:
    AudioMixer& mixer_;
    VideoFrames frames_;
    std::unique_ptr<MediaStream> current_;
    std::string fileName_;
};

class FfmpegSdlMediaSystem : public MediaSystem {
  public:
    FfmpegSdlMediaSystem(const VideoFrames& frames, const NoticeSink& notice)
        : mixer_(notice),
          audio_(mixer_),
          video_(std::make_unique<SurfaceVideoPlayer>(mixer_, frames)) {}

    ~FfmpegSdlMediaSystem() override {
        // The video goes first, while the device it plays its sound track on is still open.
        video_.reset();
    }

    AudioOutput& audio() override { return audio_; }
    VideoPlayer& video() override { return *video_; }

  private:
    AudioMixer mixer_;
    MixedAudioOutput audio_;
    std::unique_ptr<SurfaceVideoPlayer> video_;
};

}  // namespace

std::unique_ptr<MediaSystem> openMediaSystem(const VideoFrames& frames, const NoticeSink& notice) {
    av_log_set_level(AV_LOG_QUIET);  // failures reach the player as media errors or silence
    return std::make_unique<FfmpegSdlMediaSystem>(frames, notice);
}

}  // namespace velmora
