// Frame strips and corner pictures, built on a 1024 x 740 client area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Backdrop.h"
#include "scene/BackdropFixture.h"

namespace velmora {
namespace {

using testing::BoundsOf;
using testing::PictureOf;
using testing::SceneFixture;
using testing::WriteScenario;

// Every expected rectangle in this file is measured against this 1024 x 740 client area, so
// changing it changes all the probe tables below.
constexpr Size Client{1024, 740};
constexpr Size Screen{1280, 1024};

// One named control and the rectangle BoundsOf must return for it; a row lists only the pieces
// whose place proves the tiling, such as the first piece, the short tail and the start of the
// second strip.
struct Probe {
    std::string name;
    Rect bounds;
};

// One frame scenario: the lines for allbackpictures.txt, which of the two default frame pictures
// get written, and the exact ordered FramePieces names expected.
struct FrameCase {
    std::string what;
    std::vector<std::string> scenario;
    bool horizontalPicture;  // ramkahor.bmp, 100 x 20
    bool verticalPicture;    // ramkavert.bmp, 20 x 100
    std::vector<std::string> pieceNames;
    std::vector<Probe> probes;
};

// The names of FramePieces: horizontal pieces "RH0" on, then vertical pieces numbered on.
std::vector<std::string> PieceNames(int horizontal, int vertical) {
    std::vector<std::string> names;
    for (int i = 0; i < horizontal; ++i) names.push_back("RH" + std::to_string(i));
    // Vertical numbering continues from the horizontal count, so with 22 horizontal pieces the
    // first vertical one is RV22, and with none it is RV0.
    for (int j = horizontal; j < horizontal + vertical; ++j)
        names.push_back("RV" + std::to_string(j));
    return names;
}

class FramesTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramesTest, StripsArePiecedAlongTheEdges) {
    const FrameCase& row = GetParam();
    SceneFixture fx(Client, Screen);
    WriteScenario(fx.dir, "allbackpictures.txt", row.scenario);
    // Both default pictures are written at their natural sizes, 100 x 20 and 20 x 100, and only
    // when the row asks for them, so the builder's size rules can be seen with and without each
    // file.
    if (row.horizontalPicture) fx.dir.writePicture("ramkahor.bmp", 100, 20, 0x00FFFF);
    if (row.verticalPicture) fx.dir.writePicture("ramkavert.bmp", 20, 100, 0x00FFFF);
    fx.run([&] { BuildFrames(fx.game, MainStage(fx.game)); });

