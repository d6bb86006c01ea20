/*
 * Wraps FFmpeg's demuxer, codec, packet, frame, resampler and scaler objects in std::unique_ptr
 * aliases. Each alias's deleter calls the FFmpeg release function for that object, so a handle
 * that goes out of scope, is reset or is unwound by an exception frees its object. Most of these
 * release calls take the pointer's address and null it. The deleter passes the address of its own
 * parameter, so only that copy is nulled.
 */
#pragma once
// Owning handles for FFmpeg's objects, each freed by the library's own call.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace velmora::ffmpeg {

struct InputCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
// Unlike the other deleters, sws_freeContext takes the pointer itself rather than its address.
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

}  // namespace velmora::ffmpeg
