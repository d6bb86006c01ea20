// The backdrop's root build, screen colour, tiled background, big background and stacking, on
// the main scene and on an outcome screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/Backdrop.h"
#include "scene/BackdropFixture.h"
#include "scene/Builders.h"

namespace velmora {
namespace {

using testing::BoundsOf;
using testing::PictureOf;
using testing::SceneFixture;
using testing::StackedNames;
using testing::WriteScenario;

// Client-area size handed to each SceneFixture. The big background's one-pixel inset and every
// tile grid below are worked out from these 1024 x 740.
constexpr Size Client{1024, 740};
// Screen size, kept apart from the client area. Its ratio of 1280 / 1024 = 1.25 is the one that
// picks the square variant in BigBackgroundByScreenTest.
constexpr Size SquareScreen{1280, 1024};

// --- screen colour ---

struct ColorCase {
    // Text placed between the *screencolor* key and the closing '#', exactly as given.
    std::string value;
    Color expected;
};

class ScreenColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ScreenColorTest, RecordSetsTheWindowColour) {
    SceneFixture fx(Client, SquareScreen);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*screencolor*" + GetParam().value + "#"});
    fx.run([&] { BuildBackPictures(fx.game); });
    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.window.color(), GetParam().expected);
}

// Four forms of colour value are tried: a named constant, a '$' hex number, a decimal number, and
// a blank that leaves the window colour as the fixture made it.
INSTANTIATE_TEST_SUITE_P(Colours, ScreenColorTest,
                         ::testing::Values(ColorCase{"clNavy", 0x800000},
                                           ColorCase{"$FF0000", 0xFF0000},  // blue
                                           ColorCase{"255", 0x0000FF},      // red
                                           ColorCase{" ", colors::BtnFace}  // empty: unchanged
                                           ));

// Without a *screencolor* record, the window keeps colors::BtnFace, the colour it starts with.
TEST(ScreenColorTest, NoRecordKeepsTheDesignColour) {
    SceneFixture fx(Client, SquareScreen);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*fon*name*fon.bmp#"});
    fx.run([&] { BuildBackPictures(fx.game); });
    EXPECT_EQ(fx.window.color(), colors::BtnFace);
}

// Pictures for the tiles and the big background exist here. Their absence afterwards shows that
// the colour record is read first and that its parse error ends BuildBackPictures before any layer
// is made.
TEST(ScreenColorTest, TextThatIsNoColourStopsTheWholeBuild) {
    SceneFixture fx(Client, SquareScreen);
    fx.dir.writePicture("fon.bmp", 100, 100, 0x00FF00);
    fx.dir.writePicture("bigfon.bmp", 40, 30, 0x0000FF);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*screencolor*navyblue#"});
    fx.run([&] { BuildBackPictures(fx.game); });
    // The parse failure's message is compared word for word, and it must be the only error.
    EXPECT_EQ(fx.errors, std::vector<std::string>{"'navyblue' is not a valid integer value"});
    EXPECT_EQ(fx.window.color(), colors::BtnFace);
    EXPECT_EQ(fx.control("BP0"), nullptr);
    EXPECT_EQ(fx.control("FON"), nullptr);
}

// --- tiled background ---

struct TileCase {
    std::string what;
    Size client;
    Size picture;
    // Number of tiles expected, one per grid cell, named BP0 upward with no empty slot.
    std::size_t count;
    std::string probe;  // a tile whose bounds are checked
    Rect probeBounds;
};

class TiledBackgroundTest : public ::testing::TestWithParam<TileCase> {};

