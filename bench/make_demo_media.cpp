// Writes the demo game's media into the folder given on the command line: "video.avi", two
// seconds of colour bars moving across a 320 x 240 picture with a tone under them, and
// "sound.wav", a short higher tone.
//
// Bench programs are built from one source file each, so the media writer of the platform tests
// is compiled in here as it is.
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/MediaFixtures.h"

namespace {

constexpr std::array<std::uint32_t, 8> Bars = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                               0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};

velmora::testing::PictureTrack movingBars() {
    velmora::testing::PictureTrack track;
    track.width = 320;
    track.height = 240;
    track.framesPerSecond = 25;
    track.frameCount = 50;
    const int barWidth = track.width / static_cast<int>(Bars.size());
    track.paint = [barWidth](int frame, int x, int) {
        const int shifted = (x + frame * 4) / barWidth;
        return Bars[static_cast<std::size_t>(shifted) % Bars.size()];
    };
    return track;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        velmora::testing::writeMedia((folder / "video.avi").string(), movingBars(),
                                     velmora::testing::SoundTrack{2.0, 440.0, 0.3});
        velmora::testing::writeWav((folder / "sound.wav").string(),
                                   velmora::testing::SoundTrack{0.4, 880.0, 0.4});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
