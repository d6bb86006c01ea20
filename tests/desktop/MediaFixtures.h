#pragma once
// Media files made on the spot for tests and for the demo game: WAV files written byte by byte,
// and videos and compressed sounds encoded with FFmpeg's built-in encoders. Paths are native
// file system paths. Failures throw std::runtime_error.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

// A stereo sound at 44100 Hz: a sine of the given frequency and peak level, or, with frequency 0,
// a constant level, whose samples come out of a lossless file exactly.
struct SoundTrack {
    double seconds = 1.0;
    double frequency = 0.0;
    double level = 0.5;
    std::string codec = {};  // FFmpeg's name of the encoder; empty: the container's usual one
};

// frameCount frames shown framesPerSecond a second; paint gives the colour 0xRRGGBB of the
// pixel (x, y) in frame number frame.
struct PictureTrack {
    int width = 320;
    int height = 240;
    int framesPerSecond = 25;
    int frameCount = 25;
    std::function<std::uint32_t(int frame, int x, int y)> paint;
};

// Equal runs of frames in each colour, in the order given.
PictureTrack solidColours(int width, int height, int frameCount,
                          std::vector<std::uint32_t> colours);

enum class WavSamples { Unsigned8, Signed16, Signed24, Signed32, Float32 };

void writeWav(const std::string& path, const SoundTrack& sound,
              WavSamples samples = WavSamples::Signed16);

// Pictures in MPEG-4 Part 2 and sound in the container's usual codec, or 16-bit PCM where the
// container takes it (AVI); the container follows the file's extension (".avi", ".flac",
// ".ogg", ".mp3" ...). Either track may be left out.
void writeMedia(const std::string& path, const std::optional<PictureTrack>& pictures,
                const std::optional<SoundTrack>& sound);

// Whether this FFmpeg build can write a file with the extension's usual sound codec.
bool canWriteSound(const std::string& extension);

}  // namespace velmora::testing
