#pragma once
// Sound, video, the pictures that FFmpeg decodes and reading aloud live in a library of their
// own, the media module (libvelmora-media.so), which the program loads the first time one of
// them is needed. FFmpeg, SDL and the speech engines bring a hundred-odd libraries with them:
// loaded before the first frame, they would double the start-up of every game, most of which
// play no video. The public entry points (createMediaSystem, decodeFfmpegPicture, MediaProblem,
// createSystemSpeech) load the module and call the functions below through its table.
//
// The module is found beside the program in the build tree and in the library folder of an
// installed program (the program's run path). A module that cannot be loaded is said once on
// standard error; sounds then play as silence, a video or a picture that needs the module fails
// as a file that cannot be decoded does, and reading aloud finds no speech engine.
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "desktop/FfmpegImage.h"
#include "platform/Media.h"
#include "platform/MediaConvert.h"
#include "platform/MediaProbe.h"
#include "platform/Speech.h"

namespace velmora {

// What the video player does with the frames: the program's video surface behind two functions,
// so the module needs nothing of the window's code. Empty functions show the frames nowhere.
struct VideoFrames {
    std::function<void(QImage)> present;  // from the decoding thread
    std::function<void()> clear;          // from the GUI thread
};

// The functions the module exports, in its table.
struct MediaModule {
    std::unique_ptr<MediaSystem> (*openMediaSystem)(const VideoFrames& frames,
                                                    const NoticeSink& notice);
    FfmpegPicture (*decodePicture)(const std::string& bytes, FfmpegPictureCodec codec);
    std::string (*probeMedia)(const std::string& enginePath, MediaUse use);
    std::unique_ptr<SpeechOutput> (*openSystemSpeech)(const std::string& engine);
    BrowserMedia (*browserMediaOf)(const std::string& path);
    std::optional<Size> (*videoSizeOf)(const std::string& path);
    void (*convertForBrowser)(const std::string& path, const std::string& target, BrowserMedia kind,
                              const std::function<void(double)>& progress);
};

// The module's side (defined in the module only).
std::unique_ptr<MediaSystem> openMediaSystem(const VideoFrames& frames, const NoticeSink& notice);
FfmpegPicture decodePictureWithFfmpeg(const std::string& bytes, FfmpegPictureCodec codec);
std::string probeMedia(const std::string& enginePath, MediaUse use);
std::unique_ptr<SpeechOutput> openSystemSpeech(const std::string& engine);
BrowserMedia classifyForBrowser(const std::string& path);
std::optional<Size> probeVideoSize(const std::string& path);
void convertMediaForBrowser(const std::string& path, const std::string& target, BrowserMedia kind,
                            const std::function<void(double)>& progress);

// The program's side: the module's table, the module loaded on the first call; null when it
// cannot be loaded.
const MediaModule* mediaModule();

}  // namespace velmora

// The one symbol the program looks up in the module.
extern "C" const velmora::MediaModule* velmora_media_module();
