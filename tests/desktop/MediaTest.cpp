/*
 * Tests the desktop media system end to end: fixture files are written into a temporary directory,
 * played through createMediaSystem, and what reaches the sound device or the VideoSurface is
 * checked. PlayedSound points SDL's disk driver at a file, so every played sample can be read back
 * as a float. Constant-level sounds make each source countable by its exact value, and a mix shows
 * up as the exact sum of two levels. waitFor runs the Qt event loop in short slices, so posted
 * frames reach the surface while a test polls. The cases cover replacing and silencing sounds,
 * unusable inputs, WAV sample sizes, trailing data, compressed codecs, video sizes and open
 * errors, frame delivery, stop, a missing device, and systems created on first use.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "MediaFixtures.h"
#include "desktop/VideoSurface.h"
#include "platform/Errors.h"
#include "platform/Media.h"
#include "platform/MediaProbe.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::PictureTrack;
using testing::ScopedEnvironment;
using testing::SoundTrack;
using testing::TempDir;
using testing::WavSamples;

// Rate matches the 44100 Hz of SoundTrack and of the disk device's output. The colours are
// 0xRRGGBB, as PictureTrack::paint returns them.
constexpr int Rate = 44100;
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t Green = 0x00FF00;

// Handles events until the condition holds or the limit passes; true when it held.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    // A steady clock keeps a change of the system time from cutting the wait short or stretching
    // it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before any event handling, so one that already holds returns true at
    // once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Each pass runs a nested event loop for about 5 ms, so frames and signals queued by
        // playback are delivered between checks. The timer belongs to the slice, so it goes away
        // with it.
        QEventLoop slice;
        QTimer::singleShot(5ms, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return true;
}

// Reads the whole raw file as native floats. Integer division drops a float that is only partly
// written, so 10 bytes give 2 samples.
std::vector<float> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    // Copying the bytes, rather than reading the char buffer through a float pointer, avoids
    // alignment and aliasing problems.
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// A media system on SDL's disk driver, which writes all the device plays (stereo floats at
// 44100 Hz) to a file, at the pace of a real device.
class PlayedSound {
  public:
    // The members are built in declaration order. path_ exists before file_ uses it. Both
    // environment variables are set before createMediaSystem opens the device, and because
    // destruction runs in reverse order, they are restored only after media_ is gone.
    explicit PlayedSound(const TempDir& dir, VideoSurface* surface = nullptr)
        : path_(dir.file("played.raw")),
          driver_("SDL_AUDIODRIVER", "disk"),
          file_("SDL_DISKAUDIOFILE", path_),
          media_(createMediaSystem(surface)) {}

    MediaSystem& media() { return *media_; }
    // The file grows as the device consumes samples, so polling it during playback shows how far
    // playback has got.
    std::vector<float> soFar() const { return readSamples(path_); }
    // Closes the device and returns every sample it played.
    std::vector<float> all() {
        media_.reset();
        return soFar();
    }

  private:
    std::string path_;
    ScopedEnvironment driver_;
    ScopedEnvironment file_;
    std::unique_ptr<MediaSystem> media_;
};

// Exact float comparison works because the levels used here (0.125, 0.25, 0.5, and the sum 0.375)
// are exact in binary and come through the lossless path unchanged.
std::size_t countOf(const std::vector<float>& samples, float value) {
    return static_cast<std::size_t>(std::count(samples.begin(), samples.end(), value));
}

bool contains(const std::vector<float>& samples, float value) {
    return countOf(samples, value) > 0;
}

// Counts interleaved stereo floats: the frame count is rounded, then doubled for the two channels.
// For example, 0.1 s gives 4410 frames, which is 8820 samples.
std::size_t samplesIn(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * Rate)) * 2;
}

// Only the centre pixel is checked, and each channel may be off by up to 47, which allows for
// colour drift from the lossy MPEG-4 pictures. A null image, where nothing is shown, never
// matches.
bool looksLike(const QImage& frame, std::uint32_t colour) {
    if (frame.isNull()) return false;
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    const auto near = [](int actual, std::uint32_t wanted) {
        // The caller shifts the wanted channel into the low byte, and the mask keeps only that
        // byte. For Blue (0x0000FF), red and green compare against 0 and blue against 255.
        return std::abs(actual - static_cast<int>(wanted & 0xFF)) < 48;
    };
    return near(centre.red(), colour >> 16) && near(centre.green(), colour >> 8) &&
           near(centre.blue(), colour);
}

// Frequency 0 gives a constant level, so every sample of the sound equals value.
SoundTrack level(double value, double seconds) {
    return {seconds, 0.0, value};
}

// ---- Sounds ----

TEST(SoundTest, SecondSoundStopsTheFirstAtOnce) {
    TempDir dir;
    testing::writeWav(dir.file("long.wav"), level(0.25, 5.0));
    testing::writeWav(dir.file("short.wav"), level(0.5, 0.1));
    PlayedSound played(dir);
    AudioOutput& audio = played.media().audio();

    audio.play(dir.file("long.wav"));
    // Waiting until the long sound is audible makes sure the second play interrupts it
    // mid-playback rather than before it starts.
    ASSERT_TRUE(waitFor([&] { return contains(played.soFar(), 0.25f); }));
    audio.play(dir.file("short.wav"));
    EXPECT_TRUE(audio.playing());
    ASSERT_TRUE(waitFor([&] { return !audio.playing(); }));

    const std::vector<float> samples = played.all();
    EXPECT_EQ(countOf(samples, 0.5f), samplesIn(0.1)) << "the second sound plays whole";
    EXPECT_LT(countOf(samples, 0.25f), samplesIn(5.0)) << "the first sound was cut short";
    // A sample of 0.75 would be 0.25 and 0.5 mixed together.
    EXPECT_FALSE(contains(samples, 0.75f)) << "the two sounds never play together";
    // Subtracting the reverse iterator from rend() gives one past the index of the last 0.25
    // sample. If the last 0.25 is at index 99, this is 100, and the first 0.5 must be at index 100
    // or later.
    const auto lastOfFirst = samples.rend() - std::find(samples.rbegin(), samples.rend(), 0.25f);
    const auto firstOfSecond = std::find(samples.begin(), samples.end(), 0.5f) - samples.begin();
    EXPECT_LE(lastOfFirst, firstOfSecond) << "nothing of the first sound after the second began";
}

TEST(SoundTest, UndecodableSoundSilencesThePreviousOne) {
    TempDir dir;
    testing::writeWav(dir.file("long.wav"), level(0.25, 5.0));
    // The file starts with "RIFF" and has a .wav name, but holds no format or data.
    dir.write("broken.wav", "RIFF, but nothing of a sound after it");
    PlayedSound played(dir);
    AudioOutput& audio = played.media().audio();

    audio.play(dir.file("long.wav"));
    ASSERT_TRUE(waitFor([&] { return contains(played.soFar(), 0.25f); }));
    EXPECT_NO_THROW(audio.play(dir.file("broken.wav")));
    EXPECT_FALSE(audio.playing());
    // The file size at the moment of the stop is noted, then the test waits for another 0.2 s of
    // output. This shows the device kept running after the stop and guarantees that the last 0.1 s
    // checked below exists.
    const std::size_t atStop = played.soFar().size();
    ASSERT_TRUE(waitFor([&] { return played.soFar().size() >= atStop + samplesIn(0.2); }));

    const std::vector<float> samples = played.all();
    EXPECT_LT(countOf(samples, 0.25f), samplesIn(5.0));
    EXPECT_TRUE(std::all_of(samples.end() - samplesIn(0.1), samples.end(), [](float sample) {
        return sample == 0.0f;
    })) << "silence follows";
}

struct SilentCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;
};

class SilentSoundTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentSoundTest, PlaysNothingAndReportsNothing) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    // No PlayedSound here: the system uses whatever driver the environment selects, and only the
    // return of play and playing() are checked.
    auto media = createMediaSystem(nullptr);
    EXPECT_NO_THROW(media->audio().play(path));
    EXPECT_FALSE(media->audio().playing());
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SilentSoundTest,
    ::testing::Values(SilentCase{"MissingFile",
                                 [](const TempDir& dir) { return dir.file("absent.wav"); }},
                      SilentCase{"EmptyPath", [](const TempDir&) { return std::string(); }},
                      SilentCase{"GarbageBytes",
                                 [](const TempDir& dir) {
                                     // 4000 copies of one byte under an .mp3 name, with no stream
                                     // that can be decoded.
                                     dir.write("noise.mp3", std::string(4000, '\x5A'));
                                     return dir.file("noise.mp3");
                                 }},
                      SilentCase{"Folder",
                                 [](const TempDir& dir) {
                                     // A directory whose name looks like a WAV file.
                                     dir.makeDir("sounds.wav");
                                     return dir.file("sounds.wav");
                                 }},
                      SilentCase{"VideoWithoutSoundTrack",
                                 [](const TempDir& dir) {
                                     // A file that opens as media but has no sound track to play.
                                     testing::writeMedia(dir.file("mute.avi"),
                                                         testing::solidColours(64, 48, 5, {Red}),
                                                         std::nullopt);
                                     return dir.file("mute.avi");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every WAV sample size decodes to the same level: 0.5 of full scale is exact in each.
struct WavCase {
    const char* name;
    WavSamples samples;
};

class WavSampleSizeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavSampleSizeTest, DecodesToTheWrittenLevel) {
    TempDir dir;
    testing::writeWav(dir.file("level.wav"), level(0.5, 0.05), GetParam().samples);
    PlayedSound played(dir);
    played.media().audio().play(dir.file("level.wav"));
    ASSERT_TRUE(waitFor([&] { return !played.media().audio().playing(); }));

    const std::vector<float> samples = played.all();
    // An exact count means no sample of the 0.05 s was lost or repeated. The next check allows
    // only zeros besides them.
    EXPECT_EQ(countOf(samples, 0.5f), samplesIn(0.05));
    EXPECT_EQ(countOf(samples, 0.5f) + countOf(samples, 0.0f), samples.size());
}

INSTANTIATE_TEST_SUITE_P(Sounds, WavSampleSizeTest,
                         ::testing::Values(WavCase{"Unsigned8", WavSamples::Unsigned8},
                                           WavCase{"Signed16", WavSamples::Signed16},
                                           WavCase{"Signed24", WavSamples::Signed24},
                                           WavCase{"Signed32", WavSamples::Signed32},
                                           WavCase{"Float32", WavSamples::Float32}),
                         [](const auto& info) { return std::string(info.param.name); });

// What may follow a WAV file's sound data: the zeros of a half-copied or pre-allocated file, or
// a chunk of metadata. Only the sound data plays, and opening the file does not step through
// the rest.
class WavFollowedByTest : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(WavFollowedByTest, PlaysItsSoundAlone) {
    TempDir dir;
    const std::string path = dir.file("copying.wav");
    testing::writeWav(path, level(0.5, 0.05), WavSamples::Signed16);
    // The bytes are appended after the file is written. The header's sizes are left as they were,
    // so the appended bytes lie past the declared sound data.
    std::ofstream(path, std::ios::app | std::ios::binary) << GetParam().second;
    // An empty result means the file is usable as a sound.
    EXPECT_EQ(MediaProblem(path, MediaUse::Sound), "");
    PlayedSound played(dir);
    played.media().audio().play(path);
    ASSERT_TRUE(waitFor([&] { return !played.media().audio().playing(); }));

    const std::vector<float> samples = played.all();
    EXPECT_EQ(countOf(samples, 0.5f), samplesIn(0.05));
    EXPECT_EQ(countOf(samples, 0.5f) + countOf(samples, 0.0f), samples.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, WavFollowedByTest,
    ::testing::Values(std::pair{"ThirtyTwoMegabytesOfZeros", std::string(32 << 20, '\0')},
                      std::pair{"AMetadataChunk", std::string("LIST\x05\0\0\0INFOx\0", 14)}),
    [](const auto& info) { return std::string(info.param.first); });

// Compressed sounds: a 440 Hz tone at half of full scale comes out at about that level.
class CompressedSoundTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CompressedSoundTest, PlaysTheTone) {
    const std::string extension = GetParam();
    // The test is skipped, not failed, when this FFmpeg build lacks the encoder for the extension.
    if (!testing::canWriteSound(extension))
        GTEST_SKIP() << "this FFmpeg cannot write " << extension;
    TempDir dir;
    const std::string path = dir.file("tone" + extension);
    testing::writeMedia(path, std::nullopt, SoundTrack{0.2, 440.0, 0.5});
    PlayedSound played(dir);
    played.media().audio().play(path);
    EXPECT_TRUE(played.media().audio().playing());
    ASSERT_TRUE(waitFor([&] { return !played.media().audio().playing(); }));

    const std::vector<float> samples = played.all();
    // Finds the sample with the largest magnitude, then takes its absolute value, so a negative
    // peak counts too. A 0.1 tolerance allows for a lossy codec overshooting or undershooting the
    // 0.5 peak.
    const float loudest =
        std::abs(*std::max_element(samples.begin(), samples.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(loudest, 0.5f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, CompressedSoundTest,
                         ::testing::Values(".flac", ".ogg", ".mp3", ".mp2"),
                         [](const auto& info) { return std::string(info.param + 1); });

// ---- Videos ----

class VideoTest : public ::testing::Test {
  protected:
    // By default each video gets a 0.4 s, 440 Hz sound track, so the tests exercise pictures and
    // sound together.
    std::string writeVideo(const std::string& name, PictureTrack pictures,
                           std::optional<SoundTrack> sound = SoundTrack{0.4, 440.0, 0.3}) {
        testing::writeMedia(dir.file(name), pictures, sound);
        return dir.file(name);
    }

    // surface is declared before media, so it exists when createMediaSystem receives it and is
    // destroyed after media. video is bound to media's player and is only valid while media lives.
    TempDir dir;
    VideoSurface surface;
    std::unique_ptr<MediaSystem> media = createMediaSystem(&surface);
    VideoPlayer& video = media->video();
};

struct SizeCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    Size expected;
};

class VideoSizeTest : public VideoTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(VideoSizeTest, OpenGivesTheNaturalSize) {
    const std::string path = GetParam().make(dir);
    // A file with no pictures, such as a plain WAV, opens with size {0, 0} rather than failing.
    EXPECT_EQ(video.open(path), GetParam().expected);
    EXPECT_EQ(video.fileName(), path);
    EXPECT_FALSE(video.playing()) << "nothing plays before run";
}

INSTANTIATE_TEST_SUITE_P(
    Videos, VideoSizeTest,
    ::testing::Values(SizeCase{"Avi320x240",
                               [](const TempDir& dir) {
                                   testing::writeMedia(dir.file("a.avi"),
                                                       testing::solidColours(320, 240, 3, {Red}),
                                                       std::nullopt);
                                   return dir.file("a.avi");
                               },
                               {320, 240}},
                      SizeCase{"Mp4Tall",
                               [](const TempDir& dir) {
                                   testing::writeMedia(dir.file("a.mp4"),
                                                       testing::solidColours(96, 160, 3, {Red}),
                                                       std::nullopt);
                                   return dir.file("a.mp4");
                               },
                               {96, 160}},
                      SizeCase{"SoundOnly",
                               [](const TempDir& dir) {
                                   testing::writeWav(dir.file("a.wav"), level(0.1, 0.2));
                                   return dir.file("a.wav");
                               },
                               {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenErrorCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    const char* message;
};

class VideoOpenErrorTest : public VideoTest, public ::testing::WithParamInterface<OpenErrorCase> {};

TEST_P(VideoOpenErrorTest, RaisesTheLibraryTextAndCode) {
    const std::string path = GetParam().make(dir);
    try {
        video.open(path);
        // This line is reached only if open did not throw. An exception of any type other than
        // MediaError escapes and fails the test.
        FAIL() << "no media error";
    } catch (const MediaError& error) {
        // The expected message is the library's text followed by its error code in hexadecimal, as
        // given in each case.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // A failed open leaves no file name behind, and a following run has nothing to play.
    EXPECT_EQ(video.fileName(), "");
    EXPECT_FALSE(video.playing());
    EXPECT_NO_THROW(video.run()) << "run without an opened file does nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Videos, VideoOpenErrorTest,
    ::testing::Values(OpenErrorCase{"EmptyPath", [](const TempDir&) { return std::string(); },
                                    "No such file or directory (0xFFFFFFFE)"},
                      OpenErrorCase{"MissingFile",
                                    [](const TempDir& dir) { return dir.file("absent.avi"); },
                                    "No such file or directory (0xFFFFFFFE)"},
                      OpenErrorCase{"CorruptFile",
                                    [](const TempDir& dir) {
                                        dir.write("broken.avi", std::string(4000, '\x5A'));
                                        return dir.file("broken.avi");
                                    },
                                    "Invalid data found when processing input (0xBEBBB1B7)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, FramesReachTheSurfaceAndTheLastOneStays) {
    // Ten frames split into runs of five red then five blue. At 25 frames a second, each colour
    // shows for 0.2 s.
    const std::string path =
        writeVideo("colours.avi", testing::solidColours(320, 240, 10, {Red, Blue}));
    ASSERT_EQ(video.open(path), (Size{320, 240}));
    video.run();
    EXPECT_TRUE(video.playing());
    EXPECT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Red); }));
    EXPECT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Blue); }));
    ASSERT_TRUE(waitFor([&] { return !video.playing(); }));

    // Delivers any frame still queued from the end of playback before checking that the blue frame
    // remains.
    QCoreApplication::processEvents();
    EXPECT_TRUE(looksLike(surface.currentFrame(), Blue)) << "the last frame stays shown";
    EXPECT_EQ(surface.currentFrame().size(), QSize(320, 240));
    EXPECT_EQ(video.fileName(), path);
}

TEST_F(VideoTest, StopEndsPlaybackAndBlanksTheSurface) {
    // 125 frames at 25 a second, with a 5 s sound track, keep the video playing long after the
    // first green frame, so stop interrupts it.
    const std::string path = writeVideo("long.avi", testing::solidColours(160, 120, 125, {Green}),
                                        SoundTrack{5.0, 440.0, 0.3});
    video.open(path);
    video.run();
    ASSERT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Green); }));

    video.stop();
    EXPECT_FALSE(video.playing());
    EXPECT_EQ(video.fileName(), "");
    // stop blanks the surface before returning.
    EXPECT_TRUE(surface.currentFrame().isNull());
    QCoreApplication::processEvents();  // a frame posted before stop is dropped
    EXPECT_TRUE(surface.currentFrame().isNull()) << "no frame arrives after stop";
}

TEST_F(VideoTest, OpeningAnotherVideoReplacesTheOnePlaying) {
    // The first video lasts 5 s, so it is still playing when the second one is opened.
    const std::string first = writeVideo("first.avi", testing::solidColours(160, 120, 125, {Red}));
    const std::string second =
        writeVideo("second.avi", testing::solidColours(200, 100, 10, {Blue}));
    video.open(first);
    video.run();
    ASSERT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Red); }));

    EXPECT_EQ(video.open(second), (Size{200, 100}));
    // open alone clears the surface, before run is called.
    EXPECT_TRUE(surface.currentFrame().isNull()) << "the new file starts on a blank surface";
    video.run();
    EXPECT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Blue); }));
    EXPECT_EQ(video.fileName(), second);
}

TEST_F(VideoTest, SoundOnlyFilePlaysItsSound) {
    testing::writeWav(dir.file("voice.wav"), level(0.2, 0.1));
    EXPECT_EQ(video.open(dir.file("voice.wav")), (Size{0, 0}));
    video.run();
    EXPECT_TRUE(video.playing());
    EXPECT_TRUE(waitFor([&] { return !video.playing(); }));
    // The file has no picture track, so nothing is ever shown.
    EXPECT_TRUE(surface.currentFrame().isNull());
}

TEST(VideoSoundTest, VideoSoundTrackIsMixedWithTheSound) {
    TempDir dir;
    testing::writeWav(dir.file("music.wav"), level(0.25, 4.0));
    // The video's sound track is a constant 0.125 for 0.3 s. The 4 s music at 0.25 covers all of
    // it, so each mixed sample is 0.375.
    testing::writeMedia(dir.file("talk.avi"), testing::solidColours(64, 48, 8, {Red}),
                        level(0.125, 0.3));
    PlayedSound played(dir);
    played.media().audio().play(dir.file("music.wav"));
    // The music is heard before the video starts: on a busy machine its first samples may
    // otherwise come after the video's, which are then mixed with nothing.
    ASSERT_TRUE(waitFor([&] { return contains(played.soFar(), 0.25f); }));
    played.media().video().open(dir.file("talk.avi"));
    played.media().video().run();
    ASSERT_TRUE(waitFor([&] { return !played.media().video().playing(); }));

    const std::vector<float> samples = played.all();
    EXPECT_EQ(countOf(samples, 0.375f), samplesIn(0.3)) << "the whole track, mixed with the sound";
}

// ---- Without a sound device ----

TEST(NoAudioDeviceTest, EverythingPlaysSilentlyAtTheDevicesPace) {
    TempDir dir;
    testing::writeWav(dir.file("sound.wav"), level(0.5, 0.2));
    testing::writeMedia(dir.file("clip.avi"), testing::solidColours(64, 48, 10, {Red}),
                        SoundTrack{0.4, 440.0, 0.3});
    // An unknown driver name makes opening the sound device fail.
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    VideoSurface surface;
    std::vector<std::string> notices;
    auto media =
        createMediaSystem(&surface, [&](const std::string& notice) { notices.push_back(notice); });
    // Exactly one notice is given, when the system is created.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("no sound device"), std::string::npos) << notices[0];

    // The silent output takes the samples as a sound card would: the sound lasts its length.
    media->audio().play(dir.file("sound.wav"));
    EXPECT_TRUE(media->audio().playing());
    EXPECT_TRUE(waitFor([&] { return !media->audio().playing(); }));

    // A sound-only file also plays through the video player, with size {0, 0}.
    EXPECT_EQ(media->video().open(dir.file("sound.wav")), (Size{0, 0}));
    media->video().run();
    EXPECT_TRUE(waitFor([&] { return !media->video().playing(); }));

    EXPECT_EQ(media->video().open(dir.file("clip.avi")), (Size{64, 48}));
    media->video().run();
    EXPECT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Red); }));
    EXPECT_TRUE(waitFor([&] { return !media->video().playing(); }));
}

TEST(NoAudioDeviceTest, AlsaFindingNoCardSaysNothingOnStandardError) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnvironment device("AUDIODEV", "hw:99");  // no machine has a 100th sound card
    ::testing::internal::CaptureStderr();
    { auto media = createMediaSystem(nullptr); }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(MediaSystemTest, ClosesWhilePlaying) {
    TempDir dir;
    testing::writeWav(dir.file("long.wav"), level(0.2, 5.0));
    testing::writeMedia(dir.file("long.avi"), testing::solidColours(64, 48, 125, {Red}),
                        SoundTrack{5.0, 440.0, 0.3});
    VideoSurface surface;
    auto media = createMediaSystem(&surface);
    media->audio().play(dir.file("long.wav"));
    media->video().open(dir.file("long.avi"));
    media->video().run();
    ASSERT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Red); }));

    // Both the sound and the video are still playing when the system is destroyed.
    media.reset();
    // After the surface is cleared, processEvents would deliver any frame queued before the close;
    // the surface must stay null.
    surface.clearFrame();
    QCoreApplication::processEvents();
    EXPECT_TRUE(surface.currentFrame().isNull()) << "no frame comes after the media system closed";
}

// ---- Opened with the first sound or video ----

TEST(MediaOnFirstUseTest, NothingIsOpenedBeforeTheFirstSound) {
    TempDir dir;
    testing::writeWav(dir.file("sound.wav"), level(0.5, 0.2));
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> notices;
    auto media = createMediaSystemOnFirstUse(
        nullptr, [&](const std::string& notice) { notices.push_back(notice); });
    // Creating the system this way opens no device, so the failing driver has not produced a
    // notice yet.
    EXPECT_TRUE(notices.empty()) << "no sound device was tried yet";
    EXPECT_FALSE(media->audio().playing());
    EXPECT_FALSE(media->video().playing());
    EXPECT_EQ(media->video().fileName(), "");
    // Stopping a player that has opened nothing must not throw or open the device.
    media->video().stop();  // nothing opened, nothing to stop

    media->audio().play(dir.file("sound.wav"));
    // The notice arrives within play itself, so the device is opened at the time of the first
    // sound.
    ASSERT_EQ(notices.size(), 1u) << "the first sound opens the device, which is missing";
    EXPECT_TRUE(media->audio().playing());
    EXPECT_TRUE(waitFor([&] { return !media->audio().playing(); }));
}

TEST(MediaOnFirstUseTest, AVideoPlaysAsItWouldFromTheStart) {
    TempDir dir;
    testing::writeMedia(dir.file("clip.avi"), testing::solidColours(64, 48, 10, {Red}),
                        SoundTrack{0.4, 440.0, 0.3});
    VideoSurface surface;
    auto media = createMediaSystemOnFirstUse(&surface);
    EXPECT_EQ(media->video().open(dir.file("clip.avi")), (Size{64, 48}));
    EXPECT_EQ(media->video().fileName(), dir.file("clip.avi"));
    media->video().run();
    EXPECT_TRUE(waitFor([&] { return looksLike(surface.currentFrame(), Red); }));
    EXPECT_TRUE(waitFor([&] { return !media->video().playing(); }));
    // stop after playback has ended still blanks the surface, and no queued frame brings a picture
    // back.
    media->video().stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(surface.currentFrame().isNull());
}

}  // namespace
}  // namespace velmora
