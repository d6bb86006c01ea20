#include "desktop/MediaStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/macros.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/AudioMixer.h"
#include "desktop/FfmpegHandles.h"
#include "desktop/MediaInput.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// How far ahead of the device the sound track is decoded.
constexpr std::size_t SoundAheadSeconds = 2;
// Picture packets waiting for the picture thread: enough to ride over the sound track's share of
// a file, few enough to keep memory small.
constexpr std::size_t PicturePacketLimit = 64;
// Frame spacing for pictures without timestamps or frame rate.
constexpr double FallbackFrameInterval = 1.0 / 25.0;

using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;
using ffmpeg::ResamplerPtr;
using ffmpeg::ScalerPtr;
using DecoderPtr = ffmpeg::CodecPtr;

[[noreturn]] void throwMediaError(int code) {
    throw MediaError(mediaErrorMessage(code));
}

void check(int result) {
    if (result < 0) throwMediaError(result);
}

// Picture packets handed from the reader to the picture thread.
class PacketQueue {
  public:
    explicit PacketQueue(std::size_t limit) : limit_(limit) {}

    // Waits while the queue is full; false once the queue is closed.
    bool push(PacketPtr packet) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || packets_.size() < limit_; });
        if (closed_) return false;
        packets_.push_back(std::move(packet));
        changed_.notify_all();
        return true;
    }

    // The next packet; null once the queue is finished and empty, or closed.
    PacketPtr pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || finished_ || !packets_.empty(); });
        if (closed_ || packets_.empty()) return nullptr;
        PacketPtr packet = std::move(packets_.front());
        packets_.pop_front();
        changed_.notify_all();
        return packet;
    }

    // No more packets will come.
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }

    // Drops the packets and wakes both sides for good.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        packets_.clear();
        changed_.notify_all();
    }

  private:
    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PacketPtr> packets_;
    bool finished_ = false;
    bool closed_ = false;
};

// The first video stream that is a real video: cover art of a music file is a still picture.
int findPictureStream(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

int findSoundStream(AVFormatContext& format, int pictureStream) {
    const int found =
        av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, pictureStream, nullptr, 0);
    return found >= 0 ? found : -1;
}

// Returns 0 or the library's error code.
int openDecoder(const AVStream& stream, DecoderPtr& decoder) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) return AVERROR_DECODER_NOT_FOUND;
    decoder.reset(avcodec_alloc_context3(codec));
    if (!decoder) return AVERROR(ENOMEM);
    const int result = avcodec_parameters_to_context(decoder.get(), stream.codecpar);
    if (result < 0) return result;
    decoder->pkt_timebase = stream.time_base;
    return avcodec_open2(decoder.get(), codec, nullptr);
}

// swscale's vector code converts whole blocks of pixels and may write a few pixels beyond the
// width of a row; rows padded to a multiple of 32 pixels keep that inside the picture's memory.
QImage paddedImage(int width, int height) {
    const int stride = FFALIGN(width, 32) * 4;
    auto* pixels = static_cast<uchar*>(av_malloc(static_cast<std::size_t>(stride) * height));
    if (!pixels) return {};
    return QImage(pixels, width, height, stride, QImage::Format_RGB32, &av_free, pixels);
}

}  // namespace

std::string mediaErrorMessage(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
    return std::string(text) + " (0x" + hex + ")";
}

struct MediaStream::State {
    State(AudioMixer& mixer, FrameSink sink) : mixer(mixer), sink(std::move(sink)) {}

    void open(const std::string& path, PlayedTracks tracks);
    void openFile(const std::string& path);
    void selectTracks(PlayedTracks tracks);
    void start();
    void stop();
    bool playing() const;

    // Reader thread: demultiplexes, decodes the sound track, queues picture packets.
    void readPackets();
    bool decodeSound(const AVPacket* packet, AVFrame* frame);
    bool queueSound(const AVFrame* frame);
    bool prepareResampler(const AVFrame& frame);

    // Picture thread: decodes, converts and presents each frame at its time.
    void showPictures();
    bool decodePictures(const AVPacket* packet, AVFrame* frame);
    double frameTime(const AVFrame& frame);
    QImage toImage(const AVFrame& frame);

    // Waits for the deadline; false when playback was stopped first.
    bool waitUntil(Clock::time_point deadline);

    static int interruptReading(void* state) {
        return static_cast<State*>(state)->stopRequested.load() ? 1 : 0;
    }

    AudioMixer& mixer;
    FrameSink sink;

    MediaInput format;
    int pictureStream = -1;
    int soundStream = -1;
    DecoderPtr pictureDecoder;
    DecoderPtr soundDecoder;

