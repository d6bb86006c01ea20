// The victory and loss screens' own layers: backdrop, texts, buttons, sound and video, each
// reached the way a player reaches it, by clicking a main-scene button whose script ends the
// game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "OutcomeFixture.h"

namespace velmora {
namespace {

using testing::OutcomeTest;
using testing::SceneFixture;

// Picture controls' files, by control name; "" where the control does not exist.
std::string PictureOf(const SceneFixture& fx, const std::string& name) {
    // As the null check shows, a name without an image control gives "".
    const auto* image = fx.as<ImageControl>(name);
    return image ? image->picturePath() : "";
}

TEST_F(OutcomeTest, WithoutItsPicturesFileTheLossScreenStillTakesTheBigBackground) {
    // With allbackpictures.txt removed, the main scene has tiles but no big background, yet the
    // loss screen still tiles fon.bmp and stretches bigfon.bmp. For the tiles, 1024 / 64 = 16,
    // plus 1, gives 17 across, and 740 / 64 = 11, plus 1, gives 12 down, 204 in all. The big
    // background sits one pixel inside the 1024 x 740 client: 1 + 1022 + 1 = 1024.
    std::filesystem::remove(fx.dir.file("allbackpictures.txt"));
    fx.dir.writePicture("fon.bmp", 64, 64, 0x404040);
    fx.dir.writePicture("bigfon.bmp", 160, 120, 0x804020);
    // A single click line whose command is lost, so one click of button 1 opens the loss screen.
    writeMainButtons({"*button1*click*#lost^"});
    buildMainScene();
    ASSERT_TRUE(fx.control("BP0"));
    ASSERT_FALSE(fx.control("FON")) << "the main scene takes none without its pictures file";

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    // Tile 0 of the loss screen takes the small background file.
    EXPECT_EQ(PictureOf(fx, "uraBP0"), fx.dir.file("fon.bmp"));
    EXPECT_EQ(fx.game.collections.BackTiles.size(), 17u * 12u)
        << "1024 div 64 + 1 by 740 div 64 + 1";
    EXPECT_EQ(PictureOf(fx, "uraFON"), fx.dir.file("bigfon.bmp"));
    ASSERT_TRUE(fx.game.collections.BigBackground);
    EXPECT_EQ(fx.game.collections.BigBackground->name(), "uraFON");
    EXPECT_EQ(fx.game.collections.BigBackground->bounds(), (Rect{1, 1, 1022, 738}));
}

struct BigBackgroundRow {
    std::vector<std::string> records;
    std::vector<std::string> pictures;  // files in the scenario folder
    std::string expected;               // the big background's file, "" for none
    const char* why;
};

class OutcomeBigBackgroundTest : public OutcomeTest,
                                 public ::testing::WithParamInterface<BigBackgroundRow> {};

// The key's line is found in any letter case, but the value is cut at the key in small
// letters, so a line in other case yields a name that is no file, and the default follows.
TEST_P(OutcomeBigBackgroundTest, TheNameLineIsFoundInAnyCaseAndCutAtTheSmallKey) {
    // The pictures are written before the outcome file, so the files that exist decide between the
    // named picture and the default bigfon.bmp.
    const BigBackgroundRow& row = GetParam();
    for (const std::string& picture : row.pictures) fx.dir.writePicture(picture, 40, 30, 0x00C000);
    fx.dir.writeLines("victorypictures.txt", row.records);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    // An empty expectation means no uraFON control at all, which PictureOf reports as "".
    EXPECT_EQ(PictureOf(fx, "uraFON"), row.expected.empty() ? "" : fx.dir.file(row.expected));
    EXPECT_TRUE(fx.reporter.reports.empty());
}

// The default applies whenever the named file is absent or the name is cut wrongly. When
// bigfon.bmp is absent too, as in the third row, no big background is made and nothing is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Records, OutcomeBigBackgroundTest,
    ::testing::Values(
        BigBackgroundRow{
            {"*bigfon*name*sky.bmp#"}, {"sky.bmp", "bigfon.bmp"}, "sky.bmp", "the key as written"},
        BigBackgroundRow{{"*BigFon*Name*sky.bmp#"},
                         {"sky.bmp", "bigfon.bmp"},
                         "bigfon.bmp",
                         "the cut yields \"*sky.bmp\", no file"},
        BigBackgroundRow{
            {"*BIGFON*NAME*win.bmp#"}, {"win.bmp"}, "", "no default picture: no big background"},
        BigBackgroundRow{{"*BigFon*Name*a.bmp#", "*bigfon*name*win.bmp#"},
                         {"win.bmp", "bigfon.bmp"},
                         "bigfon.bmp",
                         "the first line in any case wins; the exact one is never reached"},
        BigBackgroundRow{{"*bigfon*name*gone.bmp#"},
                         {"bigfon.bmp"},
                         "bigfon.bmp",
                         "a named file that is missing gives the default"},
        BigBackgroundRow{
            {"*screencolor*clRed#"}, {"bigfon.bmp"}, "bigfon.bmp", "no record: the default"}));

// Outcome picture N lies at position N - 1 of Pictures; references by number reach it, and
// numbers without a picture reach nothing.
TEST_F(OutcomeTest, OutcomePicturesAreReachedByTheirNumbers) {
    // Picture 3 names a missing file, so it is reported by name and leaves its slot empty, and
    // picture 1 has no record. Pictures therefore holds "", uraRIS1, "", uraRIS3, with picture 4
    // placed at left 200 and top 30 by its records.
    fx.dir.writeLines(
        "victorypictures.txt",
        {"*picture2*name*w.bmp#", "*picture2*leftinpixels*100#", "*picture3*name*gone.bmp#",
         "*picture4*name*w.bmp#", "*picture4*leftinpixels*200#", "*picture4*topinpixels*30#"});
    // The click lines after victory act on the victory screen's pictures. picture2 hides uraRIS1,
    // while picture1 and picture3 reach nothing and raise no error. uraRIS3 is never named and
    // stays visible.
    writeMainButtons({"*button1*click*#victory^", "*button1*click*picture2#invisible^",
                      "*button1*click*picture1#invisible^", "*button1*click*picture3#invisible^"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.reporter.paths(), std::vector<std::string>{"gone.bmp"});
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Pictures),
              (std::vector<std::string>{"", "uraRIS1", "", "uraRIS3"}));
    EXPECT_FALSE(visible("uraRIS1"));
    EXPECT_TRUE(visible("uraRIS3"));
    EXPECT_EQ(fx.control("uraRIS3")->bounds(), (Rect{200, 30, 50, 50}));
}

