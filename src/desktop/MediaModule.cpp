// The program's side of the media module: loading it, and the public entry points that call it.
#include "desktop/MediaModule.h"

#include <dlfcn.h>

#include <iostream>

#include "desktop/VideoSurface.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

// A bare file name, so dlopen leaves the search to the dynamic loader rather than to the working
// directory.
constexpr const char* kModuleFile = "libvelmora-media.so";

// Why the module could not be loaded; empty once it is.
std::string& loadProblem() {
    // Written only on the failure path of loadModule. Video::open, MediaProblem and
    // ConvertForBrowser later hand it out as their error text.
    static std::string problem;
    return problem;
}

// Runs at most once, from the static in mediaModule. It returns the table that the module's
// exported function gives, or null when either dlopen or dlsym fails.
const MediaModule* loadModule() {
    // A bare file name: the dynamic loader looks in the program's run path.
    void* library = dlopen(kModuleFile, RTLD_LAZY | RTLD_LOCAL);
    using Entry = const MediaModule* (*)();
    // RTLD_LAZY binds the module's functions on their first call. RTLD_LOCAL keeps its symbols
    // from resolving other libraries' lookups.
    const auto entry =
        library ? reinterpret_cast<Entry>(dlsym(library, "velmora_media_module")) : nullptr;
    if (entry) return entry();  // never closed: its threads and objects live to the end
    // dlerror reports the latest failure, so the message names whichever step failed: the open or
    // the symbol lookup.
    loadProblem() = "the media module cannot be loaded (" + std::string(dlerror()) + ")";
    std::cerr << loadProblem() << ": no sound, video, PCX or TGA picture and no reading aloud"
              << std::endl;
    return nullptr;
}

// With a null surface both functions stay empty and frames go nowhere. Otherwise the lambdas hold
// the raw pointer, so the surface must outlive the system they are given to.
VideoFrames framesOf(VideoSurface* surface) {
    if (!surface) return {};
    return {[surface](QImage frame) { surface->presentFrame(std::move(frame)); },
            [surface] { surface->clearFrame(); }};
}

// The module's media system behind the one the game holds: opened at once, or with the first
// sound or video the game plays.
class ModuleMediaSystem : public MediaSystem {
  public:
    // audio_ and video_ only store a reference to this object. The calls they make through it come
    // after construction.
    ModuleMediaSystem(VideoSurface* surface, NoticeSink notice)
        : surface_(surface), notice_(std::move(notice)), audio_(*this), video_(*this) {}

    AudioOutput& audio() override { return audio_; }
    VideoPlayer& video() override { return video_; }

    // The module's system; null when the module cannot be loaded.
    MediaSystem* open() {
        // opened_ rather than a null system_ marks the attempt. A module that is missing, or that
        // returns no system, is then not asked again on every sound.
        if (!opened_) {
            opened_ = true;
            if (const MediaModule* module = mediaModule())
                system_ = module->openMediaSystem(framesOf(surface_), notice_);
        }
        return system_.get();
    }
    // The module's system if opened already: what was never opened plays nothing.
    MediaSystem* opened() const { return system_.get(); }

  private:
    class Audio : public AudioOutput {
      public:
        explicit Audio(ModuleMediaSystem& owner) : owner_(owner) {}
        void play(const std::string& enginePath) override {
            // The first sound loads the module. Without it the sound is dropped, which plays as
            // silence.
            if (MediaSystem* system = owner_.open()) system->audio().play(enginePath);
        }
        bool playing() const override {
            // Uses opened(), so asking never loads the module. A system that was never opened
            // reports false.
            MediaSystem* system = owner_.opened();
            return system && system->audio().playing();
        }

      private:
        ModuleMediaSystem& owner_;
    };

    class Video : public VideoPlayer {
      public:
        explicit Video(ModuleMediaSystem& owner) : owner_(owner) {}
        Size open(const std::string& enginePath) override {
            MediaSystem* system = owner_.open();
            // Without the module, opening a video fails with the load problem as a MediaError, as
            // an undecodable file would.
            if (!system) throw MediaError(loadProblem());
            return system->video().open(enginePath);
        }
        void run() override {
            if (MediaSystem* system = owner_.opened()) system->video().run();
        }
        void stop() override {
            // Even without a system the surface is cleared, so no stale frame stays on it.
            if (MediaSystem* system = owner_.opened())
                system->video().stop();
            else if (owner_.surface_)
                owner_.surface_->clearFrame();
        }
        bool playing() const override {
            MediaSystem* system = owner_.opened();
            return system && system->video().playing();
        }
        std::string fileName() const override {
            MediaSystem* system = owner_.opened();
            return system ? system->video().fileName() : std::string();
        }

      private:
        ModuleMediaSystem& owner_;
    };

    VideoSurface* surface_;
    NoticeSink notice_;
    bool opened_ = false;
    std::unique_ptr<MediaSystem> system_;
    Audio audio_;
    Video video_;
};

// Reading aloud without the module: no engine.
class NoSpeech : public SpeechOutput {
  public:
    // Reports no engine, and no problem text, so reading aloud finds nothing to use.
    bool available() const override { return false; }
    void say(const std::string&) override {}
    void stop() override {}
    bool busy() const override { return false; }
    std::string problem() const override { return {}; }
};

}  // namespace

const MediaModule* mediaModule() {
    // A function-local static is initialised once, even across threads. A failed load is kept as
    // null, so the load and its message on standard error happen once.
    static const MediaModule* const module = loadModule();
    return module;
}

std::unique_ptr<MediaSystem> createMediaSystem(VideoSurface* surface, const NoticeSink& notice) {
    auto system = std::make_unique<ModuleMediaSystem>(surface, notice);
    // Loads the module now. The variant below defers that to the first sound or video.
    system->open();
    return system;
}

std::unique_ptr<MediaSystem> createMediaSystemOnFirstUse(VideoSurface* surface,
                                                         const NoticeSink& notice) {
    return std::make_unique<ModuleMediaSystem>(surface, notice);
}

FfmpegPicture decodeFfmpegPicture(const std::string& bytes, FfmpegPictureCodec codec) {
    const MediaModule* module = mediaModule();
    // Without the module the result is an empty picture, handled as a picture that could not be
    // decoded.
    return module ? module->decodePicture(bytes, codec) : FfmpegPicture{};
}

std::string MediaProblem(const std::string& enginePath, MediaUse use) {
    const MediaModule* module = mediaModule();
    // Without the module, every file's problem is the load problem itself.
    return module ? module->probeMedia(enginePath, use) : loadProblem();
}

std::unique_ptr<SpeechOutput> createSystemSpeech(const std::string& engine) {
    const MediaModule* module = mediaModule();
    if (!module) return std::make_unique<NoSpeech>();
    return module->openSystemSpeech(engine);
}

BrowserMedia BrowserMediaOf(const std::string& path) {
    const MediaModule* module = mediaModule();
    // Without the module nothing can be classified, so every file counts as unusable.
    return module ? module->browserMediaOf(path) : BrowserMedia::Unusable;
}

std::optional<Size> VideoSizeOf(const std::string& path) {
    const MediaModule* module = mediaModule();
    return module ? module->videoSizeOf(path) : std::nullopt;
}

void ConvertForBrowser(const std::string& path, const std::string& target, BrowserMedia kind,
                       const std::function<void(double)>& progress) {
    const MediaModule* module = mediaModule();
    // Unlike the other entry points, conversion throws when the module is missing, since it has no
    // empty result to return.
    if (!module) throw MediaError(loadProblem());
    module->convertForBrowser(path, target, kind, progress);
}

}  // namespace velmora
