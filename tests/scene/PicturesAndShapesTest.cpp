// Numbered pictures and shapes of "allbackpictures.txt" on a 1024 x 740 client area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Picture.h"
#include "scene/Backdrop.h"
#include "scene/BackdropFixture.h"
#include "scene/Builders.h"

namespace velmora {
namespace {

using testing::BoundsOf;
using testing::PictureOf;
using testing::SceneFixture;
using testing::WriteScenario;

// All picture and shape bounds below are measured against this client area; the screen size sets
// the shape pen width.
constexpr Size Client{1024, 740};
constexpr Size Screen{1280, 1024};

// --- pictures ---

struct PictureSizeCase {
    std::string what;
    std::vector<std::string> records;  // after "*picture1*name*cat.bmp#"
    Rect expected;
};

class PictureSizeTest : public ::testing::TestWithParam<PictureSizeCase> {};

// cat.bmp is 300 x 200, so a missing side is the given side times 2/3 or 3/2.
TEST_P(PictureSizeTest, MissingSideFollowsTheProportions) {
    const PictureSizeCase& row = GetParam();
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cat.bmp", 300, 200, 0x00FF00);
    std::vector<std::string> lines = {"*picture1*name*cat.bmp#"};
    lines.insert(lines.end(), row.records.begin(), row.records.end());
    WriteScenario(fx.dir, "allbackpictures.txt", lines);
    fx.run([&] { BuildPictures(fx.game, MainStage(fx.game)); });

    ASSERT_TRUE(fx.errors.empty());
    EXPECT_EQ(BoundsOf(fx, "RIS0"), row.expected) << row.what;
    const auto* picture = fx.as<ImageControl>("RIS0");
    // The picture is stretched into bounds taken from the records, not auto-sized to the file.
    EXPECT_TRUE(picture->stretch());
    EXPECT_FALSE(picture->autoSize());
    EXPECT_EQ(PictureOf(fx, "RIS0"), "cat.bmp");
}

// Traces: height 100 gives width 150; width 450 gives height 300; width 256 gives 256 x 200 / 300
// = 170.67 → 171, centred at (1024 - 256) / 2 = 384 and (740 - 171) / 2 = 284 (284.5 truncated);
// in divisions, width is 1/4 of 1024 = 256 and left is 3/4 = 768.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureSizeTest,
    ::testing::Values(
        PictureSizeCase{"natural size", {}, {0, 0, 300, 200}},
        PictureSizeCase{"height only", {"*picture1*heightinpixels*100#"}, {0, 0, 150, 100}},
        PictureSizeCase{"width only", {"*picture1*widthinpixels*450#"}, {0, 0, 450, 300}},
        PictureSizeCase{"both: stretched",
                        {"*picture1*widthinpixels*50#", "*picture1*heightinpixels*70#"},
                        {0, 0, 50, 70}},
        PictureSizeCase{"centred in both directions",
                        {"*picture1*widthinpixels*256#", "*picture1*leftindivision*1#center#",
                         "*picture1*topindivision*1#center#"},
                        {384, 284, 256, 171}},
        PictureSizeCase{"in divisions",
                        {"*picture1*widthindivision*4#1#", "*picture1*leftindivision*4#3#",
                         "*picture1*topinpixels*40#"},
                        {768, 40, 256, 171}}));

TEST(PicturesTest, SkippedNumbersLeaveEmptyPlaces) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cat.bmp", 30, 20, 0x00FF00);
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*picture5*name*cat.bmp#", "*picture1*name*cat.bmp#"});
    fx.run([&] { BuildPictures(fx.game, MainStage(fx.game)); });
    // Slots run up to the highest number used, so picture5 becomes RIS4 with three empty slots
    // before it, whatever the record order in the file.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Pictures),
              (std::vector<std::string>{"RIS0", "", "", "", "RIS4"}));
    // Built in number order: picture 5 lies above picture 1.
    EXPECT_EQ(testing::StackedNames(fx), (std::vector<std::string>{"RIS0", "RIS4"}));
}

TEST(PicturesTest, HighestNumberIsFifty) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cat.bmp", 30, 20, 0x00FF00);
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*picture50*name*cat.bmp#", "*picture51*name*cat.bmp#"});
    fx.run([&] { BuildPictures(fx.game, MainStage(fx.game)); });
    // picture50 fills the last slot, RIS49; picture51 is not built and the collection stops at 50.
    EXPECT_EQ(fx.game.collections.Pictures.size(), 50u);
    EXPECT_NE(fx.control("RIS49"), nullptr);
    EXPECT_EQ(fx.control("RIS50"), nullptr);
}