    // Sound track state, used by the reader thread only once started.
    std::shared_ptr<AudioVoice> voice;
    ResamplerPtr resampler;
    int resamplerFormat = -1;
    int resamplerRate = 0;
    int resamplerChannels = 0;
    std::vector<float> resampled;

    // Picture state, used by the picture thread only once started.
    PacketQueue picturePackets{PicturePacketLimit};
    ScalerPtr scaler;
    std::int64_t zeroTimestamp = AV_NOPTS_VALUE;
    double lastFrameTime = 0.0;
    double frameInterval = FallbackFrameInterval;

    Clock::time_point startTime;
    std::atomic<bool> started{false};
    std::atomic<bool> picturesDone{false};
    std::atomic<bool> stopRequested{false};
    std::mutex stopMutex;
    std::condition_variable stopSignal;
    std::thread reader;
    std::thread pictures;
};

void MediaStream::State::open(const std::string& path, PlayedTracks tracks) {
    openFile(path);
    check(avformat_find_stream_info(format.get(), nullptr));
    selectTracks(tracks);
}

void MediaStream::State::openFile(const std::string& path) {
    check(format.open(path, {&State::interruptReading, this}));
}

void MediaStream::State::selectTracks(PlayedTracks tracks) {
    if (tracks == PlayedTracks::PicturesAndSound) pictureStream = findPictureStream(*format);
    soundStream = findSoundStream(*format, pictureStream);
    if (pictureStream < 0 && soundStream < 0) throwMediaError(AVERROR_STREAM_NOT_FOUND);

    if (pictureStream >= 0) {
        const AVStream& stream = *format->streams[pictureStream];
        check(openDecoder(stream, pictureDecoder));
        if (stream.start_time != AV_NOPTS_VALUE) zeroTimestamp = stream.start_time;
        if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0)
            frameInterval = 1.0 / av_q2d(stream.avg_frame_rate);
    }
    if (soundStream >= 0) {
        const int result = openDecoder(*format->streams[soundStream], soundDecoder);
        // A video whose sound track cannot be decoded still shows its pictures, silently.
        if (result < 0 && pictureStream < 0) throwMediaError(result);
        if (result < 0) soundStream = -1;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const int index = static_cast<int>(i);
        if (index != pictureStream && index != soundStream)
            format->streams[i]->discard = AVDISCARD_ALL;
    }
}

void MediaStream::State::start() {
    if (started.exchange(true)) return;
    startTime = Clock::now();
    if (soundDecoder) voice = mixer.addVoice(SoundAheadSeconds);  // none without a device
    if (voice || pictureDecoder) reader = std::thread(&State::readPackets, this);
    if (pictureDecoder) pictures = std::thread(&State::showPictures, this);
}

void MediaStream::State::stop() {
    {
        std::lock_guard lock(stopMutex);
        stopRequested = true;
    }
    stopSignal.notify_all();
    picturePackets.close();
    if (voice) {
        mixer.removeVoice(voice);
        voice->cancel();
    }
    if (reader.joinable()) reader.join();
    if (pictures.joinable()) pictures.join();
}

bool MediaStream::State::playing() const {
    if (!started || stopRequested) return false;
    const bool picturesLeft = pictureDecoder && !picturesDone;
    const bool soundLeft = voice && !voice->drained();
    return picturesLeft || soundLeft;
}

bool MediaStream::State::waitUntil(Clock::time_point deadline) {
    std::unique_lock lock(stopMutex);
    return !stopSignal.wait_until(lock, deadline, [&] { return stopRequested.load(); });
}

void MediaStream::State::readPackets() {
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return;
    // A read error ends the file like its end does: what was decoded so far still plays.
    while (!stopRequested && av_read_frame(format.get(), packet.get()) >= 0) {
        bool going = true;
        if (packet->stream_index == soundStream && voice) {
            going = decodeSound(packet.get(), frame.get());
        } else if (packet->stream_index == pictureStream) {
            PacketPtr queued(av_packet_alloc());
            if (queued) {
                av_packet_move_ref(queued.get(), packet.get());
                going = picturePackets.push(std::move(queued));
            }
        }
        av_packet_unref(packet.get());
        if (!going) break;
    }
    if (voice && !stopRequested && decodeSound(nullptr, frame.get())) queueSound(nullptr);
    if (voice) voice->finish();
    picturePackets.finish();
}

// A null packet drains the decoder. False once playback was stopped.
bool MediaStream::State::decodeSound(const AVPacket* packet, AVFrame* frame) {
    // A damaged packet is skipped; the rest of the track still plays.
    if (avcodec_send_packet(soundDecoder.get(), packet) < 0 && packet) return true;
    while (avcodec_receive_frame(soundDecoder.get(), frame) == 0) {
        const bool going = queueSound(frame);
        av_frame_unref(frame);
        if (!going) return false;
    }
    return !stopRequested;
}

