/*
 * Checks that VideoSurface accepts frames from any thread but shows one only after the GUI thread
 * handles its queued events. When several frames wait at once, only the newest is shown, and
 * clearFrame also cancels a frame still in the queue. Painting is checked by grabbing the widget
 * offscreen: with no frame it paints black, and a frame is stretched to cover the whole widget
 * whatever its aspect ratio.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <thread>

#include "desktop/VideoSurface.h"

namespace velmora {
namespace {

// One colour fills the whole image, so any single pixel tells which frame is being shown.
QImage solid(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor pixelOf(QWidget& widget, int x, int y) {
    return widget.grab().toImage().pixelColor(x, y);
}

TEST(VideoSurfaceTest, FrameFromAnotherThreadIsShownOnceEventsAreHandled) {
    VideoSurface surface;
    std::thread decoder([&] { surface.presentFrame(solid(8, 6, Qt::red)); });
    decoder.join();
    // The thread has finished presentFrame, but no event has been handled yet, so nothing is
    // current.
    EXPECT_TRUE(surface.currentFrame().isNull()) << "shown on the GUI thread, not the caller's";

    QCoreApplication::processEvents();
    EXPECT_EQ(surface.currentFrame().pixelColor(0, 0), QColor(Qt::red));
}

TEST(VideoSurfaceTest, NewestOfSeveralWaitingFramesWins) {
    VideoSurface surface;
    surface.presentFrame(solid(8, 6, Qt::red));
    surface.presentFrame(solid(8, 6, Qt::green));
    surface.presentFrame(solid(8, 6, Qt::blue));
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.currentFrame().pixelColor(0, 0), QColor(Qt::blue));
}

TEST(VideoSurfaceTest, ClearFrameDropsAFrameStillOnItsWay) {
    VideoSurface surface;
    surface.presentFrame(solid(8, 6, Qt::red));
    QCoreApplication::processEvents();
    surface.presentFrame(solid(8, 6, Qt::green));
    surface.clearFrame();
    QCoreApplication::processEvents();
    EXPECT_TRUE(surface.currentFrame().isNull());
}

TEST(VideoSurfaceTest, BlankSurfaceIsBlack) {
    VideoSurface surface;
    surface.resize(40, 30);
    EXPECT_EQ(pixelOf(surface, 20, 15), QColor(Qt::black));
}

TEST(VideoSurfaceTest, FrameIsStretchedOverTheWholeSurface) {
    VideoSurface surface;
    surface.resize(200, 50);
    QImage frame = solid(4, 4, Qt::red);
    // Columns 0 and 1 stay red and columns 2 and 3 turn blue. At 200 pixels wide each source
    // column covers 50, so x 60 falls in red column 1 and x 140 in blue column 2, and the two
    // corners show the frame reaches both edges.
    for (int y = 0; y < 4; ++y) {
        frame.setPixelColor(2, y, Qt::blue);
        frame.setPixelColor(3, y, Qt::blue);
    }
    surface.presentFrame(frame);
    QCoreApplication::processEvents();

    const QImage shown = surface.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(60, 25), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(140, 25), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(199, 49), QColor(Qt::blue));
}

}  // namespace
}  // namespace velmora