// The grid has width / picture width + 1 columns and height / picture height + 1 rows, filled row
// by row. For 1024 x 740 with 100 x 100 that is 11 x 8 = 88 tiles. BP12 is row 1, column 1, at
// {100, 100}, and the last column and row are cut to 24 and 40.
TEST_P(TiledBackgroundTest, TilesCoverTheClientArea) {
    const TileCase& row = GetParam();
    SceneFixture fx(row.client, SquareScreen);
    fx.dir.writePicture("fon.bmp", row.picture.width, row.picture.height, 0x808080);
    fx.run([&] { BuildTiledBackground(fx.game, MainStage(fx.game)); });

    ASSERT_TRUE(fx.errors.empty());
    const ImageSlots& tiles = fx.game.collections.BackTiles;
    ASSERT_EQ(tiles.size(), row.count) << row.what;
    // Slots are checked in order. An empty slot compares as "" and so fails against "BP" + i.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        ASSERT_EQ(tiles[i] ? tiles[i]->name() : "", "BP" + std::to_string(i));
    EXPECT_EQ(BoundsOf(fx, row.probe), row.probeBounds) << row.what;
    // Tiles keep the picture's natural scale. The cut ones only get smaller bounds.
    EXPECT_FALSE(tiles.back()->stretch());
    EXPECT_EQ(PictureOf(fx, row.probe), "fon.bmp");
    // Every tile shows the one decoded picture.
    EXPECT_EQ(tiles.front()->picture(), tiles.back()->picture());
}

// Exact multiples still add one more column and row: 1280 / 32 = 40 and 1024 / 32 = 32 give 41 x
// 33 = 1353 tiles. Column 40 is zero wide and BP1352 is {1280, 1024, 0, 0}. A picture larger than
// the area gives a single tile cut to the area.
INSTANTIATE_TEST_SUITE_P(
    Grids, TiledBackgroundTest,
    ::testing::Values(
        TileCase{
            "last column and row cut", {1024, 740}, {100, 100}, 88, "BP87", {1000, 700, 24, 40}},
        TileCase{
            "full tile inside the grid", {1024, 740}, {100, 100}, 88, "BP12", {100, 100, 100, 100}},
        TileCase{"exact multiple: last column 0 wide",
                 {1280, 1024},
                 {32, 32},
                 1353,
                 "BP40",
                 {1280, 0, 0, 32}},
        TileCase{"exact multiple: last tile 0 x 0",
                 {1280, 1024},
                 {32, 32},
                 1353,
                 "BP1352",
                 {1280, 1024, 0, 0}},
        TileCase{"picture larger than the client",
                 {1024, 740},
                 {2000, 1000},
                 1,
                 "BP0",
                 {0, 0, 1024, 740}},
        TileCase{
            "picture wider but lower", {1024, 740}, {2000, 100}, 8, "BP7", {0, 700, 1024, 40}}));

// A 250 x 100 area with 100 x 100 tiles gives 3 x 2 = 6 tiles. Each new tile goes under the
// earlier ones, so the stacking order starts with the last one, BP5.
TEST(TiledBackgroundTest, EachTileGoesBelowEverythingBuiltBefore) {
    SceneFixture fx({250, 100}, SquareScreen);
    fx.dir.writePicture("fon.bmp", 100, 100, 0x808080);
    fx.run([&] { BuildTiledBackground(fx.game, MainStage(fx.game)); });
    EXPECT_EQ(StackedNames(fx),
              (std::vector<std::string>{"BP5", "BP4", "BP3", "BP2", "BP1", "BP0"}));
    EXPECT_EQ(fx.window.stackingOrder().front()->name(), "BP5");
}

struct TileChoiceCase {
    std::string what;
    std::vector<std::string> scenario;  // empty: no scenario file
    std::vector<std::string> pictures;  // files in the folder
    std::string tiled;                  // empty: no tiles
};

class TilePictureChoiceTest : public ::testing::TestWithParam<TileChoiceCase> {};

