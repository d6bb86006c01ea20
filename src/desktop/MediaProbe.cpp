#include "platform/MediaProbe.h"

#include "desktop/FfmpegHandles.h"
#include "desktop/MediaInput.h"
#include "desktop/MediaInput.h"
#include "desktop/MediaModule.h"
#include "desktop/MediaStream.h"
#include "desktop/MediaStream.h"
#include "platform/Files.h"

namespace velmora {

namespace {

// 0 when a decoder for the best track of that type opens; else the library's error code.
int OpenBestTrack(AVFormatContext& format, AVMediaType type) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(&format, type, -1, -1, &codec, 0);
    if (index < 0) return index;
    ffmpeg::CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) return AVERROR(ENOMEM);
    const int copied =
        avcodec_parameters_to_context(decoder.get(), format.streams[index]->codecpar);
    if (copied < 0) return copied;
    return avcodec_open2(decoder.get(), codec, nullptr);
}

}  // namespace

std::string probeMedia(const std::string& enginePath, MediaUse use) {
    MediaInput format;
    int result = format.open(nativePath(enginePath));
    if (result < 0) return mediaErrorMessage(result);
    result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) return mediaErrorMessage(result);
    const int sound = OpenBestTrack(*format, AVMEDIA_TYPE_AUDIO);
    if (use == MediaUse::Sound) return sound < 0 ? mediaErrorMessage(sound) : std::string();
    const int pictures = OpenBestTrack(*format, AVMEDIA_TYPE_VIDEO);
    // A video plays its pictures, or its sound alone when it has no pictures.
    if (pictures >= 0 || sound >= 0) return {};
    return mediaErrorMessage(pictures);
}

}  // namespace velmora