// Bottom to top: tiles, big background, frames, pictures, corners, texts, buttons; every
// control of the outcome screen carries "ura" (buttons "URA") before its main-scene name.
TEST_F(OutcomeTest, TheOutcomeScreenIsStackedLikeTheSceneWithUraNames) {
    fx.dir.writePicture("fon.bmp", 512, 370, 0x404040);
    fx.dir.writePicture("bigfon.bmp", 160, 120, 0x804020);
    fx.dir.writePicture("ramkahor.bmp", 512, 10, 0x000080);
    fx.dir.writePicture("ramkavert.bmp", 10, 370, 0x000080);
    fx.dir.writePicture("corner.bmp", 20, 20, 0x008080);
    // Four corners and one picture fill the middle layers; the button records from outcomeButton1
    // are appended so that the top layer exists too.
    std::vector<std::string> victory = {
        "*upleftcorner*name*corner.bmp#",
        "*uprightcorner*name*corner.bmp#",
        "*bottomleftcorner*name*corner.bmp#",
        "*bottomrightcorner*name*corner.bmp#",
        "*picture1*name*w.bmp#",
    };
    const auto button = outcomeButton1();
    victory.insert(victory.end(), button.begin(), button.end());
    fx.dir.writeLines("victorypictures.txt", victory);
    fx.dir.writeLines("victorytexts.txt", {"*text1*string1*Well done#"});
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();

    click("Nazhimalka1");

    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    const std::vector<std::string> layers = {"uraBP",  "uraFON",  "uraRH",    "uraRV",
                                             "uraRIS", "uraUGOL", "uraTLine", "URANazhimalka"};
    // Gives the highest layer whose prefix starts the name, or -1 when none does, so a stray
    // control fails the test by its name.
    const auto layerOf = [&](const std::string& name) {
        for (std::size_t i = layers.size(); i-- > 0;)
            if (name.starts_with(layers[i])) return static_cast<int>(i);
        return -1;
    };
    std::vector<int> order;
    // The layer numbers, read in controlNames' order, must never go down. The main scene's button
    // and the video window are skipped because they keep their own names.
    for (const std::string& name : controlNames()) {
        if (name == "Nazhimalka1" || name == "VideoWindow1") continue;
        ASSERT_NE(layerOf(name), -1) << name;
        order.push_back(layerOf(name));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // Sorting alone would pass with a layer missing, so each layer must also appear at least once.
    for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer)
        EXPECT_NE(std::find(order.begin(), order.end(), layer), order.end()) << layers[layer];
    // Corners now holds the four outcome corners, numbered from uraUGOL0.
    EXPECT_EQ(fx.game.collections.Corners.size(), 4u);
    EXPECT_EQ(fx.game.collections.Corners[0]->name(), "uraUGOL0");
}

