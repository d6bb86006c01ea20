// Writes the demo game's media into the folder given on the command line: "sunrise.avi", three
// seconds of a sun rising over green hills with a soft tone under it, and "chime.wav", the
// short tone the scene starts with.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "desktop/MediaFixtures.h"

namespace {

using velmora::testing::PictureTrack;
using velmora::testing::SoundTrack;

std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t) {
    const auto channel = [&](int shift) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Colours are 0xRRGGBB.
PictureTrack sunrise() {
    PictureTrack track;
    track.width = 240;
    track.height = 180;
    track.framesPerSecond = 25;
    track.frameCount = 75;
    track.paint = [frames = track.frameCount](int frame, int x, int y) -> std::uint32_t {
        const double t = static_cast<double>(frame) / (frames - 1);
        const double hill = 140 + 12 * std::sin(x / 30.0) + 6 * std::sin(x / 11.0);
        if (y > hill) return mix(0x1E4620, 0x5E9E4A, t);
        const double sunX = 120, sunY = 190 - 120 * t, radius = 26;
        const double distance = std::hypot(x - sunX, y - sunY);
        if (distance < radius) return mix(0xFF7A1A, 0xFFE066, t);
        if (distance < radius + 6) return mix(0xD9734A, 0xFFF2B0, t);
        const double height = y / 180.0;
        return mix(mix(0x14183C, 0x6EA8E6, t), mix(0xC0604A, 0xCFE6FA, t), height);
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
        velmora::testing::writeMedia((folder / "sunrise.avi").string(), sunrise(),
                                     SoundTrack{3.0, 330.0, 0.15});
        velmora::testing::writeWav((folder / "chime.wav").string(), SoundTrack{0.4, 880.0, 0.3});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
