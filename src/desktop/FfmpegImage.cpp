#include "desktop/FfmpegImage.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "desktop/FfmpegHandles.h"
#include "desktop/MediaModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace velmora {
namespace {

// Qt refuses pictures above 256 MB of pixels; a damaged header claiming a huge size is refused
// here at the same bound instead of allocating it.
constexpr std::int64_t kMaxPixels = 256 * 1024 * 1024 / 4;

constexpr std::size_t kMaxPacketSize =
    std::numeric_limits<int>::max() - AV_INPUT_BUFFER_PADDING_SIZE;

using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;
using ffmpeg::ScalerPtr;
using CodecContextPtr = ffmpeg::CodecPtr;

AVCodecID codecId(FfmpegPictureCodec codec) {
    return codec == FfmpegPictureCodec::Pcx ? AV_CODEC_ID_PCX : AV_CODEC_ID_TARGA;
}

CodecContextPtr openDecoder(FfmpegPictureCodec codec) {
    const AVCodec* decoder = avcodec_find_decoder(codecId(codec));
    if (!decoder) return nullptr;
    CodecContextPtr context(avcodec_alloc_context3(decoder));
    if (!context) return nullptr;
    context->max_pixels = kMaxPixels;
    if (avcodec_open2(context.get(), decoder, nullptr) < 0) return nullptr;
    return context;
}

// A picture file is one packet; the decoder's input needs zeroed padding after the bytes.
PacketPtr packetOf(const std::string& bytes) {
    PacketPtr packet(av_packet_alloc());
    if (!packet || bytes.size() > kMaxPacketSize) return nullptr;
    if (av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0) return nullptr;
    std::memcpy(packet->data, bytes.data(), bytes.size());
    return packet;
}

FramePtr decodeFrame(AVCodecContext* context, AVPacket* packet) {
    if (avcodec_send_packet(context, packet) < 0) return nullptr;
    avcodec_send_packet(context, nullptr);  // no more input: the frame is released at once
    FramePtr frame(av_frame_alloc());
    if (!frame || avcodec_receive_frame(context, frame.get()) < 0) return nullptr;
    if (frame->width <= 0 || frame->height <= 0) return nullptr;
    return frame;
}

// AV_PIX_FMT_RGB32 is 0xAARRGGBB in native byte order, the layout of QImage::Format_ARGB32.
QImage convertToArgb32(const AVFrame& frame) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    ScalerPtr scaler(sws_getContext(frame.width, frame.height, format, frame.width, frame.height,
                                    AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler) return {};
    QImage image(frame.width, frame.height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    uint8_t* const target[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    const int rows =
        sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, target, targetStride);
    if (rows != frame.height) return {};
    return image;
}

}  // namespace

FfmpegPicture decodePictureWithFfmpeg(const std::string& bytes, FfmpegPictureCodec codec) {
    CodecContextPtr context = openDecoder(codec);
    PacketPtr packet = packetOf(bytes);
    if (!context || !packet) return {};
    FramePtr frame = decodeFrame(context.get(), packet.get());
    if (!frame) return {};
    const AVPixFmtDescriptor* pixels =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    return {convertToArgb32(*frame), pixels && (pixels->flags & AV_PIX_FMT_FLAG_ALPHA)};
}

}  // namespace velmora