struct FlagCase {
    std::string what;
    std::string line;
    bool transparent;
    bool visible;
};

class PictureFlagTest : public ::testing::TestWithParam<FlagCase> {};

// A flag record counts only when its closing "#" is followed by a blank; at the end of a line
// without that blank, it is ignored.
TEST_P(PictureFlagTest, FlagKeysEndWithABlank) {
    const FlagCase& row = GetParam();
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cat.bmp", 30, 20, 0x00FF00);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*picture1*name*cat.bmp#", row.line});
    fx.run([&] { BuildPictures(fx.game, MainStage(fx.game)); });
    const auto* picture = fx.as<ImageControl>("RIS0");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->transparent(), row.transparent) << row.what;
    EXPECT_EQ(picture->visible(), row.visible) << row.what;
}

// Flag keys match in capitals; several records on one line are each read; and picture2's flags do
// not reach picture1.
INSTANTIATE_TEST_SUITE_P(
    Flags, PictureFlagTest,
    ::testing::Values(
        FlagCase{"transparent, blank after #", "*picture1transparent*yes# ", true, true},
        FlagCase{"transparent at the line's end, no blank: opaque", "*picture1transparent*yes#",
                 false, true},
        FlagCase{"hidden in capitals", "*PICTURE1VISIBLE*NO# ", false, false},
        FlagCase{"hidden at the line's end, no blank: shown", "*picture1visible*no#", false, true},
        FlagCase{"both, followed by further records",
                 "*picture1transparent*yes# *picture1visible*no# *x*y#", true, false},
        FlagCase{"another picture's flags", "*picture2transparent*yes# *picture2visible*no# ",
                 false, true}));

TEST(PicturesTest, MissingPictureIsReportedByNameAndSkipped) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cat.bmp", 30, 20, 0x00FF00);
    WriteScenario(
        fx.dir, "allbackpictures.txt",
        {"*picture1*name*cat.bmp#", "*picture2*name* dog.bmp #", "*picture3*name*cat.bmp#"});
    fx.run([&] { BuildPictures(fx.game, MainStage(fx.game)); });
    // The name is trimmed before the lookup and the report; the missing picture is reported once
    // as not fatal, its slot stays empty, and picture3 is still built.
    EXPECT_EQ(fx.reporter.reports, (std::vector<testing::Report>{{"dog.bmp", Severity::NotFatal}}));
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Pictures),
              (std::vector<std::string>{"RIS0", "", "RIS2"}));
}

TEST(PicturesTest, FileThatIsNoPictureStopsTheBuild) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cat.bmp", 30, 20, 0x00FF00);
    fx.dir.write("notes.png", "just some text");
    fx.dir.writePicture("cornerupleft.bmp", 30, 30, 0xFF0000);
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*picture1*name*cat.bmp#", "*picture2*name*notes.png#",
                   "*picture3*name*cat.bmp#", "*shape1*form*circle#"});
    // The expected message is taken from the picture loader itself, so the test does not depend on
    // its wording.
    std::string loadError;
    try {
        pictureLoader().load(fx.dir.file("notes.png"));
    } catch (const PictureError& error) {
        loadError = error.what();
    }
    ASSERT_FALSE(loadError.empty());

    // The unreadable file stops BuildBackPictures: RIS0 stays, but RIS1 and RIS2 are not built,
    // and neither corners nor shapes are built even though records exist for both.
    fx.run([&] { BuildBackPictures(fx.game); });
    EXPECT_EQ(fx.errors, std::vector<std::string>{loadError});
    EXPECT_NE(fx.control("RIS0"), nullptr);
    EXPECT_EQ(fx.control("RIS1"), nullptr);
    EXPECT_EQ(fx.control("RIS2"), nullptr);
    EXPECT_EQ(fx.control("UGOL0"), nullptr);
    EXPECT_EQ(fx.control("SHAP0"), nullptr);
}

