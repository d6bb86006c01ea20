// Sounds and videos made playable for a web browser: which files need converting, and what the
// conversion writes.
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>

#include "desktop/MediaFixtures.h"
#include "platform/Errors.h"
#include "platform/MediaConvert.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::PictureTrack;
using testing::SoundTrack;
using testing::TempDir;

// What a browser would find in a file: its container, its tracks' codecs, the pictures' size
// and the length.
struct Probed {
    // Holds libavformat's demuxer name, which for a WebM file is "matroska,webm".
    std::string container;
    std::string video, audio;  // codec names; empty when there is no such track
    // Taken from the last video stream when there are several.
    int width = 0, height = 0;
    double seconds = 0;
};

// If the file cannot be opened, this returns a default Probed, and every comparison against it
// then fails.
Probed probe(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return {};
    // Fills in codec parameters that some containers leave out of their headers; its result is not
    // checked.
    avformat_find_stream_info(format, nullptr);
    Probed probed;
    probed.container = format->iformat->name;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters& codec = *format->streams[i]->codecpar;
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
            probed.video = avcodec_get_name(codec.codec_id);
            probed.width = codec.width;
            probed.height = codec.height;
        } else if (codec.codec_type == AVMEDIA_TYPE_AUDIO) {
            probed.audio = avcodec_get_name(codec.codec_id);
        }
    }
    // The duration is in AV_TIME_BASE units (microseconds): for example, 1000000 becomes 1.0
    // second.
    probed.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    avformat_close_input(&format);
    return probed;
}

// With 2 colours and 25 frames, frames 0 to 12 give run 2 * frame / 25 = 0 (blue) and frames 13 to
// 24 give run 1 (red). The colours are read as 0x00RRGGBB by the picture writer.
PictureTrack blueThenRed() {
    return testing::solidColours(96, 64, 25, {0x0000FF, 0xFF0000});
}

TEST(BrowserMedia, TellsWhichFilesABrowserPlaysAsTheyAre) {
    TempDir dir;
    testing::writeWav(dir.file("pcm.wav"), SoundTrack{0.3, 440.0});
    testing::writeWav(dir.file("float.wav"), SoundTrack{0.3, 440.0}, testing::WavSamples::Float32);
    testing::writeMedia(dir.file("adpcm.wav"), std::nullopt,
                        SoundTrack{0.3, 440.0, 0.5, "adpcm_ms"});
    testing::writeMedia(dir.file("clip.avi"), blueThenRed(), SoundTrack{1.0, 440.0});
    testing::writeMedia(dir.file("silent.avi"), blueThenRed(), std::nullopt);
    // Begins the way an AVI file would, but holds no usable streams.
    dir.write("broken.avi", "RIFF\x10\x01\x01\x01AVI LIST not really a video");
    const struct {
        const char* file;
        BrowserMedia kind;
    } cases[] = {
        {"pcm.wav", BrowserMedia::Plays},        {"float.wav", BrowserMedia::Plays},
        {"adpcm.wav", BrowserMedia::AsWav},      {"clip.avi", BrowserMedia::AsWebm},
        {"silent.avi", BrowserMedia::AsWebm},    {"broken.avi", BrowserMedia::Unusable},
        {"missing.wav", BrowserMedia::Unusable},
    };
    // "missing.wav" is never written, so it checks how a file that does not exist is classed.
    for (const auto& each : cases)
        EXPECT_EQ(BrowserMediaOf(dir.file(each.file)), each.kind) << each.file;
}

TEST(BrowserMedia, CompressedSoundsPlayWhereTheBrowserReadsThem) {
    TempDir dir;
    for (const char* extension : {".mp3", ".ogg"}) {
        // Skipped when this FFmpeg build has no encoder for that container's sound codec.
        if (!testing::canWriteSound(extension)) continue;
        const std::string file = dir.file(std::string("sound") + extension);
        testing::writeMedia(file, std::nullopt, SoundTrack{0.3, 440.0});
        EXPECT_EQ(BrowserMediaOf(file), BrowserMedia::Plays) << extension;
    }
}

