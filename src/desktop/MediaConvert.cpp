/*
 * Inspects media files and rewrites them in forms a web browser plays. openInput opens a file and
 * picks its best video and audio streams. classifyForBrowser uses those streams to report whether
 * the file plays as it is, must become WebM (video) or must become WAV (sound), and probeVideoSize
 * reads the picture size. convertMediaForBrowser passes an opened Input to a Converter. Its
 * constructor sets up the output, encoders, scaler, resampler and sample fifo, then writes the
 * header. Its run reads packets, decodes, converts and encodes them, then drains every stage and
 * writes the trailer. Failures are thrown as MediaError.
 */
#include "desktop/MediaModule.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <string_view>

#include "desktop/FfmpegHandles.h"
#include "platform/Errors.h"

namespace velmora {

namespace {

using namespace ffmpeg;

struct FifoFreer {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
struct OutputCloser {
    // The output file is opened only after the encoders, so a Converter that throws during setup
    // may have no pb to close.
    void operator()(AVFormatContext* output) const {
        if (output->pb) avio_closep(&output->pb);
        avformat_free_context(output);
    }
};
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoFreer>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;

// FFmpeg reports failure as a negative code. The library's text for that code is appended to what
// after a colon.
void check(int result, const std::string& what) {
    if (result >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw MediaError(what + ": " + text);
}

template <typename T>
T* checked(T* pointer, const std::string& what) {
    if (!pointer) throw MediaError(what);
    return pointer;
}

struct Input {
    InputPtr format;
    int video = -1;  // stream indexes; -1 when there is none
    int audio = -1;
    // A missing track yields AV_CODEC_ID_NONE, so the kind tests can accept "no audio" the same
    // way they accept a listed codec.
    AVCodecID codec(int stream) const {
        return stream < 0 ? AV_CODEC_ID_NONE : format->streams[stream]->codecpar->codec_id;
    }
};

Input openInput(const std::string& path) {
    // What goes wrong reaches the author as a MediaError; the library's own notes would only
    // clutter the terminal.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* opened = nullptr;
    // On failure avformat_open_input releases the context itself. The pointer is therefore wrapped
    // only once opening has succeeded.
    check(avformat_open_input(&opened, path.c_str(), nullptr, nullptr), "cannot open " + path);
    // From here on, InputPtr closes the input if probing the streams throws.
    Input input{InputPtr(opened)};
    check(avformat_find_stream_info(opened, nullptr), "cannot read " + path);
    input.video = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    input.audio = av_find_best_stream(opened, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // The cover picture of a sound file is no video.
    if (input.video >= 0 &&
        (opened->streams[input.video]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        input.video = -1;
    // av_find_best_stream returns a negative error code, not necessarily -1, when nothing is
    // found. This folds every such code into -1, which codec() and the callers test for.
    input.video = std::max(input.video, -1);
    input.audio = std::max(input.audio, -1);
    return input;
}

// FFmpeg names a demuxer by every format it reads: "matroska,webm", "mov,mp4,m4a,3gp,3g2,mj2".
bool containerIs(const Input& input, std::string_view name) {
    std::string_view names = input.format->iformat->name;
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        // Matches whole names only: "mp4" matches within "mov,mp4,m4a", but "mp" matches nothing.
        // When no comma is left, substr(0, npos) yields the last name.
        if (names.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return false;
}

template <typename... Ids>
bool isOneOf(AVCodecID codec, Ids... ids) {
    // A fold over every id. With no ids the result is false.
    return ((codec == ids) || ...);
}

// A video plays as it is only in two cases: WebM with VP8 or VP9 and Vorbis, Opus or no sound, or
// an MP4-family container with H.264 and AAC, MP3 or no sound. Every other video, such as VP9
// video in MP4, is marked for conversion to WebM.
BrowserMedia videoKind(const Input& input) {
    const AVCodecID video = input.codec(input.video), audio = input.codec(input.audio);
    const bool webm = containerIs(input, "webm") &&
                      isOneOf(video, AV_CODEC_ID_VP8, AV_CODEC_ID_VP9) &&
                      isOneOf(audio, AV_CODEC_ID_NONE, AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS);
    const bool mp4 = containerIs(input, "mp4") && video == AV_CODEC_ID_H264 &&
                     isOneOf(audio, AV_CODEC_ID_NONE, AV_CODEC_ID_AAC, AV_CODEC_ID_MP3);
    return webm || mp4 ? BrowserMedia::Plays : BrowserMedia::AsWebm;
}

// Plays as it is: WAV holding one of the listed PCM formats, MP3 in an MP3 file, or Vorbis or Opus
// in Ogg or WebM. Anything else is marked for conversion to WAV.
BrowserMedia soundKind(const Input& input) {
    const AVCodecID audio = input.codec(input.audio);
    const bool plays =
        (containerIs(input, "wav") &&
         isOneOf(audio, AV_CODEC_ID_PCM_U8, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE,
                 AV_CODEC_ID_PCM_S32LE, AV_CODEC_ID_PCM_F32LE)) ||
        (containerIs(input, "mp3") && audio == AV_CODEC_ID_MP3) ||
        ((containerIs(input, "ogg") || containerIs(input, "webm")) &&
         isOneOf(audio, AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS));
    return plays ? BrowserMedia::Plays : BrowserMedia::AsWav;
}

// Throws a MediaError naming the codec when this FFmpeg has no decoder for it. The returned
// decoder is opened with the stream's own parameters.
CodecPtr openDecoder(const AVStream& stream) {
    const AVCodec* codec = checked(
        avcodec_find_decoder(stream.codecpar->codec_id),
        "no decoder for the file's " + std::string(avcodec_get_name(stream.codecpar->codec_id)));
    CodecPtr decoder(checked(avcodec_alloc_context3(codec), "cannot allocate a decoder"));
    check(avcodec_parameters_to_context(decoder.get(), stream.codecpar), "cannot read a track");
    check(avcodec_open2(decoder.get(), codec, nullptr), "cannot open the decoder");
    return decoder;
}

// One track of the converted file: its input's decoder, its encoder and its stream.
struct Track {
    // The index of the source stream, matched against each packet's stream_index. It stays -1 for
    // a track that is not converted, and no packet carries that index.
    int input = -1;
    CodecPtr decoder;
    CodecPtr encoder;
    // Owned by the output context and valid as long as output_ is.
    AVStream* stream = nullptr;
};

class Converter {
  public:
    // Tracks must be added and their encoders opened before avio_open and avformat_write_header,
    // because the header describes every stream's parameters. When converting to WAV, video is
    // ignored, so a file with video only throws "no track that can be played".
    Converter(Input input, const std::string& target, BrowserMedia kind)
        : input_(std::move(input)), kind_(kind) {
        AVFormatContext* output = nullptr;
        check(avformat_alloc_output_context2(
                  &output, nullptr, kind == BrowserMedia::AsWav ? "wav" : "webm", target.c_str()),
              "cannot write " + target);
        output_.reset(output);
        if (kind == BrowserMedia::AsWebm && input_.video >= 0) openVideo();
        if (input_.audio >= 0) openAudio();
        if (!video_.encoder && !audio_.encoder) throw MediaError("no track that can be played");
        // The target file is created only once every encoder is open, so a failure during setup
        // leaves no file on disk.
        check(avio_open(&output_->pb, target.c_str(), AVIO_FLAG_WRITE), "cannot write " + target);
        check(avformat_write_header(output_.get(), nullptr), "cannot write " + target);
    }

    void run(const std::function<void(double)>& progress) {
        PacketPtr packet(checked(av_packet_alloc(), "cannot allocate a packet"));
        // The container's duration is in AV_TIME_BASE units. An unknown or non-positive duration
        // becomes 0, which suppresses progress reports until the final 1.0.
        const double duration = input_.format->duration > 0
                                    ? static_cast<double>(input_.format->duration) / AV_TIME_BASE
                                    : 0.0;
        while (av_read_frame(input_.format.get(), packet.get()) >= 0) {
            // Packets of other streams are dropped, such as subtitles or a second audio track.
            // When converting to WAV, video packets are dropped too, because video_ then has no
            // encoder.
            Track* track = packet->stream_index == video_.input   ? &video_
                           : packet->stream_index == audio_.input ? &audio_
                                                                  : nullptr;
            if (track && track->encoder) {
                // Progress is pts times the stream's time base divided by the duration, clamped to
                // 0..1. For example, pts 450000 in a 1/90000 time base over a 10 s file gives 0.5.
                if (progress && duration > 0 && packet->pts != AV_NOPTS_VALUE)
                    progress(std::clamp(
                        packet->pts * av_q2d(input_.format->streams[track->input]->time_base) /
                            duration,
                        0.0, 1.0));
                decode(*track, packet.get());
            }
            av_packet_unref(packet.get());
        }
        // Drains in order: a null packet flushes the decoder, the resampler and fifo leftovers are
        // then encoded for sound, and a null frame finally makes the encoder emit its buffered
        // packets before the trailer.
        for (Track* track : {&video_, &audio_}) {
            if (!track->encoder) continue;
            decode(*track, nullptr);
            if (track == &audio_) flushSound();
            encode(*track, nullptr);
        }
        check(av_write_trailer(output_.get()), "cannot finish the file");
        if (progress) progress(1.0);
    }

  private:
    // The encoder is allocated here but not opened. The caller sets its size, format and time
    // base, then calls finishOpening. The global-header flag must be set before avcodec_open2 for
    // it to take effect.
    Track openTrack(int input, AVCodecID encoderId) {
        Track track;
        track.input = input;
        track.decoder = openDecoder(*input_.format->streams[input]);
        const AVCodec* codec =
            checked(avcodec_find_encoder(encoderId),
                    std::string("no ") + avcodec_get_name(encoderId) + " encoder in this FFmpeg");
        track.encoder.reset(checked(avcodec_alloc_context3(codec), "cannot allocate an encoder"));
        track.stream = checked(avformat_new_stream(output_.get(), nullptr), "cannot add a track");
        if (output_->oformat->flags & AVFMT_GLOBALHEADER)
            track.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        return track;
    }

    void finishOpening(Track& track) {
        check(avcodec_open2(track.encoder.get(), track.encoder->codec, nullptr),
              "cannot open the encoder");
        check(avcodec_parameters_from_context(track.stream->codecpar, track.encoder.get()),
              "cannot describe a track");
        // The muxer may change the stream's time base at avformat_write_header. For that reason
        // encode rescales every packet from the encoder's time base to the stream's.
        track.stream->time_base = track.encoder->time_base;
    }

    void openVideo() {
        video_ = openTrack(input_.video, AV_CODEC_ID_VP8);
        AVCodecContext& encoder = *video_.encoder;
        const AVCodecContext& decoder = *video_.decoder;
        AVRational rate =
            av_guess_frame_rate(input_.format.get(), input_.format->streams[input_.video], nullptr);
        // Falls back to 25 fps when no rate can be guessed. The time base is the inverse rate, for
        // example 1/25, so picture timestamps count frames.
        if (rate.num <= 0 || rate.den <= 0) rate = {25, 1};
        encoder.width = decoder.width;
        encoder.height = decoder.height;
        encoder.pix_fmt = AV_PIX_FMT_YUV420P;
        encoder.time_base = av_inv_q(rate);
        encoder.framerate = rate;
        encoder.bit_rate = 2'000'000;
        // Speed over size: exporting a game should take seconds, and the pictures of a game's
        // videos are small.
        av_opt_set(encoder.priv_data, "deadline", "realtime", 0);
        av_opt_set_int(encoder.priv_data, "cpu-used", 8, 0);
        finishOpening(video_);
        // Built once from the decoder's size and pixel format as they were at opening. It converts
        // to YUV420P at the same size.
        scaler_.reset(checked(sws_getContext(decoder.width, decoder.height, decoder.pix_fmt,
                                             encoder.width, encoder.height, encoder.pix_fmt,
                                             SWS_BILINEAR, nullptr, nullptr, nullptr),
                              "cannot convert the pictures"));
        // One reusable picture. addPicture makes it writable before each use, because the encoder
        // may still hold a reference to the previous contents.
        picture_.reset(checked(av_frame_alloc(), "cannot allocate a picture"));
        picture_->format = encoder.pix_fmt;
        picture_->width = encoder.width;
        picture_->height = encoder.height;
        check(av_frame_get_buffer(picture_.get(), 0), "cannot allocate a picture");
    }

    void openAudio() {
        const bool wav = kind_ == BrowserMedia::AsWav;
        // WAV output gets 16-bit PCM; WebM output gets Vorbis with planar float samples.
        audio_ = openTrack(input_.audio, wav ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_VORBIS);
        AVCodecContext& encoder = *audio_.encoder;
        AVCodecContext& decoder = *audio_.decoder;
        // Files that name only their number of channels have them in the usual order.
        if (decoder.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&decoder.ch_layout, decoder.ch_layout.nb_channels);
        encoder.sample_fmt = wav ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        encoder.sample_rate = decoder.sample_rate;
        // Mono stays mono; more channels than two are mixed down to stereo.
        av_channel_layout_default(&encoder.ch_layout, decoder.ch_layout.nb_channels == 1 ? 1 : 2);
        // A time base of one sample, so sound timestamps count samples, the same unit as
        // soundWritten_.
        encoder.time_base = {1, encoder.sample_rate};
        encoder.bit_rate = 160'000;
        finishOpening(audio_);

        SwrContext* resampler = nullptr;
        // The resampler changes the channel layout and sample format but keeps the sample rate.
        check(swr_alloc_set_opts2(&resampler, &encoder.ch_layout, encoder.sample_fmt,
                                  encoder.sample_rate, &decoder.ch_layout, decoder.sample_fmt,
                                  decoder.sample_rate, 0, nullptr),
              "cannot convert the sound");
        resampler_.reset(resampler);
        check(swr_init(resampler), "cannot convert the sound");
        // 4096 is only the initial capacity; av_audio_fifo_write grows the fifo as needed.
        fifo_.reset(
            checked(av_audio_fifo_alloc(encoder.sample_fmt, encoder.ch_layout.nb_channels, 4096),
                    "cannot allocate sound samples"));
        // PCM takes any number of samples at a time; Vorbis takes its own frame size.
        chunk_ = encoder.frame_size > 0 ? encoder.frame_size : 4096;
    }

    // A null packet puts the decoder into draining, and the loop then collects its last frames. A
    // failed send is skipped only for a real packet; when draining, the loop still runs.
    void decode(Track& track, const AVPacket* packet) {
        // A damaged packet is skipped, as playback skips it.
        if (avcodec_send_packet(track.decoder.get(), packet) < 0 && packet) return;
        FramePtr frame(checked(av_frame_alloc(), "cannot allocate a frame"));
        // Receives until the decoder has no more frames for now. Each frame is unreferenced so the
        // same AVFrame can be filled again.
        while (avcodec_receive_frame(track.decoder.get(), frame.get()) == 0) {
            if (&track == &video_)
                addPicture(*frame);
            else
                addSound(*frame);
            av_frame_unref(frame.get());
        }
    }

    void addPicture(const AVFrame& frame) {
        check(av_frame_make_writable(picture_.get()), "cannot write a picture");
        sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, picture_->data,
                  picture_->linesize);
        const AVRational from = input_.format->streams[video_.input]->time_base;
        // Converts the source timestamp into frame counts. A frame with no timestamp takes the
        // next free slot.
        std::int64_t pts =
            frame.best_effort_timestamp == AV_NOPTS_VALUE
                ? nextPicture_
                : av_rescale_q(frame.best_effort_timestamp, from, video_.encoder->time_base);
        // Pictures stay in order whatever the file's own timestamps say.
        pts = std::max(pts, nextPicture_);
        picture_->pts = pts;
        // nextPicture_ stays one past the last timestamp used. Rescaled timestamps 0, 1, 1 are
        // written as 0, 1, 2.
        nextPicture_ = pts + 1;
        encode(video_, picture_.get());
    }

    void addSound(const AVFrame& frame) {
        // An upper bound on the output from this frame plus whatever the resampler still buffers.
        // The conversion buffer is sized to it.
        const int most = swr_get_out_samples(resampler_.get(), frame.nb_samples);
        if (most <= 0) return;
        // extended_data reaches every channel plane, including planar layouts with more channels
        // than data holds.
        storeSound(most, const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
        encodeWholeChunks();
    }

    // Converts count input samples (none: what the resampler still holds) into the fifo.
    void storeSound(int most, const std::uint8_t** samples, int count) {
        std::uint8_t** converted = nullptr;
        const AVCodecContext& encoder = *audio_.encoder;
        check(av_samples_alloc_array_and_samples(&converted, nullptr, encoder.ch_layout.nb_channels,
                                                 most, encoder.sample_fmt, 0),
              "cannot allocate sound samples");
        const int made = swr_convert(resampler_.get(), converted, most, samples, count);
        // Only the samples actually made go into the fifo. The buffer is freed before the result
        // is checked, so a conversion error does not leak it.
        if (made > 0) av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted), made);
        av_freep(&converted[0]);
        av_freep(&converted);
        check(made, "cannot convert the sound");
    }

    // Each full chunk is encoded; fewer than chunk_ samples wait in the fifo for the next frame or
    // for the flush.
    void encodeWholeChunks() {
        while (av_audio_fifo_size(fifo_.get()) >= chunk_) encodeSoundChunk(chunk_);
    }

    // Called once, after the decoder has drained. It empties the resampler with null input,
    // encodes the whole chunks, then encodes one last shorter chunk if any samples remain.
    void flushSound() {
        const int most = swr_get_out_samples(resampler_.get(), 0);
        if (most > 0) storeSound(most, nullptr, 0);
        encodeWholeChunks();
        if (const int rest = av_audio_fifo_size(fifo_.get()); rest > 0) encodeSoundChunk(rest);
    }

    void encodeSoundChunk(int count) {
        const AVCodecContext& encoder = *audio_.encoder;
        FramePtr frame(checked(av_frame_alloc(), "cannot allocate sound samples"));
        frame->nb_samples = count;
        frame->format = encoder.sample_fmt;
        frame->sample_rate = encoder.sample_rate;
        check(av_channel_layout_copy(&frame->ch_layout, &encoder.ch_layout), "channel layout");
        check(av_frame_get_buffer(frame.get(), 0), "cannot allocate sound samples");
        av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->data), count);
        // Timestamps are consecutive sample counts: a 4096-sample chunk at 0 is followed by one at
        // 4096.
        frame->pts = soundWritten_;
        soundWritten_ += count;
        encode(audio_, frame.get());
    }

    // A null frame signals the end of the stream, and the loop then drains the encoder.
    // av_interleaved_write_frame takes over the packet's data and orders audio and video by time,
    // so the same packet can receive the next result.
    void encode(Track& track, const AVFrame* frame) {
        check(avcodec_send_frame(track.encoder.get(), frame), "cannot encode");
        PacketPtr packet(checked(av_packet_alloc(), "cannot allocate a packet"));
        while (avcodec_receive_packet(track.encoder.get(), packet.get()) == 0) {
            av_packet_rescale_ts(packet.get(), track.encoder->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            check(av_interleaved_write_frame(output_.get(), packet.get()), "cannot write");
        }
    }

    Input input_;
    BrowserMedia kind_;
    OutputPtr output_;
    Track video_, audio_;
    ScalerPtr scaler_;
    FramePtr picture_;
    // The first picture slot not yet used, in the encoder's frame units.
    std::int64_t nextPicture_ = 0;
    ResamplerPtr resampler_;
    FifoPtr fifo_;
    // The number of samples given to each sound encode, fixed in openAudio.
    int chunk_ = 0;
    // The number of samples sent to the audio encoder so far, which is also the next chunk's
    // timestamp.
    std::int64_t soundWritten_ = 0;
};

}  // namespace

// Video takes priority over sound. A file whose only picture is a cover is judged as sound. A file
// that cannot be opened, or that has neither kind of track, is Unusable.
BrowserMedia classifyForBrowser(const std::string& path) {
    try {
        const Input input = openInput(path);
        if (input.video >= 0) return videoKind(input);
        if (input.audio >= 0) return soundKind(input);
    } catch (const MediaError&) {
    }
    return BrowserMedia::Unusable;
}

// Reads the size from the stream parameters found while probing, without decoding any picture.
std::optional<Size> probeVideoSize(const std::string& path) {
    try {
        const Input input = openInput(path);
        if (input.video < 0) return std::nullopt;
        const AVCodecParameters& picture = *input.format->streams[input.video]->codecpar;
        return Size{picture.width, picture.height};
    } catch (const MediaError&) {
        return std::nullopt;
    }
}

void convertMediaForBrowser(const std::string& path, const std::string& target, BrowserMedia kind,
                            const std::function<void(double)>& progress) {
    // Unlike the two entry points above, this one does not catch MediaError; failures reach the
    // caller. Destroying the temporary Converter closes the output and releases every codec.
    Converter(openInput(path), target, kind).run(progress);
}

}  // namespace velmora
