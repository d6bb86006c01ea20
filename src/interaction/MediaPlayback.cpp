#include "interaction/MediaPlayback.h"

#include <cstdint>
#include <cstdlib>

#include "platform/Media.h"
#include "scene/Placement.h"

namespace velmora {
namespace {

// A window counts as centred on an axis when it lies less than 7 pixels off the centre.
bool isCentred(int position, int reference, int size) {
    return std::abs(position - RoundHalfEven((reference - size) / 2.0)) < 7;
}

int centred(int reference, int size) {
    return RoundHalfEven((reference - size) / 2.0);
}

// size × natural ÷ otherNatural, the product in integers; 0 when the video has no pictures.
int proportional(int size, int natural, int otherNatural) {
    if (otherNatural == 0) return 0;
    return RoundHalfEven(static_cast<double>(static_cast<std::int64_t>(size) * natural) /
                         otherNatural);
}

}  // namespace

void PlayAudio(Game& game, const std::string& path) {
    game.lastSoundRequested = path;
    game.audio().play(path);
}

void PlayVideo(Game& game) {
    VideoControl& window = game.VideoWindow1;
    const Rect placed = window.bounds();
    const Size natural = game.video().open(game.VideoFileName);
    game.openedVideoSize = natural;
    window.setBounds(OpenedVideoBounds(placed, game.window.clientSize(), natural));
    if (!window.visible()) window.setVisible(true);
    game.video().run();
}

Rect OpenedVideoBounds(Rect placed, Size client, Size natural) {
    Rect bounds = placed;
    const bool centredVertically = isCentred(bounds.top, client.height, bounds.height);
    const bool centredHorizontally = isCentred(bounds.left, client.width, bounds.width);
    // A video without pictures (a sound track only) has no size to complete from: a width
    // or height of 0 then stays 0 and only the sound is heard.
    if (bounds.height == 0 && bounds.width == 0) {
        bounds.height = natural.height;
        bounds.width = natural.width;
        if (centredVertically) bounds.top = centred(client.height, bounds.height);
        if (centredHorizontally) bounds.left = centred(client.width, bounds.width);
    }
    if (bounds.height == 0) {
        bounds.height = proportional(bounds.width, natural.height, natural.width);
        if (centredVertically) bounds.top = centred(client.height, bounds.height);
    }
    if (bounds.width == 0) {
        bounds.width = proportional(bounds.height, natural.width, natural.height);
        if (centredHorizontally) bounds.left = centred(client.width, bounds.width);
    }
    return bounds;
}

void StopVideo(Game& game) {
    game.video().stop();
    if (game.VideoWindow1.visible()) game.VideoWindow1.setVisible(false);
}

}  // namespace velmora