// No row passes a missing file to the reporter, whether it is the named picture or fon.bmp.
TEST_P(TilePictureChoiceTest, NamedPictureElseFonBmpElseNothing) {
    const TileChoiceCase& row = GetParam();
    SceneFixture fx(Client, SquareScreen);
    if (!row.scenario.empty()) WriteScenario(fx.dir, "allbackpictures.txt", row.scenario);
    for (const std::string& picture : row.pictures)
        fx.dir.writePicture(picture, 600, 500, 0x808080);
    fx.run([&] { BuildTiledBackground(fx.game, MainStage(fx.game)); });

    EXPECT_TRUE(fx.reporter.paths().empty()) << row.what;
    if (row.tiled.empty()) {
        EXPECT_TRUE(fx.game.collections.BackTiles.empty()) << row.what;
        EXPECT_EQ(fx.control("BP0"), nullptr) << row.what;
    } else {
        EXPECT_EQ(PictureOf(fx, "BP0"), row.tiled) << row.what;
    }
}

// The named picture wins when its file exists. Otherwise fon.bmp is used, even when there is no
// scenario file. With neither, no tile is made.
INSTANTIATE_TEST_SUITE_P(
    Choices, TilePictureChoiceTest,
    ::testing::Values(
        TileChoiceCase{"named picture", {"*fon*name*sky.png#"}, {"sky.png", "fon.bmp"}, "sky.png"},
        TileChoiceCase{"named file missing", {"*fon*name*sky.png#"}, {"fon.bmp"}, "fon.bmp"},
        TileChoiceCase{"no scenario file", {}, {"fon.bmp"}, "fon.bmp"},
        TileChoiceCase{"nothing to tile", {"*fon*name*sky.png#"}, {}, ""}));