TEST(PicturesTest, NoScenarioFileNoPicturesNoShapes) {
    SceneFixture fx(Client, Screen);
    fx.run([&] {
        BuildPictures(fx.game, MainStage(fx.game));
        BuildShapes(fx.game, MainStage(fx.game));
    });
    EXPECT_TRUE(fx.game.collections.Pictures.empty());
    EXPECT_TRUE(fx.game.collections.Shapes.empty());
    // Without a scenario file, nothing is built and nothing is reported or raised.
    EXPECT_TRUE(fx.reporter.reports.empty());
    EXPECT_TRUE(fx.errors.empty());
}

TEST(OutcomePicturesTest, MissingPictureReportedOthersBuiltWithUraNames) {
    SceneFixture fx(Client, Screen);
    fx.dir.writePicture("cup.bmp", 30, 20, 0x00FF00);
    WriteScenario(fx.dir, "victorypictures.txt",
                  {"*picture1*name*cup.bmp#", "*picture3*name*medal.bmp#",
                   "*picture4*name*cup.bmp#  *picture4visible*no# "});
    fx.game.OutcomePicturesFile = fx.dir.file("victorypictures.txt");
    fx.run([&] { BuildOutcomePictures(fx.game); });
    EXPECT_EQ(fx.reporter.paths(), std::vector<std::string>{"medal.bmp"});
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Pictures),
              (std::vector<std::string>{"uraRIS0", "", "", "uraRIS3"}));
    EXPECT_FALSE(fx.control("uraRIS3")->visible());
}

// --- shapes ---

struct ShapeFormCase {
    std::string word;
    ShapeForm form;
    Size size;  // from a height of 60 and a width of 100
};

class ShapeFormTest : public ::testing::TestWithParam<ShapeFormCase> {};

// Each form word is written with the same four placement records, so only the form changes the
// resulting size.
TEST_P(ShapeFormTest, FormWordAndSize) {
    const ShapeFormCase& row = GetParam();
    SceneFixture fx(Client, Screen);
    WriteScenario(
        fx.dir, "allbackpictures.txt",
        {"*shape1*form*" + row.word + "#", "*shape1*heightinpixels*60#",
         "*shape1*widthinpixels*100#", "*shape1*leftinpixels*10#", "*shape1*topinpixels*20#"});
    fx.run([&] { BuildShapes(fx.game, MainStage(fx.game)); });
    const auto* shape = fx.as<ShapeControl>("SHAP0");
    ASSERT_NE(shape, nullptr) << row.word;
    EXPECT_EQ(shape->form(), row.form) << row.word;
    EXPECT_EQ(shape->bounds(), (Rect{10, 20, row.size.width, row.size.height})) << row.word;
}

// Form words match ignoring case and surrounding blanks. Circle and the square forms make both
// sides the width (100 x 100); an unknown word takes the Circle form but keeps the 100 x 60 size;
// RoundRectangle is read as RoundRect.
INSTANTIATE_TEST_SUITE_P(
    Forms, ShapeFormTest,
    ::testing::Values(ShapeFormCase{"Circle", ShapeForm::Circle, {100, 100}},
                      ShapeFormCase{"ellipse", ShapeForm::Ellipse, {100, 60}},
                      ShapeFormCase{"  Ellipse  ", ShapeForm::Ellipse, {100, 60}},
                      ShapeFormCase{"triangle", ShapeForm::Circle, {100, 60}},
                      ShapeFormCase{"rectangle", ShapeForm::Rectangle, {100, 60}},
                      ShapeFormCase{"SQUARE", ShapeForm::Square, {100, 100}},
                      ShapeFormCase{"roundrect", ShapeForm::RoundRect, {100, 60}},
                      ShapeFormCase{"RoundRectangle", ShapeForm::RoundRect, {100, 60}},
                      ShapeFormCase{"roundsquare", ShapeForm::RoundSquare, {100, 100}}));

