/*
 * Writes sound and video files for tests. WAV files are built byte by byte with a hand-made RIFF
 * header, and any other container is produced through libavformat and libavcodec, which pick it
 * from the file name. Sound is one tone (or a constant level) copied to both channels of a 44100
 * Hz stereo track, and pictures come from a PictureTrack's paint callback. writeMedia opens one
 * encoder per track and wraps it in a writer that converts RGB24 pixels or float samples into the
 * encoder's format. It then writes the header, feeds frames in time order, flushes each encoder
 * with a null frame and writes the trailer. Each writer holds references to its EncodedTrack and
 * PictureTrack or SoundTrack, so those must outlive it.
 */
#include "MediaFixtures.h"

#include "desktop/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace velmora::testing {
namespace {

constexpr int SoundRate = 44100;
constexpr int SoundChannels = 2;
constexpr int VariableSoundChunk = 1024;

// A frequency of zero gives a constant level. Otherwise it gives a sine: at 440 Hz, sample 25 lies
// at 25 / 44100 s, about 0.25 of a cycle, so it is close to the full level.
double sampleAt(const SoundTrack& sound, std::int64_t index) {
    if (sound.frequency == 0.0) return sound.level;
    const double seconds = static_cast<double>(index) / SoundRate;
    return sound.level * std::sin(2.0 * std::numbers::pi * sound.frequency * seconds);
}

// Rounds to whole samples: 0.3 s gives 13230.
std::int64_t sampleCount(const SoundTrack& sound) {
    return std::llround(sound.seconds * SoundRate);
}

// ---- WAV, byte by byte ----

void appendLittleEndian(std::string& bytes, std::uint64_t value, int size) {
    // Least significant byte first, and only size bytes: 0x1234 with size 2 appends 0x34 then
    // 0x12.
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// full = 2^(bits-1). At 16 bits, 1.0 gives 32768, clamped to 32767, and -1.0 gives -32768.
std::int64_t scaledInteger(double value, int bits) {
    const double full = std::ldexp(1.0, bits - 1);
    return std::clamp<std::int64_t>(std::llround(value * full), static_cast<std::int64_t>(-full),
                                    static_cast<std::int64_t>(full) - 1);
}

int bitsOf(WavSamples samples) {
    switch (samples) {
        case WavSamples::Unsigned8:
            return 8;
        case WavSamples::Signed16:
            return 16;
        case WavSamples::Signed24:
            return 24;
        case WavSamples::Signed32:
        case WavSamples::Float32:
            return 32;
    }
    // Reached only for a value outside the enum's cases.
    return 16;
}

void appendSample(std::string& bytes, double value, WavSamples samples) {
    switch (samples) {
        case WavSamples::Unsigned8:
            // 8-bit WAV samples are unsigned around 128: 0.0 gives 128, and -1.0 gives 0.
            appendLittleEndian(bytes, static_cast<std::uint64_t>(scaledInteger(value, 8) + 128), 1);
            return;
        case WavSamples::Float32: {
            const float single = static_cast<float>(value);
            std::uint32_t pattern = 0;
            // memcpy copies the float's bits into an integer without breaking aliasing rules.
            std::memcpy(&pattern, &single, sizeof pattern);
            appendLittleEndian(bytes, pattern, 4);
            return;
        }
        default: {
            const int bits = bitsOf(samples);
            // A negative value keeps its two's-complement bits in the low bytes, and only bits / 8
            // of them are written: -1 at 24 bits gives FF FF FF.
            appendLittleEndian(bytes, static_cast<std::uint64_t>(scaledInteger(value, bits)),
                               bits / 8);
        }
    }
}

// ---- FFmpeg encoding ----

struct OutputCloser {
    // Closes the output file only for formats that write to one and only once it has been opened,
    // then frees the context along with its streams.
    void operator()(AVFormatContext* output) const {
        if (output->pb && !(output->oformat->flags & AVFMT_NOFILE)) avio_closep(&output->pb);
        avformat_free_context(output);
    }
};
using ffmpeg::FrameFreer;
using ffmpeg::PacketFreer;
using ffmpeg::ResamplerFreer;
using ffmpeg::ScalerFreer;
using EncoderFreer = ffmpeg::CodecFreer;

// FFmpeg reports failure as a negative code. This turns it into an exception carrying
// av_strerror's text.
void check(int result, const std::string& what) {
    if (result >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(what + ": " + text);
}

template <typename T>
T* checked(T* pointer, const std::string& what) {
    if (!pointer) throw std::runtime_error(what);
    return pointer;
}

// The stream belongs to the format context; the encoder and frame belong to this struct.
struct EncodedTrack {
    AVStream* stream = nullptr;
    std::unique_ptr<AVCodecContext, EncoderFreer> encoder;
    std::unique_ptr<AVFrame, FrameFreer> frame;
    bool shortLastChunk = false;  // the encoder takes a last frame shorter than the others
};

AVCodecID soundCodecFor(const AVOutputFormat& format) {
    // AVI's usual sound codec needs an external encoder; plain PCM plays everywhere.
    if (std::string(format.name) == "avi") return AV_CODEC_ID_PCM_S16LE;
    return format.audio_codec;
}

EncodedTrack addTrack(AVFormatContext& output, const AVCodec& codec) {
    EncodedTrack track;
    track.stream = checked(avformat_new_stream(&output, nullptr), "cannot add a stream");
    track.encoder.reset(checked(avcodec_alloc_context3(&codec), "cannot allocate an encoder"));
    track.frame.reset(checked(av_frame_alloc(), "cannot allocate a frame"));
    // Lets encoders marked experimental be opened.
    track.encoder->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Must be set before avcodec_open2, so that containers which store codec data in their header
    // receive it as extradata.
    if (output.oformat->flags & AVFMT_GLOBALHEADER)
        track.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return track;
}

void finishOpening(EncodedTrack& track, const AVCodec& codec) {
    // The encoder is opened first, because avcodec_parameters_from_context copies what opening
    // settles, such as frame_size and extradata.
    check(avcodec_open2(track.encoder.get(), &codec, nullptr), "cannot open the encoder");
    check(avcodec_parameters_from_context(track.stream->codecpar, track.encoder.get()),
          "cannot describe the stream");
    // Only a starting value: the muxer may change it in avformat_write_header, which is why
    // writePackets rescales every packet.
    track.stream->time_base = track.encoder->time_base;
}

EncodedTrack openPictureEncoder(AVFormatContext& output, const PictureTrack& pictures) {
    const AVCodec* codec =
        checked(avcodec_find_encoder(AV_CODEC_ID_MPEG4), "no MPEG-4 encoder in this FFmpeg");
    EncodedTrack track = addTrack(output, *codec);
    AVCodecContext& encoder = *track.encoder;
    encoder.width = pictures.width;
    encoder.height = pictures.height;
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    encoder.time_base = {1, pictures.framesPerSecond};
    encoder.framerate = {pictures.framesPerSecond, 1};
    encoder.gop_size = 12;
    // Without B-frames, packets come out in the order the pictures went in.
    encoder.max_b_frames = 0;
    encoder.bit_rate = 4'000'000;
    finishOpening(track, *codec);

    AVFrame& frame = *track.frame;
    frame.format = encoder.pix_fmt;
    frame.width = encoder.width;
    frame.height = encoder.height;
    // Allocates the YUV420P planes that sws_scale writes into.
    check(av_frame_get_buffer(&frame, 0), "cannot allocate a picture");
    return track;
}

void requireSoundRate(const AVCodec& codec) {
    // A null list means the codec states no rates; otherwise the list ends with zero.
    if (!codec.supported_samplerates) return;
    for (const int* rate = codec.supported_samplerates; *rate; ++rate)
        if (*rate == SoundRate) return;
    throw std::runtime_error(std::string(codec.name) + " cannot encode 44100 Hz");
}

EncodedTrack openSoundEncoder(AVFormatContext& output, const SoundTrack& sound) {
    const AVCodec* codec =
        sound.codec.empty()
            ? checked(avcodec_find_encoder(soundCodecFor(*output.oformat)),
                      "no sound encoder for the container")
            : checked(avcodec_find_encoder_by_name(sound.codec.c_str()), "no " + sound.codec);
    EncodedTrack track = addTrack(output, *codec);
    AVCodecContext& encoder = *track.encoder;
    // Uses the codec's first listed sample format, or S16 when it lists none.
    encoder.sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    requireSoundRate(*codec);
    encoder.sample_rate = SoundRate;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    check(av_channel_layout_copy(&encoder.ch_layout, &stereo), "channel layout");
    encoder.time_base = {1, encoder.sample_rate};
    encoder.bit_rate = 192'000;
    finishOpening(track, *codec);

    // Either no fixed frame size or a variable one means any chunk length is accepted, so chunks
    // of 1024 samples are used.
    const bool anyChunk =
        encoder.frame_size == 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    track.shortLastChunk = anyChunk || (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    AVFrame& frame = *track.frame;
    frame.format = encoder.sample_fmt;
    frame.sample_rate = encoder.sample_rate;
    frame.nb_samples = anyChunk ? VariableSoundChunk : encoder.frame_size;
    check(av_channel_layout_copy(&frame.ch_layout, &encoder.ch_layout), "channel layout");
    check(av_frame_get_buffer(&frame, 0), "cannot allocate sound samples");
    return track;
}

void writePackets(AVFormatContext& output, EncodedTrack& track) {
    std::unique_ptr<AVPacket, PacketFreer> packet(checked(av_packet_alloc(), "packet"));
    // Drains every packet that is ready; a non-zero result (more input needed, or end of stream)
    // ends the loop.
    while (avcodec_receive_packet(track.encoder.get(), packet.get()) == 0) {
        av_packet_rescale_ts(packet.get(), track.encoder->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // av_interleaved_write_frame takes the packet's data and leaves it blank, so the same
        // packet can be reused on the next pass.
        check(av_interleaved_write_frame(&output, packet.get()), "cannot write a packet");
    }
}

// A null frame puts the encoder into draining mode, and writePackets then collects the packets it
// still holds.
void encode(AVFormatContext& output, EncodedTrack& track, const AVFrame* frame) {
    check(avcodec_send_frame(track.encoder.get(), frame), "cannot encode");
    writePackets(output, track);
}

class PictureWriter {
  public:
    // The scaler only changes the pixel format (RGB24 to YUV420P); the size stays the same.
    PictureWriter(const PictureTrack& pictures, EncodedTrack& track)
        : pictures_(pictures),
          track_(track),
          rgb_(static_cast<std::size_t>(pictures.width) * pictures.height * 3),
          scaler_(checked(sws_getContext(pictures.width, pictures.height, AV_PIX_FMT_RGB24,
                                         pictures.width, pictures.height, AV_PIX_FMT_YUV420P,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr),
                          "cannot convert pictures")) {}

    void write(AVFormatContext& output, int index) {
        paint(index);
        AVFrame& frame = *track_.frame;
        // The encoder may still hold the previous picture's buffers; this gives the frame buffers
        // of its own before they are overwritten.
        check(av_frame_make_writable(&frame), "picture buffer");
        const std::uint8_t* source[1] = {rgb_.data()};
        const int stride[1] = {pictures_.width * 3};
        sws_scale(scaler_.get(), source, stride, 0, pictures_.height, frame.data, frame.linesize);
        // With a time base of 1/framesPerSecond, the picture's index is its timestamp.
        frame.pts = index;
        encode(output, track_, &frame);
    }

  private:
    void paint(int index) {
        std::uint8_t* pixel = rgb_.data();
        for (int y = 0; y < pictures_.height; ++y) {
            for (int x = 0; x < pictures_.width; ++x) {
                // Colours are read as 0x00RRGGBB: red from bits 16 to 23, blue from the low byte.
                const std::uint32_t colour = pictures_.paint(index, x, y);
                *pixel++ = static_cast<std::uint8_t>(colour >> 16);
                *pixel++ = static_cast<std::uint8_t>(colour >> 8);
                *pixel++ = static_cast<std::uint8_t>(colour);
            }
        }
    }

    const PictureTrack& pictures_;
    EncodedTrack& track_;
    std::vector<std::uint8_t> rgb_;
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
};

class SoundWriter {
  public:
    // Converts interleaved float stereo at 44100 Hz into the encoder's layout, sample format and
    // rate.
    SoundWriter(const SoundTrack& sound, EncodedTrack& track)
        : sound_(sound),
          track_(track),
          total_(sampleCount(sound)),
          fullChunk_(track.frame->nb_samples) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // not const for FFmpeg 5
        SwrContext* created = nullptr;
        check(swr_alloc_set_opts2(&created, &track.encoder->ch_layout, track.encoder->sample_fmt,
                                  track.encoder->sample_rate, &stereo, AV_SAMPLE_FMT_FLT, SoundRate,
                                  0, nullptr),
              "sound conversion");
        converter_.reset(created);
        check(swr_init(converter_.get()), "sound conversion");
    }

    // Compares samples fed to the encoder with the track's total; padding can push written_ past
    // total_.
    bool done() const { return written_ >= total_; }
    std::int64_t written() const { return written_; }

    // One encoder frame; the last one is padded with silence where the encoder wants whole
    // frames.
    void write(AVFormatContext& output) {
        AVFrame& frame = *track_.frame;
        // With 1024-sample chunks, 13230 samples end in a chunk of 942 when short last chunks are
        // allowed. Otherwise the last chunk is 1024 samples, whose final 82 stay zero from the
        // vector's initial fill.
        const int chunk =
            track_.shortLastChunk
                ? static_cast<int>(std::min<std::int64_t>(fullChunk_, total_ - written_))
                : fullChunk_;
        frame.nb_samples = chunk;
        std::vector<float> samples(static_cast<std::size_t>(chunk) * SoundChannels, 0.0f);
        for (int i = 0; i < chunk && written_ + i < total_; ++i) {
            const float value = static_cast<float>(sampleAt(sound_, written_ + i));
            samples[2 * i] = value;
            samples[2 * i + 1] = value;
        }
        check(av_frame_make_writable(&frame), "sound buffer");
        const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
        check(swr_convert(converter_.get(), frame.data, chunk, source, chunk), "sound conversion");
        // The timestamp counts samples, in the encoder's 1/44100 time base.
        frame.pts = written_;
        written_ += chunk;
        encode(output, track_, &frame);
    }

  private:
    const SoundTrack& sound_;
    EncodedTrack& track_;
    std::int64_t total_;
    int fullChunk_;
    std::int64_t written_ = 0;
    std::unique_ptr<SwrContext, ResamplerFreer> converter_;
};

}  // namespace

// Splits the frames into equal runs, one per colour. The min keeps frame indexes at or past
// frameCount on the last colour.
PictureTrack solidColours(int width, int height, int frameCount,
                          std::vector<std::uint32_t> colours) {
    PictureTrack track;
    track.width = width;
    track.height = height;
    track.frameCount = frameCount;
    track.paint = [colours = std::move(colours), frameCount](int frame, int, int) {
        const std::size_t run = colours.size() * static_cast<std::size_t>(frame) / frameCount;
        return colours[std::min(run, colours.size() - 1)];
    };
    return track;
}

void writeWav(const std::string& path, const SoundTrack& sound, WavSamples samples) {
    const int bits = bitsOf(samples);
    // For 16-bit stereo: 2 * 16 / 8 = 4 bytes per sample frame.
    const int blockAlign = SoundChannels * bits / 8;
    const std::int64_t frames = sampleCount(sound);
    std::string data;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double value = sampleAt(sound, i);
        for (int channel = 0; channel < SoundChannels; ++channel)
            appendSample(data, value, samples);
    }
    std::string bytes = "RIFF";
    // The RIFF size counts what follows it: 4 bytes ("WAVE") + 24 (fmt chunk) + 8 (data chunk
    // header) + data = 36 + data.
    appendLittleEndian(bytes, 36 + data.size(), 4);
    bytes += "WAVEfmt ";
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, samples == WavSamples::Float32 ? 3 : 1, 2);  // IEEE float or PCM
    appendLittleEndian(bytes, SoundChannels, 2);
    appendLittleEndian(bytes, SoundRate, 4);
    // Bytes per second: 44100 * 4 = 176400 for 16-bit stereo.
    appendLittleEndian(bytes, static_cast<std::uint64_t>(SoundRate) * blockAlign, 4);
    appendLittleEndian(bytes, blockAlign, 2);
    appendLittleEndian(bytes, bits, 2);
    bytes += "data";
    appendLittleEndian(bytes, data.size(), 4);
    bytes += data;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checks the stream after writing, so a failed open or write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeMedia(const std::string& path, const std::optional<PictureTrack>& pictures,
                const std::optional<SoundTrack>& sound) {
    AVFormatContext* created = nullptr;
    // The container is guessed from the path's extension; an unknown one throws.
    check(avformat_alloc_output_context2(&created, nullptr, nullptr, path.c_str()),
          "no container for " + path);
    std::unique_ptr<AVFormatContext, OutputCloser> output(created);

    std::optional<EncodedTrack> pictureTrack, soundTrack;
    // Both streams must exist before avformat_write_header, and each writer reads its track's
    // frame size, so the encoders are opened first.
    if (pictures) pictureTrack = openPictureEncoder(*output, *pictures);
    if (sound) soundTrack = openSoundEncoder(*output, *sound);
    std::optional<PictureWriter> pictureWriter;
    std::optional<SoundWriter> soundWriter;
    if (pictures) pictureWriter.emplace(*pictures, *pictureTrack);
    if (sound) soundWriter.emplace(*sound, *soundTrack);

    // Some formats handle their own output and have no file to open.
    if (!(output->oformat->flags & AVFMT_NOFILE))
        check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot create " + path);
    check(avformat_write_header(output.get(), nullptr), "cannot write the header of " + path);

    // Frames go in time order, so the container interleaves both tracks closely.
    int pictureIndex = 0;
    // av_compare_ts compares the picture index (in 1/fps) with samples written (in 1/44100), and a
    // picture goes first on a tie. At 25 fps, picture 1 lies at 0.04 s, so sound is written until
    // at least 1764 samples.
    for (;;) {
        const bool picturesLeft = pictures && pictureIndex < pictures->frameCount;
        const bool soundLeft = soundWriter && !soundWriter->done();
        if (!picturesLeft && !soundLeft) break;
        const bool pictureNext =
            picturesLeft &&
            (!soundLeft ||
             av_compare_ts(pictureIndex, pictureTrack->encoder->time_base, soundWriter->written(),
                           soundTrack->encoder->time_base) <= 0);
        if (pictureNext)
            pictureWriter->write(*output, pictureIndex++);
        else
            soundWriter->write(*output);
    }
    // Flushes each encoder so its buffered packets reach the file before the trailer.
    if (pictureTrack) encode(*output, *pictureTrack, nullptr);
    if (soundTrack) encode(*output, *soundTrack, nullptr);
    check(av_write_trailer(output.get()), "cannot finish " + path);
}

bool canWriteSound(const std::string& extension) {
    // Guesses the container from a file name with that extension, then asks whether its sound
    // codec has an encoder in this FFmpeg build.
    const AVOutputFormat* format = av_guess_format(nullptr, ("sound" + extension).c_str(), nullptr);
    return format && avcodec_find_encoder(soundCodecFor(*format)) != nullptr;
}

}  // namespace velmora::testing