// fon.bmp holds text, so decoding it fails. The big background, built after the tiles, is never
// reached even though bigfon.bmp is valid.
TEST(TiledBackgroundTest, FileThatIsNoPictureStopsTheBuild) {
    SceneFixture fx(Client, SquareScreen);
    fx.dir.write("fon.bmp", "not a bitmap");
    fx.dir.writePicture("bigfon.bmp", 40, 30, 0x0000FF);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*bigfon*name*bigfon.bmp#"});
    fx.run([&] { BuildBackPictures(fx.game); });
    EXPECT_EQ(fx.errors, std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_EQ(fx.control("BP0"), nullptr);
    EXPECT_EQ(fx.control("FON"), nullptr);
}

// --- big background ---

// A folder with a picture for each record, so the screen's shape alone decides.
void WriteBigBackgroundScene(const SceneFixture& fx) {
    // All four pictures exist, so no row can fall back because of a missing file.
    for (const char* name : {"main.bmp", "square.bmp", "long.bmp", "bigfon.bmp"})
        fx.dir.writePicture(name, 64, 48, 0x808080);
    // Three records: name for the default variant, and squarename and longname for the screen
    // shapes.
    WriteScenario(
        fx.dir, "allbackpictures.txt",
        {"*bigfon*name*main.bmp#", "*bigfon*squarename*square.bmp#", "*bigfon*longname*long.bmp#"});
}

struct ScreenShapeCase {
    Size screen;
    std::string expected;
};

class BigBackgroundByScreenTest : public ::testing::TestWithParam<ScreenShapeCase> {};

TEST_P(BigBackgroundByScreenTest, ScreenRatioChoosesTheVariant) {
    SceneFixture fx(Client, GetParam().screen);
    WriteBigBackgroundScene(fx);
    fx.run([&] { BuildBigBackground(fx.game, MainStage(fx.game)); });

    ASSERT_TRUE(fx.game.collections.BigBackground);
    const ImageControl& background = *fx.game.collections.BigBackground.get();
    EXPECT_EQ(background.name(), "FON");
    EXPECT_EQ(PictureOf(fx, "FON"), GetParam().expected);
    // The big background is stretched over the client area less one pixel on every side: 1024 - 2
    // = 1022 and 740 - 2 = 738.
    EXPECT_EQ(background.bounds(), (Rect{1, 1, 1022, 738}));
    EXPECT_TRUE(background.visible());
    EXPECT_TRUE(background.stretch());
    EXPECT_FALSE(background.transparent());
}

// A ratio of 1.333 keeps the name record, 1.25 takes squarename, and both 1.6 and 1.78 take
// longname.
INSTANTIATE_TEST_SUITE_P(Screens, BigBackgroundByScreenTest,
                         ::testing::Values(ScreenShapeCase{{1280, 1024}, "square.bmp"},  // 1.25
                                           ScreenShapeCase{{1024, 768}, "main.bmp"},     // 1.333
                                           ScreenShapeCase{{1920, 1080}, "long.bmp"},    // 1.78
                                           ScreenShapeCase{{1280, 800}, "long.bmp"}));   // 1.6

struct BigChoiceCase {
    std::string what;
    std::vector<std::string> scenario;  // empty: no scenario file
    std::vector<std::string> pictures;
    std::string expected;  // empty: no big background
};

class BigBackgroundChoiceTest : public ::testing::TestWithParam<BigChoiceCase> {};

TEST_P(BigBackgroundChoiceTest, FallsBackToBigfonBmp) {
    const BigChoiceCase& row = GetParam();
    // A 1920 x 1080 screen makes every row look for the long variant.
    SceneFixture fx(Client, {1920, 1080});
    if (!row.scenario.empty()) WriteScenario(fx.dir, "allbackpictures.txt", row.scenario);
    for (const std::string& picture : row.pictures) fx.dir.writePicture(picture, 64, 48, 0);
    fx.run([&] { BuildBigBackground(fx.game, MainStage(fx.game)); });

    // None of the missing files in these rows is reported.
    EXPECT_TRUE(fx.reporter.paths().empty());
    if (row.expected.empty()) {
        EXPECT_FALSE(fx.game.collections.BigBackground) << row.what;
        EXPECT_EQ(fx.control("FON"), nullptr) << row.what;
    } else {
        EXPECT_EQ(PictureOf(fx, "FON"), row.expected) << row.what;
    }
}

// Unlike the tiles, no scenario file means no big background at all. A scenario with no name
// record uses bigfon.bmp. A longname whose file is missing drops to bigfon.bmp, not to the name
// record's picture. A missing named file stops the variants from being tried.
INSTANTIATE_TEST_SUITE_P(
    Choices, BigBackgroundChoiceTest,
    ::testing::Values(
        BigChoiceCase{"no scenario file: none even with bigfon.bmp", {}, {"bigfon.bmp"}, ""},
        BigChoiceCase{"no name record", {"*screencolor*clRed#"}, {"bigfon.bmp"}, "bigfon.bmp"},
        BigChoiceCase{"long variant missing: default, not the named picture",
                      {"*bigfon*name*main.bmp#", "*bigfon*longname*gone.bmp#"},
                      {"main.bmp", "bigfon.bmp"},
                      "bigfon.bmp"},
        BigChoiceCase{"no long record keeps the named picture",
                      {"*bigfon*name*main.bmp#"},
                      {"main.bmp", "bigfon.bmp"},
                      "main.bmp"},
        BigChoiceCase{"named file missing: variants not looked for",
                      {"*bigfon*name*gone.bmp#", "*bigfon*longname*long.bmp#"},
                      {"long.bmp", "bigfon.bmp"},
                      "bigfon.bmp"},
        BigChoiceCase{"nothing exists", {"*bigfon*name*gone.bmp#"}, {}, ""}));

// --- stacking of a whole backdrop ---

TEST(BackPicturesTest, LayersStackInBuildOrder) {
    // A 300 x 200 client with fon.bmp at 200 x 150 gives 2 x 2 = 4 tiles. The 1024 x 768 screen
    // keeps the plain name record for the big background.
    SceneFixture fx({300, 200}, {1024, 768});
    fx.dir.writePicture("fon.bmp", 200, 150, 0x808080);
    fx.dir.writePicture("bigfon.bmp", 30, 20, 0x0000FF);
    fx.dir.writePicture("ramkahor.bmp", 100, 20, 0x00FFFF);
    fx.dir.writePicture("ramkavert.bmp", 20, 100, 0x00FFFF);
    fx.dir.writePicture("cornerupleft.bmp", 30, 30, 0xFF0000);
    fx.dir.writePicture("cornerbottomright.bmp", 30, 30, 0xFF0000);
    fx.dir.writePicture("cat.bmp", 40, 40, 0x00FF00);
    // picture2 is written before picture1, yet RIS0 stacks under RIS1, so pictures stack by their
    // number and not by file order. One line carries two shape1 records.
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*screencolor*clTeal#", "*bigfon*name*bigfon.bmp#", "*picture2*name*cat.bmp#",
                   "*picture1*name*cat.bmp#", "*shape1*form*circle#  *shape1*widthinpixels*50#",
                   "*shape2*form*square#"});
    fx.run([&] { BuildBackPictures(fx.game); });
    // The message is streamed only when the assertion fails, which means errors has at least one
    // entry and front() is valid.
    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();

    const auto& c = fx.game.collections;
    std::vector<std::string> expected;
    // Each tile went below the ones before it.
    for (auto tile = c.BackTiles.rbegin(); tile != c.BackTiles.rend(); ++tile)
        expected.push_back((*tile)->name());
    expected.push_back("FON");
    for (const auto& piece : c.FramePieces) expected.push_back(piece->name());
    // Above the frame come the pictures, then the upper-left and bottom-right corners (UGOL0 and
    // UGOL3), then the shapes.
    expected.insert(expected.end(), {"RIS0", "RIS1", "UGOL0", "UGOL3", "SHAP0", "SHAP1"});

    EXPECT_EQ(c.BackTiles.size(), 4u);
    EXPECT_EQ(c.FramePieces.size(), 2 * 4 + 2 * 2u);
    EXPECT_EQ(StackedNames(fx), expected);
    // The clTeal record gives the window 0x808000.
    EXPECT_EQ(fx.window.color(), 0x808000u);
}