    // A build error aborts the row here, before names or bounds are compared, because the tables
    // describe only successful builds.
    ASSERT_TRUE(fx.errors.empty());
    // Names are compared in order; for example, the row with only the vertical picture expects
    // RV0..RV13 because numbering starts from zero horizontal pieces, and the row with no pictures
    // expects an empty list with no error.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.FramePieces), row.pieceNames) << row.what;
    // In the width-40 row, the 40-wide vertical strips hold three pieces of 247, 247 and 246, so
    // they cover exactly 740, and the right strip starts at 1024 - 40 = 984.
    for (const Probe& probe : row.probes)
        EXPECT_EQ(BoundsOf(fx, probe.name), probe.bounds) << row.what << ": " << probe.name;
}

// First row traced: horizontal pieces 19 high and 94 long give ten full pieces plus an 84-pixel
// tail at x 940, so 11 per strip, with the top strip at y 0 and the bottom one at 740 - 19 = 721;
// vertical pieces 19 wide and 106 long give six plus a 104 tail at y 636, with strips at x 0 and
// 1024 - 19 = 1005. With height 30, pieces are 150 long (100 x 30 / 20), seven per strip with a
// 124 tail, and the vertical strips become 30 wide too.
INSTANTIATE_TEST_SUITE_P(
    Strips, FramesTest,
    ::testing::Values(FrameCase{"pictures only: pieces lengthened to 94 and 106",
                                {"*screencolor*clWhite#"},
                                true,
                                true,
                                PieceNames(22, 14),
                                {{"RH0", {0, 0, 94, 19}},
                                 {"RH1", {94, 0, 94, 19}},
                                 {"RH10", {940, 0, 84, 19}},
                                 {"RH11", {0, 721, 94, 19}},
                                 {"RH21", {940, 721, 84, 19}},
                                 {"RV22", {0, 0, 19, 106}},
                                 {"RV23", {0, 106, 19, 106}},
                                 {"RV28", {0, 636, 19, 104}},
                                 {"RV29", {1005, 0, 19, 106}},
                                 {"RV35", {1005, 636, 19, 104}}}},
                      FrameCase{"height record of 30 pixels",
                                {"*framehoriz*heightinpixels*30#"},
                                true,
                                true,
                                PieceNames(14, 10),
                                {{"RH0", {0, 0, 150, 30}},
                                 {"RH6", {900, 0, 124, 30}},
                                 {"RH7", {0, 710, 150, 30}},
                                 {"RH13", {900, 710, 124, 30}},
                                 {"RV14", {0, 0, 30, 150}},
                                 {"RV18", {0, 600, 30, 140}},
                                 {"RV19", {994, 0, 30, 150}},
                                 {"RV23", {994, 600, 30, 140}}}},
                      FrameCase{"width record for the vertical strips",
                                {"*framevert*widthinpixels*40#"},
                                true,
                                true,
                                PieceNames(22, 6),
                                {{"RV22", {0, 0, 40, 247}},
                                 {"RV24", {0, 494, 40, 246}},
                                 {"RV25", {984, 0, 40, 247}}}},
                      FrameCase{"only the horizontal picture",
                                {},
                                true,
                                false,
                                PieceNames(22, 0),
                                {{"RH21", {940, 721, 84, 19}}}},
                      FrameCase{"only the vertical picture: its natural width",
                                {},
                                false,
                                true,
                                PieceNames(0, 14),
                                {{"RV0", {0, 0, 20, 106}}, {"RV13", {1004, 636, 20, 104}}}},
                      FrameCase{"no pictures", {}, false, false, {}, {}}));

// Walks the eleven top pieces RH0..RH10 and checks that each starts where the previous one ended;
// these are the 94-pixel pieces plus the 84-pixel tail, and their sum must land exactly on the
// client width.
TEST(FramesTest, TopStripRunsOverTheFullWidthWithoutGaps) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("ramkahor.bmp", 100, 20, 0x00FFFF);
    fx.run([&] { BuildFrames(fx.game, MainStage(fx.game)); });
    int right = 0;
    for (int i = 0; i < 11; ++i) {
        const Rect piece = BoundsOf(fx, "RH" + std::to_string(i));
        EXPECT_EQ(piece.left, right) << i;
        right = piece.left + piece.width;
    }
    EXPECT_EQ(right, Client.width);
}

TEST(FramesTest, NamedPicturesTransparencyAndStretching) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("top.png", 100, 20, 0x00FFFF);
    fx.dir.writePicture("side.png", 20, 100, 0x00FFFF);
    // The default horizontal picture is written square here, yet the named records take its place:
    // the 36 pieces match the 22 + 14 layout that the 100 x 20 and 20 x 100 named pictures give.
    fx.dir.writePicture("ramkahor.bmp", 50, 50, 0);
    WriteScenario(
        fx.dir, "allbackpictures.txt",
        {"*framehoriz*name*top.png#", "*framevert*name*side.png#", "*FrameTransparent*YES#"});
    fx.run([&] { BuildFrames(fx.game, MainStage(fx.game)); });
    ASSERT_EQ(fx.game.collections.FramePieces.size(), 36u);
    // The capitalised FrameTransparent record reaches every piece, and every piece stretches its
    // picture to the piece size.
    for (const auto& piece : fx.game.collections.FramePieces) {
        EXPECT_TRUE(piece->transparent()) << piece->name();
        EXPECT_TRUE(piece->stretch()) << piece->name();
    }
    EXPECT_EQ(PictureOf(fx, "RH0"), "top.png");
    EXPECT_EQ(PictureOf(fx, "RV35"), "side.png");
}

// A piece length that comes out as 0 or less cannot cut a strip: those strips are left out.
// A piece longer than the whole width is one piece per strip (the lengthening stops there).
struct OddFrameCase {
    std::string what;
    Size horizontal;  // natural size of ramkahor.bmp
    std::vector<std::string> scenario;
    std::vector<std::string> pieceNames;
    std::vector<Probe> probes;
};

class OddFramePiecesTest : public ::testing::TestWithParam<OddFrameCase> {};