TEST(ShapesTest, ColoursAndTheirKeys) {
    SceneFixture fx(Client, Screen);
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*shape1*form*rectangle#", "*shape1color*clYellow#", "*shape1pencolor*$0000FF#",
                   // Shape 3's outline key does not give it a fill; shape 11's keys are its own.
                   "*shape3*form*rectangle#", "*shape3pencolor*clRed#", "*shape11*form*rectangle#",
                   "*shape11color*clLime#"});
    fx.run([&] { BuildShapes(fx.game, MainStage(fx.game)); });
    ASSERT_TRUE(fx.errors.empty());
    const auto* first = fx.as<ShapeControl>("SHAP0");
    // clYellow becomes 0x00FFFF, and the hexadecimal $0000FF is taken as written, which is red in
    // the low byte.
    EXPECT_EQ(first->brush(), 0x00FFFFu);  // yellow
    EXPECT_EQ(first->pen(), 0x0000FFu);    // red
    const auto* third = fx.as<ShapeControl>("SHAP2");
    // Shape 3 sets only its outline, so its fill keeps the white default.
    EXPECT_EQ(third->brush(), colors::White);
    EXPECT_EQ(third->pen(), 0x0000FFu);
    EXPECT_EQ(fx.as<ShapeControl>("SHAP10")->brush(), 0x00FF00u);
    // Slots run up to shape11, and shape1's colours were not taken from shape11's records.
    EXPECT_EQ(
        SceneFixture::names(fx.game.collections.Shapes),
        (std::vector<std::string>{"SHAP0", "", "SHAP2", "", "", "", "", "", "", "", "SHAP10"}));
}

TEST(ShapesTest, PenWidthFollowsTheScreenHeight) {
    const struct {
        int screenHeight;
        int penWidth;
    } rows[] = {{768, 1}, {1200, 3}, {1080, 2}, {300, 0}};
    for (const auto& row : rows) {
        SceneFixture fx(Client, {1280, row.screenHeight});
        WriteScenario(fx.dir, "allbackpictures.txt", {"*shape1*form*ellipse#"});
        fx.run([&] { BuildShapes(fx.game, MainStage(fx.game)); });
        EXPECT_EQ(fx.as<ShapeControl>("SHAP0")->penWidth(), row.penWidth) << row.screenHeight;
    }
}

TEST(ShapesTest, WithoutSizeRecordsTheShapeExistsButTakesNoRoom) {
    SceneFixture fx(Client, Screen);
    WriteScenario(fx.dir, "allbackpictures.txt", {"*shape2*form*square#", "*shape2visible*no# "});
    fx.run([&] { BuildShapes(fx.game, MainStage(fx.game)); });
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Shapes),
              (std::vector<std::string>{"", "SHAP1"}));
    // Without size or position records, the bounds are all zero, but the control exists and its
    // visibility flag still applies.
    EXPECT_EQ(BoundsOf(fx, "SHAP1"), (Rect{0, 0, 0, 0}));
    EXPECT_FALSE(fx.control("SHAP1")->visible());
}

struct BadColorCase {
    std::string record;
    std::string message;
    Color brush;  // the colours the shape kept
    Color pen;
};

class ShapeBadColorTest : public ::testing::TestWithParam<BadColorCase> {};

TEST_P(ShapeBadColorTest, StopsTheBuildAndTheShapeStays) {
    const BadColorCase& row = GetParam();
    SceneFixture fx(Client, Screen);
    WriteScenario(fx.dir, "allbackpictures.txt",
                  {"*shape1*form*circle#", "*shape1*widthinpixels*40#", "*shape1*leftinpixels*7#",
                   row.record, "*shape2*form*circle#"});
    fx.run([&] { BuildShapes(fx.game, MainStage(fx.game)); });
    EXPECT_EQ(fx.errors, std::vector<std::string>{row.message});
    const auto* shape = fx.as<ShapeControl>("SHAP0");
    ASSERT_NE(shape, nullptr);
    // The circle form makes both sides the width, 40 x 40 at left 7, and these are set before the
    // colour records are read.
    EXPECT_EQ(shape->bounds(), (Rect{7, 0, 40, 40}));
    EXPECT_EQ(shape->brush(), row.brush);
    EXPECT_EQ(shape->pen(), row.pen);
    // The build stops at the bad colour, so shape2 is never built and the slots are not extended
    // to it.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Shapes), std::vector<std::string>{"SHAP0"});
    EXPECT_EQ(fx.control("SHAP1"), nullptr);
}

// Colours read before the failing one stay: the second row keeps the aqua fill 0xFFFF00 while the
// pen stays at its black default.
INSTANTIATE_TEST_SUITE_P(Colours, ShapeBadColorTest,
                         ::testing::Values(BadColorCase{"*shape1color*yellowish#",
                                                        "'yellowish' is not a valid integer value",
                                                        colors::White, colors::Black},
                                           BadColorCase{
                                               "*shape1color*clAqua# *shape1pencolor*dark red#",
                                               "'dark red' is not a valid integer value", 0xFFFF00,
                                               colors::Black}));

}  // namespace
}  // namespace velmora
