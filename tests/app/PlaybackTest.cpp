// The engine's playback on the real media layer: frames of a video played by the game reach
// the main window's video window, and the sound state is what the inspection reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>

#include "desktop/MediaFixtures.h"
#include "desktop/QtWindow.h"
#include "interaction/MediaPlayback.h"
#include "platform/Media.h"
#include "scene/Game.h"
#include "support/Fakes.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using namespace velmora::testing;

// Handles events until the condition holds; bounded, so a broken build fails instead of hanging.
template <class Condition>
bool eventually(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (condition()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

// A game on a real window with the real media system.
struct RealMediaGame {
    explicit RealMediaGame(Size client)
        : window(WindowGeometry{client, Size{1280, 1024}}),
          game(window, reporter, launcher),
          media(createMediaSystem(window.videoSurface())) {
        game.attachMedia(*media);
    }
    QtMainWindow window;
    FakeReporter reporter;
    FakeLauncher launcher;
    Game game;
    std::unique_ptr<MediaSystem> media;
};

bool isRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

TEST(Playback, TheVideosFramesReachTheVideoWindowOnTheScene) {
    TempDir dir;
    writeMedia(dir.file("red.avi"), solidColours(160, 120, 50, {0xFF0000}), std::nullopt);
    RealMediaGame real(Size{640, 480});
    QtMainWindow& window = real.window;
    Game& game = real.game;
    window.show();

    game.VideoFileName = dir.file("red.avi");
    game.VideoWindow1.setBounds({320, 240, 0, 0});  // centred, size to come from the video
    PlayVideo(game);
    EXPECT_EQ(game.VideoWindow1.bounds(), (Rect{240, 180, 160, 120}));
    EXPECT_TRUE(game.VideoWindow1.visible());
    ASSERT_TRUE(eventually([&] {
        const QImage shot = window.widget()->grab().toImage();
        return isRed(shot.pixel(320, 240));
    })) << "the window shows the video's colour where the video window is";
    const QImage shot = window.widget()->grab().toImage();
    EXPECT_FALSE(isRed(shot.pixel(100, 100))) << "and nowhere else";

    StopVideo(game);
    EXPECT_FALSE(game.VideoWindow1.visible());
    EXPECT_FALSE(game.video().playing());
}

TEST(Playback, ASoundThatDoesNotDecodeIsSilenceAndIsStillTheLastRequested) {
    TempDir dir;
    dir.write("broken.wav", "not a sound at all");
    RealMediaGame real(Size{320, 240});
    Game& game = real.game;
    PlayAudio(game, dir.file("broken.wav"));
    EXPECT_EQ(game.lastSoundRequested, dir.file("broken.wav"));
    EXPECT_FALSE(game.audio().playing());
}

}  // namespace
}  // namespace velmora
