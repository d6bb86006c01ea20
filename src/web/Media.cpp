// Sound and video through the page's media elements: one sound at a time, and the video
// element over the video window's bounds. Files are taken from the page's file system.
#include "platform/Media.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "web/Page.h"

namespace velmora {
namespace {

class WebAudio : public AudioOutput {
  public:
    void play(const std::string& enginePath) override { page::playSound(nativePath(enginePath)); }
    bool playing() const override { return page::soundPlaying(); }
};

class WebVideo : public VideoPlayer {
  public:
    Size open(const std::string& enginePath) override {
        stop();
        std::string error;
        const Size size = page::openVideo(nativePath(enginePath), error);
        if (!error.empty()) throw MediaError(error);
        fileName_ = enginePath;
        return size;
    }
    void run() override { page::runVideo(); }
    void stop() override {
        page::stopVideo();
        fileName_.clear();
    }
    bool playing() const override { return page::videoPlaying(); }
    std::string fileName() const override { return fileName_; }

  private:
    std::string fileName_;
};

class WebMedia : public MediaSystem {
  public:
    ~WebMedia() override { video_.stop(); }
    AudioOutput& audio() override { return audio_; }
    VideoPlayer& video() override { return video_; }

  private:
    WebAudio audio_;
    WebVideo video_;
};

}  // namespace

std::unique_ptr<MediaSystem> createMediaSystem(VideoSurface* /*surface*/,
                                               const NoticeSink& /*notice*/) {
    return std::make_unique<WebMedia>();
}

}  // namespace velmora