// --- outcome screens ---

// An outcome screen's pictures file, as ShowOutcomeScreen chooses it.
void UseOutcomeFile(SceneFixture& fx, const std::string& name) {
    // Only sets the path the outcome builders read. Nothing is written there, so a test can point
    // it at a file that does not exist.
    fx.game.OutcomePicturesFile = fx.dir.file(name);
}

// lostpictures.txt is never written, yet the outcome builders still tile fon.bmp and show
// bigfon.bmp. 1024 / 600 + 1 = 2 columns and 740 / 500 + 1 = 2 rows give four ura-prefixed tiles,
// and the main scene's FON and BP0 are not made.
TEST(OutcomeBackdropTest, MissingPicturesFileStillGivesTilesAndBigBackground) {
    SceneFixture fx(Client, SquareScreen);
    fx.dir.writePicture("fon.bmp", 600, 500, 0x808080);
    fx.dir.writePicture("bigfon.bmp", 64, 48, 0x0000FF);
    UseOutcomeFile(fx, "lostpictures.txt");
    fx.run([&] {
        BuildOutcomeTiles(fx.game);
        BuildOutcomeBigBackground(fx.game);
    });
    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(testing::SceneFixture::names(fx.game.collections.BackTiles),
              (std::vector<std::string>{"uraBP0", "uraBP1", "uraBP2", "uraBP3"}));
    EXPECT_EQ(PictureOf(fx, "uraBP0"), "fon.bmp");
    EXPECT_EQ(PictureOf(fx, "uraFON"), "bigfon.bmp");
    EXPECT_EQ(BoundsOf(fx, "uraFON"), (Rect{1, 1, 1022, 738}));
    EXPECT_EQ(fx.control("FON"), nullptr);
    EXPECT_EQ(fx.control("BP0"), nullptr);
}

struct OutcomeBigCase {
    std::string what;
    std::vector<std::string> scenario;
    std::vector<std::string> pictures;
    std::string expected;  // empty: no big background
};

class OutcomeBigBackgroundTest : public ::testing::TestWithParam<OutcomeBigCase> {};