// At most 25 texts on an outcome screen; their labels are counted from 0 again.
TEST_F(OutcomeTest, OutcomeTextsAreTheFirst25AndAReachedByNumber) {
    // Text 30 lies past the 25th and is dropped. Text 25 keeps its single line, which comes right
    // after text 1's two, so the lines are uraTLine0 to uraTLine2 and uraTLine2 shows
    // "Twenty-five".
    fx.dir.writeLines("victorytexts.txt",
                      {"*text1*string1*You won#", "*text1*string2*Well done#",
                       "*text25*string1*Twenty-five#", "*text30*string1*Thirty#"});
    auto victory = outcomeButton1();
    // Outcome button 1 hides text 1, that is both of its lines, and leaves text 25 shown.
    victory.push_back("*button1*click*text1#invisible^");
    fx.dir.writeLines("victorypictures.txt", victory);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();

    click("Nazhimalka1");

    const Collections& c = fx.game.collections;
    EXPECT_EQ(SceneFixture::names(c.TextLines),
              (std::vector<std::string>{"uraTLine0", "uraTLine1", "uraTLine2"}));
    EXPECT_EQ(fx.as<LabelControl>("uraTLine2")->caption(), "Twenty-five");
    ASSERT_FALSE(c.TextIndex.empty());
    EXPECT_EQ(c.TextIndex[0].FirstLine, 0);
    EXPECT_EQ(c.TextIndex[0].LineCount, 2);
    EXPECT_LE(c.TextIndex.size(), 25u);
    // Checked before the click, so that the later invisibility is the command's doing.
    ASSERT_TRUE(visible("uraTLine1"));

    click("URANazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_FALSE(visible("uraTLine0"));
    EXPECT_FALSE(visible("uraTLine1"));
    EXPECT_TRUE(visible("uraTLine2"));
}

// A bad colour in a text record stops the outcome screen there: the later texts, the buttons,
// the sound and the video are not built or started.
TEST_F(OutcomeTest, AnInvalidTextColourStopsTheRestOfTheOutcomeScreen) {
    fx.dir.write("win.wav", "sound");
    // Text 2's colour "navy" is not an integer. Text 1 is built before the error and text 3 never
    // is.
    fx.dir.writeLines("victorytexts.txt", {"*text1*string1*You won#", "*text2*string1*Oops#",
                                           "*text2fontcolor*navy#", "*text3*string1*Later#"});
    auto victory = outcomeButton1();
    victory.insert(victory.end(), {"*sound*win.wav#", "*video*win.avi#"});
    fx.dir.writeLines("victorypictures.txt", victory);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();
    // Sounds played while the main scene was built are cleared, so the empty check below covers
    // only the click.
    fx.media.audioOutput.played.clear();

    click("Nazhimalka1");

    EXPECT_EQ(fx.errors, std::vector<std::string>{"'navy' is not a valid integer value"});
    EXPECT_TRUE(fx.control("uraTLine0"));
    // Any label anywhere in the stack with the caption "Later" would mean text 3 was built.
    for (const Control* control : fx.window.stackingOrder()) {
        if (const auto* label = dynamic_cast<const LabelControl*>(control)) {
            EXPECT_NE(label->caption(), "Later");
        }
    }
    EXPECT_FALSE(fx.control("URANazhimalka1"));
    EXPECT_TRUE(fx.media.audioOutput.played.empty());
    EXPECT_FALSE(fx.media.videoPlayer.running);
}

TEST_F(OutcomeTest, OutcomeButtonsArePlacedAndSwapTheirPicturesFromTheOutcomeFile) {
    auto victory = outcomeButton1();
    // Button 2 names a missing file, so it is reported and leaves its slot empty. Button 3 is 50 x
    // 50: left 1#center gives (1024 - 50) / 2 = 487, top 4#1 gives 740 / 4 = 185, and its visible
    // record hides it.
    victory.insert(victory.end(), {"*button2*name*nope.bmp#", "*button3*name*w.bmp#",
                                   "*button3*leftindivision*1#center#",
                                   "*button3*topindivision*4#1#", "*button3visible*no# "});
    fx.dir.writeLines("victorypictures.txt", victory);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.reporter.paths(), std::vector<std::string>{"nope.bmp"});
    EXPECT_EQ(SceneFixture::names(fx.game.collections.OutcomeButtons),
              (std::vector<std::string>{"URANazhimalka1", "", "URANazhimalka3"}));
    ImageControl& first = button("URANazhimalka1");
    EXPECT_EQ(first.bounds(), (Rect{100, 600, 90, 30}));
    EXPECT_TRUE(first.handCursor());
    EXPECT_EQ(button("URANazhimalka3").bounds(), (Rect{487, 185, 50, 50}));
    EXPECT_FALSE(button("URANazhimalka3").visible());

    // Main-scene button 1 has pictures of its own in "allbuttons.txt"; the outcome button reads
    // the victory pictures file.
    const Spot at = centreOf(first);
    // The picture is checked between the press and the release, so both the down picture and the
    // restored one are seen.
    fx.window.mousePress(at.x, at.y, MouseButton::Left);
    EXPECT_EQ(first.picturePath(), fx.dir.file("u1down.bmp"));
    fx.window.mouseRelease(at.x, at.y, MouseButton::Left);
    EXPECT_EQ(first.picturePath(), fx.dir.file("u1.bmp"));
    EXPECT_TRUE(fx.errors.empty());
}