TEST_P(OddFramePiecesTest, BuildEndsWithUsableStripsOnly) {
    const OddFrameCase& row = GetParam();
    SceneFixture fx(Client, Screen);
    // Only the horizontal picture's size varies per row; the vertical one is always 20 x 100, so
    // the vertical strips show how each odd horizontal size or height record carries over to them.
    fx.dir.writePicture("ramkahor.bmp", row.horizontal.width, row.horizontal.height, 0);
    fx.dir.writePicture("ramkavert.bmp", 20, 100, 0x00FFFF);
    WriteScenario(fx.dir, "allbackpictures.txt", row.scenario);
    fx.run([&] { BuildFrames(fx.game, MainStage(fx.game)); });

    // Odd sizes must not raise errors: strips that cannot be cut are dropped silently.
    ASSERT_TRUE(fx.errors.empty());
    EXPECT_EQ(SceneFixture::names(fx.game.collections.FramePieces), row.pieceNames) << row.what;
    for (const Probe& probe : row.probes)
        EXPECT_EQ(BoundsOf(fx, probe.name), probe.bounds) << row.what << ": " << probe.name;
}

// Traces: a 10 x 200 picture at height 1 is 10 x 1 / 200 long, which rounds to 0, so there are no
// horizontal strips; vertical strips take width 1 with 7-pixel pieces, 106 per side (105 x 7 = 735
// plus a 5-pixel tail at 735), with the right strip at 1023. A 1000 x 20 picture at height 30
// would be 1500 long, so each strip is a single 1024-wide piece. A height of -30 builds nothing at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddFramePiecesTest,
    ::testing::Values(
        OddFrameCase{"1 pixel wide picture: piece 0, vertical strips at natural width",
                     {1, 20},
                     {},
                     PieceNames(0, 14),
                     {{"RV0", {0, 0, 20, 106}}}},
        OddFrameCase{
            "very low height for a tall narrow picture: piece 0",
            {10, 200},
            {"*framehoriz*heightinpixels*1#"},
            PieceNames(0, 212),
            {{"RV0", {0, 0, 1, 7}}, {"RV105", {0, 735, 1, 5}}, {"RV106", {1023, 0, 1, 7}}}},
        OddFrameCase{
            "negative height record", {100, 20}, {"*framehoriz*heightinpixels*-30#"}, {}, {}},
        OddFrameCase{"piece wider than the client",
                     {1000, 20},
                     {"*framehoriz*heightinpixels*30#"},
                     PieceNames(2, 10),
                     {{"RH0", {0, 0, 1024, 30}}, {"RH1", {0, 710, 1024, 30}}}},
        OddFrameCase{"height of millions of pixels",
                     {100, 20},
                     {"*framehoriz*heightinpixels*5000000#", "*framevert*widthinpixels*19#"},
                     PieceNames(2, 14),
                     {{"RH0", {0, 0, 1024, 5000000}}, {"RV2", {0, 0, 19, 106}}}}));

// --- corners ---

TEST(CornersTest, AllCornersTakeTheSizeOfTheLastPictureFound) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cornerupleft.bmp", 50, 50, 0xFF0000);
    fx.dir.writePicture("cornerupright.bmp", 40, 40, 0xFF0000);
    fx.dir.writePicture("cornerbottomleft.bmp", 30, 60, 0xFF0000);
    // Each corner file has its own size, yet all four corners come out 100 x 50, the size of this
    // last-written bottom-right picture.
    fx.dir.writePicture("cornerbottomright.bmp", 100, 50, 0xFF0000);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*screencolor*clWhite#"});
    fx.run([&] { BuildCorners(fx.game, MainStage(fx.game)); });

    EXPECT_EQ(SceneFixture::names(fx.game.collections.Corners),
              (std::vector<std::string>{"UGOL0", "UGOL1", "UGOL2", "UGOL3"}));
    // Right corners start at 1024 - 100 = 924 and bottom corners at 740 - 50 = 690.
    EXPECT_EQ(BoundsOf(fx, "UGOL0"), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(BoundsOf(fx, "UGOL1"), (Rect{924, 0, 100, 50}));
    EXPECT_EQ(BoundsOf(fx, "UGOL2"), (Rect{0, 690, 100, 50}));
    EXPECT_EQ(BoundsOf(fx, "UGOL3"), (Rect{924, 690, 100, 50}));
    // Only the size is shared; each corner still shows its own file, stretched and, by default,
    // opaque.
    EXPECT_EQ(PictureOf(fx, "UGOL2"), "cornerbottomleft.bmp");
    EXPECT_TRUE(fx.as<ImageControl>("UGOL2")->stretch());
    EXPECT_FALSE(fx.as<ImageControl>("UGOL2")->transparent());
}

