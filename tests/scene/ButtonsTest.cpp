/*
 * Checks how buttons are sized, named and placed from their records, and how many slots they fill.
 * Also checks how the pressed picture is swapped in on press and back on release, with a click
 * recorded only on a left release over the button. Records come from allbuttons.txt or, for
 * URA-prefixed buttons, from the outcome's pictures file, and are read again from disk at every
 * press and release.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "scene/Builders.h"
#include "scene/Buttons.h"
#include "scene/ButtonsFixture.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::ButtonsTest;
using testing::Client;
using testing::Report;
using testing::SceneFixture;
using testing::Screen;

// A missing side is the given side times the picture's ratio, rounded half to even. When there is
// no natural side to scale from, it is 0.
TEST(ButtonSizeTest, AMissingSideKeepsThePicturesProportions) {
    struct Row {
        Size natural, requested, expected;
        const char* why;
    };
    const Row rows[] = {
        {{640, 480}, {0, 100}, {133, 100}, "640 / 4.8 = 133.3"},
        {{400, 300}, {200, 0}, {200, 150}, "300 / 2 = 150"},
        {{120, 80}, {0, 0}, {120, 80}, "no size given: the natural size"},
        {{120, 80}, {30, 90}, {30, 90}, "both given: both kept"},
        {{5, 2}, {0, 1}, {2, 1}, "2.5 rounds to the even 2"},
        {{7, 2}, {0, 1}, {4, 1}, "3.5 rounds to the even 4"},
        {{100, 0}, {0, 30}, {0, 30}, "no natural height to scale from: width 0"},
        {{0, 50}, {20, 0}, {20, 0}, "no natural width to scale from: height 0"},
        {{0, 50}, {0, 25}, {0, 25}, "a natural width of 0 scales to 0"},
        {{0, 0}, {0, 0}, {0, 0}, "an empty picture stays empty"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ButtonSize(row.natural, row.requested), row.expected) << row.why;
}

// Without the URA prefix the file is allbuttons.txt whatever the outcome. With it,
// OutcomeIsVictory picks victorypictures.txt or lostpictures.txt, and a doubled prefix changes
// nothing.
TEST(ButtonNamesTest, NumberAndRecordsFileComeFromTheName) {
    struct Row {
        std::string name;
        bool victory;
        std::string number, file;
    };
    const Row rows[] = {
        {"Nazhimalka12", false, "12", "allbuttons.txt"},
        {"Nazhimalka12", true, "12", "allbuttons.txt"},
        {"URANazhimalka3", true, "3", "victorypictures.txt"},
        {"URANazhimalka3", false, "3", "lostpictures.txt"},
        {"URAURANazhimalka3", true, "3", "victorypictures.txt"},
    };
    // One scene serves every row; only the victory flag changes between rows.
    SceneFixture scene{Client, Screen};
    for (const Row& row : rows) {
        scene.game.shell.OutcomeIsVictory = row.victory;
        EXPECT_EQ(ButtonNumberText(row.name), row.number) << row.name;
        EXPECT_EQ(ButtonRecordsFile(scene.game, row.name), scene.dir.file(row.file)) << row.name;
    }
}

TEST(ButtonPlacementTest, SizeAndPlaceFromRecordsAndThePicture) {
    struct Row {
        Size picture;
        std::vector<std::string> records;
        Rect expected;
        const char* why;
    };
    // widthindivision*4#1# on 1000 gives 250, and the 100 x 50 ratio makes the height 125.
    // Centring gives (1000 - 100) / 2 = 450 and (700 - 50) / 2 = 325. topindivision*7#2# gives 700
    // / 7 * 2 = 200.
    const Row rows[] = {
        {{640, 480}, {"*button1*heightinpixels*100#"}, {0, 0, 133, 100}, "height only"},
        {{400, 300}, {"*button1*widthinpixels*200#"}, {0, 0, 200, 150}, "width only"},
        {{120, 80}, {}, {0, 0, 120, 80}, "natural size"},
        {{100, 50}, {"*button1*widthindivision*4#1#"}, {0, 0, 250, 125}, "a quarter of 1000"},
        {{100, 50},
         {"*button1*leftindivision*0#center#", "*button1*topindivision*0#center#"},
         {450, 325, 100, 50},
         "centred both ways"},
        {{1000, 50},
         {"*button1*leftindivision*0#center#", "*button1*leftinpixels*25#"},
         {25, 0, 1000, 50},
         "as wide as the client: the centred left is 0, so the pixels are used"},
        {{100, 50},
         {"*button1*leftinpixels*30#", "*button1*topindivision*7#2#"},
         {30, 200, 100, 50},
         "pixels and divisions"},
    };
    for (const Row& row : rows) {
        // A fresh scene for each row, so records and b.bmp never carry over between rows.
        SceneFixture scene{Client, Screen};
        scene.dir.writePicture("b.bmp", row.picture.width, row.picture.height, colors::White);
        std::vector<std::string> records = row.records;
        records.push_back("*button1*name*b.bmp#");
        scene.dir.writeLines("allbuttons.txt", records);
        scene.run([&] { BuildButtons(scene.game); });
        const ImageControl* built = scene.as<ImageControl>("Nazhimalka1");
        ASSERT_NE(built, nullptr) << row.why;
        EXPECT_EQ(built->bounds(), row.expected) << row.why;
    }
}

TEST_F(ButtonsTest, ButtonsAreNamedFromOneAndFillThirtySlots) {
    // button31 lies beyond the thirty slots and is not built.
    build({"*button1*name*up.bmp#", "*button30*name*up.bmp#", "*button31*name*up.bmp#"});
    const std::vector<std::string> names = SceneFixture::names(fx.game.collections.Buttons);
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "Nazhimalka1");
    EXPECT_EQ(names.back(), "Nazhimalka30");
    // The 28 slots between button1 and button30 stay empty.
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 28);
    EXPECT_EQ(fx.control("Nazhimalka31"), nullptr);
}

TEST_F(ButtonsTest, ButtonShowsItsPictureStretchedUnderThePointingHand) {
    // widthinpixels 300 with the 100 x 50 picture gives a height of 150.
    build({
        "*button1*name*up.bmp#",
        "*button1*widthinpixels*300#",
        "*button1transparent*yes# ",
        "*button2*name*up.bmp#",
        "*button2visible*no# ",
        "*button3*name*up.bmp#",
        "*button3transparent*yes#",
        "*button3visible*no#",
    });
    const ImageControl& first = button("Nazhimalka1");
    EXPECT_EQ(first.picturePath(), fx.dir.file("up.bmp"));
    EXPECT_EQ(first.bounds(), (Rect{0, 0, 300, 150}));
    EXPECT_TRUE(first.stretch());
    EXPECT_FALSE(first.autoSize());
    EXPECT_TRUE(first.handCursor());
    EXPECT_TRUE(first.transparent());
    EXPECT_TRUE(first.visible());
    EXPECT_FALSE(button("Nazhimalka2").visible());
    EXPECT_FALSE(button("Nazhimalka3").transparent()) << "switches need a blank after '#'";
    EXPECT_TRUE(button("Nazhimalka3").visible()) << "switches need a blank after '#'";
}

TEST_F(ButtonsTest, MissingPictureIsReportedAndItsButtonSkipped) {
    // button3 has an empty name, which is not reported and builds nothing. The collection ends at
    // slot 2, the highest button built.
    build({"*button1*name*gone.bmp#", "*button2*name*up.bmp#", "*button3*name*#"});
    EXPECT_EQ(fx.reporter.reports, (std::vector<Report>{{"gone.bmp", Severity::NotFatal}}));
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Buttons),
              (std::vector<std::string>{"", "Nazhimalka2"}));
}

TEST_F(ButtonsTest, UnloadablePictureStopsTheBuild) {
    fx.dir.write("odd.xyz", "not a picture");
    // Loading the .xyz picture ends BuildButtons. button1, built before it, stays, and button3 is
    // never reached.
    build({"*button1*name*up.bmp#", "*button2*name*odd.xyz#", "*button3*name*up.bmp#"});
    EXPECT_EQ(fx.errors, (std::vector<std::string>{"Unknown picture file extension (.xyz)"}));
    EXPECT_NE(fx.control("Nazhimalka1"), nullptr);
    EXPECT_EQ(fx.control("Nazhimalka3"), nullptr);
}

TEST_F(ButtonsTest, PressShowsThePressedPictureAndReleaseRestoresItAfterTheClick) {
    build({"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#"});
    ImageControl& pressable = button("Nazhimalka1");
    press(pressable);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("down.bmp"));
    EXPECT_FALSE(clicked(pressable));
    release(pressable);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("up.bmp"));
    EXPECT_TRUE(clicked(pressable));
    EXPECT_EQ(pressable.bounds(), (Rect{0, 0, 100, 50})) << "pictures take the button's size";
}

TEST_F(ButtonsTest, ReleaseOutsideRestoresThePictureWithoutAClick) {
    build({"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#"});
    ImageControl& pressable = button("Nazhimalka1");
    press(pressable);
    // (900, 600) lies outside the button's {0, 0, 100, 50}.
    fx.window.mouseRelease(900, 600, MouseButton::Left);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("up.bmp"));
    EXPECT_FALSE(clicked(pressable));
}

TEST_F(ButtonsTest, MissingPressedPictureGivesNoFeedbackButTheClickStillRuns) {
    build({"*button1*name*up.bmp#", "*button1*pressedname*missing.bmp#"});
    ImageControl& plain = button("Nazhimalka1");
    // When the pressed picture's file is missing, no press or release handler is attached, yet the
    // click still reaches ClickedControl.
    EXPECT_EQ(plain.onPress(), nullptr);
    EXPECT_EQ(plain.onRelease(), nullptr);
    press(plain);
    EXPECT_EQ(plain.picturePath(), fx.dir.file("up.bmp"));
    release(plain);
    EXPECT_TRUE(clicked(plain));
    EXPECT_TRUE(fx.reporter.reports.empty()) << "a missing pressed picture is not reported";
}

TEST_F(ButtonsTest, RightButtonSwapsPicturesWithoutAClick) {
    build({"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#"});
    ImageControl& pressable = button("Nazhimalka1");
    // The right button swaps pictures like the left one, but its release records no click.
    press(pressable, MouseButton::Right);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("down.bmp"));
    release(pressable, MouseButton::Right);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("up.bmp"));
    EXPECT_FALSE(clicked(pressable));
}

TEST_F(ButtonsTest, RecordsAreReadAnewAtEveryPressAndRelease) {
    fx.dir.writePicture("other.bmp", 10, 10, colors::White);
    build({"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#"});
    ImageControl& pressable = button("Nazhimalka1");
    // Rewritten after the build. The release reads the new name record and shows other.bmp, yet
    // keeps the 100 x 50 bounds although other.bmp is 10 x 10.
    fx.dir.writeLines("allbuttons.txt",
                      {"*button1*name*other.bmp#", "*button1*pressedname*down.bmp#"});
    press(pressable);
    release(pressable);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("other.bmp"));
    EXPECT_EQ(pressable.bounds(), (Rect{0, 0, 100, 50}));

    fx.dir.writeLines("allbuttons.txt",
                      {"*button1*name*up.bmp#", "*button1*pressedname*vanished.bmp#"});
    press(pressable);
    EXPECT_EQ(pressable.picturePath(), fx.dir.file("other.bmp"))
        << "a pressed picture that names no file changes nothing";
    EXPECT_TRUE(fx.reporter.reports.empty());
}

TEST_F(ButtonsTest, PictureChangedOnDiskIsShownAtTheNextPress) {
    build({"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#"});
    ImageControl& pressable = button("Nazhimalka1");
    press(pressable);
    release(pressable);
    // down.bmp is replaced with a 40 x 30 picture after the first press. The next press loads it
    // anew, while the bounds stay those set by the build.
    fx.dir.writePicture("down.bmp", 40, 30, 0xFF0000);
    press(pressable);
    ASSERT_NE(pressable.picture(), nullptr);
    EXPECT_EQ(pressable.picture()->size(), (Size{40, 30}));
    EXPECT_EQ(pressable.bounds(), (Rect{0, 0, 100, 50}));
}

TEST(OutcomeButtonsTest, OutcomeButtonsReadTheOutcomesPicturesFile) {
    struct Row {
        bool victory;
        std::string file;
    };
    // Each outcome's own file names down.bmp, and the other two files name wrong.bmp, so reading
    // any other file would show wrong.bmp on press.
    for (const Row& row : {Row{true, "victorypictures.txt"}, Row{false, "lostpictures.txt"}}) {
        SceneFixture scene{Client, Screen};
        scene.game.shell.OutcomeIsVictory = row.victory;
        scene.game.OutcomePicturesFile = scene.dir.file(row.file);
        scene.dir.writePicture("up.bmp", 100, 50, 0x00FF00);
        scene.dir.writePicture("down.bmp", 100, 50, 0x0000FF);
        scene.dir.writePicture("wrong.bmp", 100, 50, 0xFF0000);
        scene.dir.writeLines(row.file, {"*button2*name*up.bmp#", "*button2*pressedname*down.bmp#"});
        for (const char* other : {"allbuttons.txt", "victorypictures.txt", "lostpictures.txt"}) {
            if (other != row.file)
                scene.dir.writeLines(other,
                                     {"*button2*name*up.bmp#", "*button2*pressedname*wrong.bmp#"});
        }
        scene.run([&] { BuildOutcomeButtons(scene.game); });
        EXPECT_EQ(SceneFixture::names(scene.game.collections.OutcomeButtons),
                  (std::vector<std::string>{"", "URANazhimalka2"}))
            << row.file;
        // Outcome buttons fill only OutcomeButtons, never Buttons.
        EXPECT_TRUE(scene.game.collections.Buttons.empty());
        ImageControl* outcomeButton = scene.as<ImageControl>("URANazhimalka2");
        ASSERT_NE(outcomeButton, nullptr);
        // button2 is placed at the origin, so (50, 25) is its centre.
        scene.window.mousePress(50, 25, MouseButton::Left);
        EXPECT_EQ(outcomeButton->picturePath(), scene.dir.file("down.bmp")) << row.file;
        scene.window.mouseRelease(50, 25, MouseButton::Left);
        EXPECT_EQ(outcomeButton->picturePath(), scene.dir.file("up.bmp")) << row.file;
        EXPECT_EQ(scene.game.ClickedControl.get(), outcomeButton);
    }
}

TEST(OutcomeButtonsTest, TheNewScreensButtonTakesTheNameTheKeptButtonGaveUp) {
    SceneFixture scene{Client, Screen};
    scene.game.shell.OutcomeIsVictory = false;
    scene.game.OutcomePicturesFile = scene.dir.file("lostpictures.txt");
    scene.dir.writePicture("up.bmp", 100, 50, 0x00FF00);
    scene.dir.writePicture("down.bmp", 100, 50, 0x0000FF);
    scene.dir.writeLines("lostpictures.txt",
                         {"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#"});
    // The outcome screen keeps the clicked button of the screen before, hidden, and gives up
    // its name so the new button 1 can take it.
    ImageControl& clickedBefore = scene.window.createImage("URANazhimalka1");
    clickedBefore.setVisible(false);
    // After retireName, the name URANazhimalka1 is free for the build to give to a new control.
    scene.window.retireName(clickedBefore);

    scene.run([&] { BuildOutcomeButtons(scene.game); });
    EXPECT_TRUE(scene.errors.empty());
    EXPECT_EQ(SceneFixture::names(scene.game.collections.OutcomeButtons),
              std::vector<std::string>{"URANazhimalka1"});
    ImageControl* fresh = scene.as<ImageControl>("URANazhimalka1");
    ASSERT_NE(fresh, nullptr);
    // The build makes a distinct control and does not reuse the hidden one.
    EXPECT_NE(fresh, &clickedBefore);
    scene.window.mousePress(50, 25, MouseButton::Left);
    EXPECT_EQ(fresh->picturePath(), scene.dir.file("down.bmp"));
}

}  // namespace
}  // namespace velmora