TEST_F(OutcomeTest, TheOutcomeSoundPlaysAndAMissingOneIsSilence) {
    // The loss screen's own sound names a missing file and plays nothing, with no report. Its
    // button 1 then opens the victory screen, whose win.wav is the only sound played.
    fx.dir.write("win.wav", "sound");
    fx.dir.writeLines("victorypictures.txt", {"*sound*win.wav#"});
    fx.dir.writeLines("lostpictures.txt",
                      {"*sound*gone.wav#", "*button1*name*u1.bmp#", "*button1*click*#victory^"});
    writeMainButtons({"*button1*click*#lost^"});
    buildMainScene();

    click("Nazhimalka1");
    EXPECT_TRUE(fx.media.audioOutput.played.empty());
    click("URANazhimalka1");

    EXPECT_EQ(fx.media.audioOutput.played, std::vector<std::string>{fx.dir.file("win.wav")});
    EXPECT_TRUE(fx.reporter.reports.empty());
    EXPECT_TRUE(fx.errors.empty());
}

struct VideoPlacementRow {
    std::vector<std::string> records;  // besides "*video*win.avi#"
    Rect expected;
    const char* why;
};

class OutcomeVideoTest : public OutcomeTest,
                         public ::testing::WithParamInterface<VideoPlacementRow> {};

// On a 1024 x 740 client with a 320 x 240 video. Sizes and positions of 0 stay 0 until the
// video completes the size; heights in divisions are of the client height.
TEST_P(OutcomeVideoTest, IsPlacedByItsRecordsAndPlays) {
    // The row's records are appended after the video line, so every row plays the same file.
    const VideoPlacementRow& row = GetParam();
    std::vector<std::string> records = {"*video*win.avi#"};
    records.insert(records.end(), row.records.begin(), row.records.end());
    fx.dir.writeLines("victorypictures.txt", records);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.game.VideoFileName, fx.dir.file("win.avi"));
    EXPECT_EQ(fx.media.videoPlayer.opened, fx.dir.file("win.avi"));
    EXPECT_TRUE(fx.media.videoPlayer.running);
    EXPECT_TRUE(fx.game.VideoWindow1.visible());
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), row.expected);
}

