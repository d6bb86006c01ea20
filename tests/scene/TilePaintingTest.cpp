// A tiled background on the screen: the window paints a grid of tiles as one fill, and what the
// player sees must be the picture repeated from the top left corner, cut at the edges, with
// whatever lies above the tiles still on top.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>

#include "scene/Backdrop.h"
#include "scene/BackdropFixture.h"
#include "scene/Builders.h"

namespace velmora {
namespace {

using testing::SceneFixture;
using testing::WriteScenario;

// A 3 x 2 picture whose six pixels all differ, so a tile drawn a pixel off shows.
QRgb PatternPixel(int x, int y) {
    return qRgb(40 + 70 * x, 30 + 150 * y, 200 - 60 * x);
}

void WritePattern(const SceneFixture& fx, const std::string& name) {
    QImage pattern(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pattern.setPixel(x, y, PatternPixel(x, y));
    ASSERT_TRUE(pattern.save(QString::fromStdString(fx.dir.file(name)), "BMP"));
}

// What the window shows of the client area.
QImage ClientPicture(const SceneFixture& fx) {
    const Size client = fx.window.clientSize();
    return fx.window.widget()->grab().toImage().copy(0, 0, client.width, client.height);
}

// The first pixel of the window's picture that is not the pattern, as "x,y", or "" when all are.
std::string FirstPixelOffThePattern(const QImage& shot, const QRect& except = {}) {
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (except.contains(x, y)) continue;
            if ((shot.pixel(x, y) & 0xFFFFFF) != (PatternPixel(x % 3, y % 2) & 0xFFFFFF))
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "";
}

struct TilePaintCase {
    std::string what;
    Size client;
};

class TilePaintingTest : public ::testing::TestWithParam<TilePaintCase> {};

TEST_P(TilePaintingTest, TheWindowShowsThePictureRepeated) {
    SceneFixture fx(GetParam().client, {1280, 1024});
    WritePattern(fx, "fon.bmp");
    WriteScenario(fx.dir, "allbackpictures.txt", {"*fon*name*fon.bmp#"});
    fx.run([&] { BuildMainScene(fx.game); });
    ASSERT_TRUE(fx.errors.empty());

    const QImage shot = ClientPicture(fx);
    EXPECT_EQ(FirstPixelOffThePattern(shot), "") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Clients, TilePaintingTest,
    ::testing::Values(TilePaintCase{"cut tiles at the right and bottom edges", {200, 151}},
                      TilePaintCase{"an exact multiple of the tile: a last row and column of "
                                    "empty tiles",
                                    {201, 150}}));

TEST(TilePaintingTest, ATileTheScriptMovedIsPaintedWhereItIsNow) {
    SceneFixture fx({200, 150}, {1280, 1024});
    WritePattern(fx, "fon.bmp");
    WriteScenario(fx.dir, "allbackpictures.txt", {"*fon*name*fon.bmp#", "*screencolor*0#"});
    fx.run([&] { BuildMainScene(fx.game); });
    // Tile 0 moves off its cell: its cell shows the screen colour (black), the rest the pattern.
    fx.control("BP0")->setLeft(30);
    fx.control("BP0")->setTop(20);

    const QImage shot = ClientPicture(fx);
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0u) << "the cell tile 0 left";
    EXPECT_EQ(FirstPixelOffThePattern(shot, QRect(0, 0, 3, 2)), "");
}

TEST(TilePaintingTest, AHiddenTileShowsTheScreenColourAndPicturesStayOnTop) {
    SceneFixture fx({200, 150}, {1280, 1024});
    WritePattern(fx, "fon.bmp");
    fx.dir.writePicture("dot.bmp", 5, 5, 0x0000FF);
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*fon*name*fon.bmp#", "*screencolor*0#", "*picture1*name*dot.bmp#",
                   "*picture1*leftinpixels*30#", "*picture1*topinpixels*20#"});
    fx.run([&] { BuildMainScene(fx.game); });
    fx.control("BP5")->setVisible(false);  // column 5, row 0: pixels 15 to 17 of the top rows

    const QImage shot = ClientPicture(fx);
    EXPECT_EQ(shot.pixel(16, 1) & 0xFFFFFF, 0u) << "the hidden tile's cell";
    EXPECT_EQ(shot.pixel(32, 22) & 0xFFFFFF, 0xFF0000u) << "picture 1 above the tiles";
    EXPECT_EQ(FirstPixelOffThePattern(shot, QRect(15, 0, 3, 2).united(QRect(30, 20, 5, 5))), "");
}

}  // namespace
}  // namespace velmora