TEST(ConvertForBrowser, AnAviBecomesWebmWithItsPicturesSoundAndLength) {
    TempDir dir;
    testing::writeMedia(dir.file("clip.avi"), blueThenRed(), SoundTrack{1.0, 440.0});
    // The progress callback must never go backwards or above 1, and must end at exactly 1.0.
    double lastFraction = -1;
    bool inOrder = true;
    ConvertForBrowser(dir.file("clip.avi"), dir.file("clip.webm"), BrowserMedia::AsWebm,
                      [&](double fraction) {
                          inOrder = inOrder && fraction >= lastFraction && fraction <= 1.0;
                          lastFraction = fraction;
                      });
    const Probed converted = probe(dir.file("clip.webm"));
    EXPECT_EQ(converted.container, "matroska,webm");
    EXPECT_EQ(converted.video, "vp8");
    EXPECT_EQ(converted.audio, "vorbis");
    EXPECT_EQ(converted.width, 96);
    EXPECT_EQ(converted.height, 64);
    // Allows 0.1 s either way, since encoders pad or round to whole frames.
    EXPECT_NEAR(converted.seconds, 1.0, 0.1);
    EXPECT_EQ(BrowserMediaOf(dir.file("clip.webm")), BrowserMedia::Plays);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(lastFraction, 1.0);
}

TEST(ConvertForBrowser, AnAdpcmSoundBecomesPlainPcmOfTheSameLength) {
    TempDir dir;
    testing::writeMedia(dir.file("voice.wav"), std::nullopt,
                        SoundTrack{0.5, 440.0, 0.5, "adpcm_ms"});
    // BrowserMedia::AsWav writes a WAV file next to the source under the name given here.
    ConvertForBrowser(dir.file("voice.wav"), dir.file("voice.wav.wav"), BrowserMedia::AsWav);
    const Probed converted = probe(dir.file("voice.wav.wav"));
    EXPECT_EQ(converted.audio, "pcm_s16le");
    // 0.05 s either way: ADPCM blocks can round the length slightly.
    EXPECT_NEAR(converted.seconds, 0.5, 0.05);
    EXPECT_EQ(BrowserMediaOf(dir.file("voice.wav.wav")), BrowserMedia::Plays);
}

TEST(VideoSizeOf, IsTheSizeOfAVideosPicturesAndNothingForOtherFiles) {
    TempDir dir;
    testing::writeMedia(dir.file("clip.avi"), blueThenRed(), SoundTrack{0.5, 440.0});
    testing::writeMedia(dir.file("voice.wav"), std::nullopt, SoundTrack{0.5, 440.0});
    dir.write("broken.avi", "RIFF\x10\x01\x01\x01AVI LIST not really a video");
    // 96 x 64 is the size given to blueThenRed.
    EXPECT_EQ(VideoSizeOf(dir.file("clip.avi")), (Size{96, 64}));
    EXPECT_EQ(VideoSizeOf(dir.file("voice.wav")), std::nullopt);
    // A file that cannot be read gives no size rather than throwing.
    EXPECT_EQ(VideoSizeOf(dir.file("broken.avi")), std::nullopt);
    EXPECT_EQ(VideoSizeOf(dir.file("missing.avi")), std::nullopt);
}

// Reading a broken input throws MediaError, rather than returning or writing an empty file.
TEST(ConvertForBrowser, AFileThatCannotBeReadSaysWhy) {
    TempDir dir;
    dir.write("broken.avi", "RIFF\x10\x01\x01\x01AVI LIST not really a video");
    EXPECT_THROW(
        ConvertForBrowser(dir.file("broken.avi"), dir.file("broken.webm"), BrowserMedia::AsWebm),
        MediaError);
}

}  // namespace
}  // namespace velmora