// On 1024 x 740 with the 320 x 240 video: half the height is 370 and the width 320 * 370 / 240 =
// 493. A quarter of the width is 256 and the height 240 * 256 / 320 = 192. A width of 400 gives a
// height of 300. Centring 300 x 200 gives (1024 - 300) / 2 = 362 and (740 - 200) / 2 = 270.
INSTANTIATE_TEST_SUITE_P(
    Records, OutcomeVideoTest,
    ::testing::Values(
        VideoPlacementRow{{}, {0, 0, 320, 240}, "no records: the video's size at the top left"},
        VideoPlacementRow{{"*videoscreen*heightindivision*2#1#"},
                          {0, 0, 493, 370},
                          "half the client height, the width in proportion"},
        VideoPlacementRow{{"*videoscreen*widthindivision*4#1#"},
                          {0, 0, 256, 192},
                          "a quarter of the client width"},
        VideoPlacementRow{{"*videoscreen*widthinpixels*400#", "*videoscreen*topinpixels*10#",
                           "*videoscreen*leftinpixels*20#"},
                          {20, 10, 400, 300},
                          "pixels"},
        VideoPlacementRow{
            {"*videoscreen*widthinpixels*300#", "*videoscreen*heightinpixels*200#",
             "*videoscreen*leftindivision*2#center#", "*videoscreen*topindivision*2#center#"},
            {362, 270, 300, 200},
            "centred both ways"}));

TEST_F(OutcomeTest, AHeldOutcomeVideoWaitsForAVisibleCommand) {
    auto victory = outcomeButton1();
    victory.insert(victory.end(),
                   {"*video*win.avi#", "*VideoScreenVisible*No#", "*videoscreen*widthinpixels*400#",
                    "*button1*click*video#visible^"});
    fx.dir.writeLines("victorypictures.txt", victory);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_EQ(fx.game.VideoFileName, fx.dir.file("win.avi"));
    EXPECT_FALSE(fx.media.videoPlayer.running);
    EXPECT_FALSE(fx.game.VideoWindow1.visible());
    // The width 400 comes from the record, and the height is still 0 because the video has not
    // been started to complete the size.
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), (Rect{0, 0, 400, 0}));

    click("URANazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_TRUE(fx.media.videoPlayer.running);
    EXPECT_EQ(fx.media.videoPlayer.opened, fx.dir.file("win.avi"));
    EXPECT_TRUE(fx.game.VideoWindow1.visible());
    // Playing completes the size: 400 * 240 / 320 = 300.
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), (Rect{0, 0, 400, 300}));
}

// Without a video of its own the outcome screen leaves the video window where the scene put
// it, and VideoFileName naming the scene's video, which a "visible" command plays again there.
TEST_F(OutcomeTest, WithoutAnOutcomeVideoTheScenesVideoCanBeShownAgain) {
    auto victory = outcomeButton1();
    victory.insert(victory.end(),
                   {"*videoscreen*widthinpixels*400#", "*button1*click*video#visible^"});
    fx.dir.writeLines("victorypictures.txt", victory);
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();
    // The scene's video place is captured to show that the outcome screen leaves it alone, its
    // widthinpixels record notwithstanding.
    const Rect sceneBounds = fx.game.VideoWindow1.bounds();
    ASSERT_EQ(sceneBounds, (Rect{384, 277, 256, 185}));

    click("Nazhimalka1");

    EXPECT_EQ(fx.game.VideoFileName, fx.dir.file("intro.avi"));
    EXPECT_FALSE(fx.game.VideoWindow1.visible());
    EXPECT_FALSE(fx.media.videoPlayer.running);
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), sceneBounds);

    // Even when the video plays again, the outcome's width of 400 is not applied.
    click("URANazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.media.videoPlayer.opened, fx.dir.file("intro.avi"));
    EXPECT_TRUE(fx.media.videoPlayer.running);
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), sceneBounds);
}

TEST_F(OutcomeTest, AMissingOutcomeVideoIsReportedAndNothingIsPlaced) {
    fx.dir.writeLines("victorypictures.txt", {"*video*gone.avi#", "*videoscreen*widthinpixels*400#",
                                              "*videoscreen*leftinpixels*10#"});
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();
    const Rect sceneBounds = fx.game.VideoWindow1.bounds();
    // Taken after the build, so that only runs started by the click would change it.
    const int runs = fx.media.videoPlayer.runs;

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    // The missing video is reported by its name and its videoscreen records are not applied.
    // Bounds and VideoFileName stay the scene's, while the window is hidden all the same.
    EXPECT_EQ(fx.reporter.paths(), std::vector<std::string>{"gone.avi"});
    EXPECT_EQ(fx.game.VideoWindow1.bounds(), sceneBounds);
    EXPECT_EQ(fx.game.VideoFileName, fx.dir.file("intro.avi"));
    EXPECT_FALSE(fx.game.VideoWindow1.visible());
    EXPECT_EQ(fx.media.videoPlayer.runs, runs);
}

}  // namespace
}  // namespace velmora