// Converts a decoded frame to the mixer's format and queues it on the voice; a null frame
// queues what the resampler still holds.
bool MediaStream::State::queueSound(const AVFrame* frame) {
    if (frame && !prepareResampler(*frame)) return true;  // an unconvertible frame is skipped
    if (!resampler) return true;
    const int inputCount = frame ? frame->nb_samples : 0;
    const int capacity = swr_get_out_samples(resampler.get(), inputCount);
    if (capacity <= 0) return true;
    resampled.resize(static_cast<std::size_t>(capacity) * MixChannels);
    auto* output = reinterpret_cast<std::uint8_t*>(resampled.data());
    const auto** input = frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr;
    const int produced = swr_convert(resampler.get(), &output, capacity, input, inputCount);
    if (produced <= 0) return true;
    return voice->push(resampled.data(), static_cast<std::size_t>(produced) * MixChannels);
}

// (Re)creates the resampler when the decoded format differs from the one it was made for.
bool MediaStream::State::prepareResampler(const AVFrame& frame) {
    if (resampler && frame.format == resamplerFormat && frame.sample_rate == resamplerRate &&
        frame.ch_layout.nb_channels == resamplerChannels)
        return true;
    resampler.reset();
    AVChannelLayout input{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, frame.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&input, &frame.ch_layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // not const for FFmpeg 5
    SwrContext* created = nullptr;
    int result = swr_alloc_set_opts2(&created, &stereo, AV_SAMPLE_FMT_FLT, MixRate, &input,
                                     static_cast<AVSampleFormat>(frame.format), frame.sample_rate,
                                     0, nullptr);
    av_channel_layout_uninit(&input);
    ResamplerPtr candidate(created);
    if (result < 0 || swr_init(candidate.get()) < 0) return false;
    resampler = std::move(candidate);
    resamplerFormat = frame.format;
    resamplerRate = frame.sample_rate;
    resamplerChannels = frame.ch_layout.nb_channels;
    return true;
}

void MediaStream::State::showPictures() {
    FramePtr frame(av_frame_alloc());
    bool going = frame != nullptr;
    while (going) {
        PacketPtr packet = picturePackets.pop();
        if (!packet) break;
        going = decodePictures(packet.get(), frame.get());
    }
    if (going && !stopRequested) decodePictures(nullptr, frame.get());
    picturesDone = true;
}

// A null packet drains the decoder. False once playback was stopped.
bool MediaStream::State::decodePictures(const AVPacket* packet, AVFrame* frame) {
    if (avcodec_send_packet(pictureDecoder.get(), packet) < 0 && packet) return true;
    while (avcodec_receive_frame(pictureDecoder.get(), frame) == 0) {
        const double time = frameTime(*frame);
        QImage image = toImage(*frame);
        av_frame_unref(frame);
        const auto due = startTime + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(time));
        if (!waitUntil(due)) return false;
        if (!image.isNull() && sink) sink(std::move(image));
    }
    return !stopRequested;
}

// Seconds from the start of the picture track to this frame.
double MediaStream::State::frameTime(const AVFrame& frame) {
    const std::int64_t timestamp = frame.best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE) {
        lastFrameTime += frameInterval;
        return lastFrameTime;
    }
    if (zeroTimestamp == AV_NOPTS_VALUE) zeroTimestamp = timestamp;
    const AVRational timeBase = format->streams[pictureStream]->time_base;
    lastFrameTime =
        std::max(0.0, static_cast<double>(timestamp - zeroTimestamp) * av_q2d(timeBase));
    return lastFrameTime;
}

QImage MediaStream::State::toImage(const AVFrame& frame) {
    scaler.reset(sws_getCachedContext(
        scaler.release(), frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
        frame.width, frame.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return {};
    // AV_PIX_FMT_RGB32 is 0xAARRGGBB in the machine's byte order, as QImage's RGB32 is.
    QImage image = paddedImage(frame.width, frame.height);
    if (image.isNull()) return {};
    std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    return image;
}

MediaStream::MediaStream(const std::string& path, PlayedTracks tracks, AudioMixer& mixer,
                         FrameSink sink)
    : state_(std::make_unique<State>(mixer, std::move(sink))) {
    state_->open(path, tracks);
}

MediaStream::~MediaStream() {
    state_->stop();
}

Size MediaStream::pictureSize() const {
    if (state_->pictureStream < 0) return {};
    const AVCodecParameters& picture = *state_->format->streams[state_->pictureStream]->codecpar;
    return {picture.width, picture.height};
}

void MediaStream::start() {
    state_->start();
}

bool MediaStream::playing() const {
    return state_->playing();
}

}  // namespace velmora