// A record in capitals is matched, but its picture name comes out as *win.bmp, which names no
// file. The build then uses bigfon.bmp, or nothing if bigfon.bmp is missing.
TEST_P(OutcomeBigBackgroundTest, NameLineFoundInAnyCaseButCutAtTheKeyAsWritten) {
    const OutcomeBigCase& row = GetParam();
    SceneFixture fx(Client, {1024, 768});
    WriteScenario(fx.dir, "victorypictures.txt", row.scenario);
    for (const std::string& picture : row.pictures) fx.dir.writePicture(picture, 64, 48, 0);
    UseOutcomeFile(fx, "victorypictures.txt");
    fx.run([&] { BuildOutcomeBigBackground(fx.game); });

    if (row.expected.empty()) {
        EXPECT_EQ(fx.control("uraFON"), nullptr) << row.what;
    } else {
        EXPECT_EQ(PictureOf(fx, "uraFON"), row.expected) << row.what;
        // The BigBackground collection now holds the outcome control.
        EXPECT_EQ(fx.game.collections.BigBackground->name(), "uraFON");
    }
}

// Only the first matching line counts. A first line in another case is matched, its name comes out
// wrong, and the later exact line is never used.
INSTANTIATE_TEST_SUITE_P(
    Records, OutcomeBigBackgroundTest,
    ::testing::Values(
        OutcomeBigCase{
            "exact key", {"*bigfon*name*win.bmp#"}, {"win.bmp", "bigfon.bmp"}, "win.bmp"},
        OutcomeBigCase{"capitals: cut gives *win.bmp, so the default",
                       {"*BIGFON*NAME*win.bmp#"},
                       {"win.bmp", "bigfon.bmp"},
                       "bigfon.bmp"},
        OutcomeBigCase{"capitals and no default: none", {"*BIGFON*NAME*win.bmp#"}, {"win.bmp"}, ""},
        OutcomeBigCase{"a first line in other case hides a later exact one",
                       {"*BigFon*Name*sky.bmp#", "*bigfon*name*win.bmp#"},
                       {"sky.bmp", "win.bmp", "bigfon.bmp"},
                       "bigfon.bmp"}));

TEST(OutcomeBackdropTest, CollectionsDescribeTheOutcomeScreenOnly) {
    SceneFixture fx({300, 200}, SquareScreen);
    fx.dir.writePicture("fon.bmp", 200, 150, 0x808080);
    fx.dir.writePicture("cat.bmp", 40, 40, 0x00FF00);
    WriteScenario(
        fx.dir, "allbackpictures.txt",
        {"*picture1*name*cat.bmp#", "*picture3*name*cat.bmp#", "*picture5*name*cat.bmp#"});
    WriteScenario(fx.dir, "victorypictures.txt",
                  {"*picture2*name*cat.bmp#", "*picture4*name*cat.bmp#"});
    // The main backdrop is built first, with pictures from picture1, picture3 and picture5.
    fx.run([&] { BuildBackPictures(fx.game); });
    // What ShowOutcomeScreen does before the outcome backdrop.
    fx.window.destroyAllExcept([&](const Control& control) {
        return &control == &fx.game.ImageServant || &control == &fx.game.LabelServant ||
               &control == &fx.game.VideoWindow1;
    });
    UseOutcomeFile(fx, "victorypictures.txt");
    fx.run([&] {
        BuildOutcomeTiles(fx.game);
        BuildOutcomePictures(fx.game);
    });

    // Pictures now mirrors victorypictures.txt only. picture2 and picture4 fill slots 1 and 3, the
    // empty slots keep "", and the list ends at the highest number, so the main scene's picture5
    // slot is gone.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Pictures),
              (std::vector<std::string>{"", "uraRIS1", "", "uraRIS3"}));
    EXPECT_EQ(SceneFixture::names(fx.game.collections.BackTiles),
              (std::vector<std::string>{"uraBP0", "uraBP1", "uraBP2", "uraBP3"}));
    // No control from the main scene is left in the stacking order.
    for (const std::string& name : StackedNames(fx)) EXPECT_TRUE(name.starts_with("ura")) << name;
}

}  // namespace
}  // namespace velmora