TEST(CornersTest, HeightRecordScalesTheWidthInProportion) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cornerupleft.bmp", 100, 50, 0xFF0000);
    fx.dir.writePicture("ul.png", 60, 30, 0xFF0000);
    WriteScenario(
        fx.dir, "allbackpictures.txt",
        {"*corner*heightinpixels*25#", "*upleftcorner*name*ul.png#", "*CORNERTRANSPARENT*yes#"});
    fx.run([&] { BuildCorners(fx.game, MainStage(fx.game)); });
    // A height of 25 at the 2:1 proportion gives a width of 50; the named ul.png takes the place
    // of cornerupleft.bmp, and the capitalised transparency key is still accepted.
    EXPECT_EQ(BoundsOf(fx, "UGOL0"), (Rect{0, 0, 50, 25}));
    EXPECT_EQ(PictureOf(fx, "UGOL0"), "ul.png");
    EXPECT_TRUE(fx.as<ImageControl>("UGOL0")->transparent());
}

TEST(CornersTest, OnlyTheBottomRightCorner) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cornerbottomright.bmp", 100, 50, 0xFF0000);
    fx.run([&] { BuildCorners(fx.game, MainStage(fx.game)); });
    // Corners keeps four slots in the fixed order up-left, up-right, bottom-left, bottom-right,
    // and a corner without a picture leaves an empty name in its slot.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Corners),
              (std::vector<std::string>{"", "", "", "UGOL3"}));
    EXPECT_EQ(BoundsOf(fx, "UGOL3"), (Rect{924, 690, 100, 50}));
}

TEST(CornersTest, NoCornerPictureNoCorners) {
    SceneFixture fx(Client, Screen);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*upleftcorner*name*gone.bmp#"});
    fx.run([&] { BuildCorners(fx.game, MainStage(fx.game)); });
    EXPECT_TRUE(fx.game.collections.Corners.empty());
    // A named corner picture that does not exist builds nothing and produces no report.
    EXPECT_TRUE(fx.reporter.paths().empty());
}

// --- outcome screen ---

TEST(OutcomeFramesTest, SameRulesWithUraNames) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("ramkahor.bmp", 100, 20, 0x00FFFF);
    fx.dir.writePicture("ramkavert.bmp", 20, 100, 0x00FFFF);
    fx.dir.writePicture("cornerbottomright.bmp", 100, 50, 0xFF0000);
    WriteScenario(fx.dir, "lostpictures.txt", {"*framehoriz*heightinpixels*30#"});
    // The main scene's file is not read on an outcome screen.
    WriteScenario(fx.dir, "allbackpictures.txt", {"*corner*heightinpixels*10#"});
    // The outcome builders read the file named here. The corner height of 10 in
    // allbackpictures.txt would shrink uraUGOL3 if it were read, so its 100 x 50 size shows that
    // file is ignored.
    fx.game.OutcomePicturesFile = fx.dir.file("lostpictures.txt");
    fx.run([&] {
        BuildOutcomeFrames(fx.game);
        BuildOutcomeCorners(fx.game);
    });

    std::vector<std::string> expected;
    // The names match the main scene's height-30 layout, each prefixed with "ura".
    for (const std::string& name : PieceNames(14, 10)) expected.push_back("ura" + name);
    EXPECT_EQ(SceneFixture::names(fx.game.collections.FramePieces), expected);
    // Same place as RV23 in the height-30 row: right strip at x 994, last piece at y 600 with 140
    // left.
    EXPECT_EQ(BoundsOf(fx, "uraRV23"), (Rect{994, 600, 30, 140}));
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Corners),
              (std::vector<std::string>{"", "", "", "uraUGOL3"}));
    EXPECT_EQ(BoundsOf(fx, "uraUGOL3"), (Rect{924, 690, 100, 50}));
}

}  // namespace
}  // namespace velmora
