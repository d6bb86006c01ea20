// Text buttons: a button without a picture shows its caption as a push button, in a font and
// colours of its own, placed, pressed and clicked as an image button is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/Builders.h"
#include "scene/Buttons.h"
#include "scene/ButtonsFixture.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::ButtonsTest;
using testing::Client;
using testing::SceneFixture;
using testing::Screen;  // 900 pixels high: default letters of 900 / 40 = 22.5, so 22 points

// Adds helpers over ButtonsTest: the caption's measured size feeds CaptionButtonSize to predict
// bounds, and releaseAt lets a release land away from the button.
class TextButtonsTest : public ButtonsTest {
  protected:
    // The caption's own size, as the window measures it on one line.
    Size measured(const ButtonCaption& caption) const {
        return fx.window.measureText(caption.font, caption.text, 0);
    }
    void releaseAt(int x, int y) { fx.window.mouseRelease(x, y, MouseButton::Left); }
};

// As the rows show, each side gets the larger of 16 pixels and two thirds of the text height
// across, and the larger of 8 pixels and a third of the height down. So {60,18} gives 60+2*16 = 92
// and 18+2*8 = 34, and {200,60} gives 200+2*40 = 280 and 60+2*20 = 100.
TEST(CaptionButtonSizeTest, AMissingSideIsTheCaptionsWithRoomAroundIt) {
    struct Row {
        Size text, requested, expected;
        const char* why;
    };
    const Row rows[] = {
        {{60, 18}, {0, 0}, {92, 34}, "small letters: at least 16 across and 8 down each side"},
        {{200, 60}, {0, 0}, {280, 100}, "large letters: two thirds and a third of their height"},
        {{60, 18}, {150, 0}, {150, 34}, "a width given is kept, without the caption's proportions"},
        {{60, 18}, {0, 50}, {92, 50}, "a height given is kept"},
        {{60, 18}, {40, 10}, {40, 10}, "both given: both kept, even smaller than the caption"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CaptionButtonSize(row.text, row.requested), row.expected) << row.why;
}

// ReadButtonFace decides, for each prefix in the file, whether a button is drawn from a picture,
// from a caption or not at all. A file that does not exist yields None rather than an error.
TEST(ButtonFaceTest, APictureRecordWinsOverACaption) {
    SceneFixture fx;
    fx.dir.writeLines("allbuttons.txt",
                      {"*button1*name*ok.bmp#", "*button1*caption*OK#", "*button2*caption*Check#",
                       "*button3*caption*  #", "*button3*name*#", "*button4*caption*Next"});
    const std::string file = fx.dir.file("allbuttons.txt");
    const std::vector<std::pair<std::string, ButtonFace>> rows{
        {"*button1", ButtonFace::Picture},  // even where both are written
        {"*button2", ButtonFace::Caption},
        {"*button3", ButtonFace::None},     // blanks are no caption, an empty name no picture
        {"*button4", ButtonFace::Caption},  // without "#" the caption runs to the line's end
        {"*button5", ButtonFace::None},
    };
    for (const auto& [prefix, face] : rows)
        EXPECT_EQ(ReadButtonFace(file, prefix), face) << prefix;
    EXPECT_EQ(ReadButtonFace(fx.dir.file("missing.txt"), "*button1"), ButtonFace::None);
}

TEST_F(TextButtonsTest, ACaptionMakesAButtonInTheThemesColoursAndDefaultLetters) {
    // Only button2 is written, so slot 0 of Buttons holds an empty name and the control is found
    // under its own number.
    build({"*button2*caption*  Check  #", "*button2*click*#pause 0^"});
    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Buttons),
              (std::vector<std::string>{"", "Nazhimalka2"}));
    ImageControl& check = button("Nazhimalka2");
    ASSERT_NE(check.caption(), nullptr);
    // With no letter records, the caption takes Arial at the screen's default size, with the
    // theme's window-text colour on the button-face colour.
    const ButtonCaption expected{"Check", Font{"Arial", 22, false, colors::WindowText},
                                 colors::BtnFace};
    EXPECT_EQ(*check.caption(), expected) << "blanks at the caption's ends are dropped";
    EXPECT_EQ(check.picture(), nullptr);
    // With no placement records, the button sits at 0, 0 and takes its caption's measured size as
    // padded by CaptionButtonSize.
    EXPECT_EQ(check.bounds(), (Rect{0, 0, CaptionButtonSize(measured(expected), {}).width,
                                    CaptionButtonSize(measured(expected), {}).height}));
    // It also acts as a push button for the keyboard and the screen reader: hand cursor, tab
    // focus, and its caption as the spoken name.
    EXPECT_TRUE(check.handCursor());
    EXPECT_TRUE(fx.window.focusable(check));
    EXPECT_EQ(fx.window.spokenName(check), "Check") << "named by its caption";
    EXPECT_EQ(fx.window.presentation(check)->role, ReaderRole::PushButton);
}

TEST_F(TextButtonsTest, ItsOwnRecordsGiveItsLettersAndColours) {
    // Font size 18#1# divides the 900-pixel screen height, 900/18 = 50 points. The colour
    // $00B05A30 arrives as 0xB05A30 and clWhite as 0xFFFFFF. The bold switch carries a blank after
    // its '#', and the say record replaces the spoken name.
    build({"*button1*caption*Next#", "*button1*fontsize*18#1#", "*button1font*Times New Roman#",
           "*button1fontcolor*clWhite#", "*button1color*$00B05A30#", "*button1bold*yes# ",
           "*button1*say*Go to the next question#"});
    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    const ButtonCaption expected{"Next", Font{"Times New Roman", 50, true, 0xFFFFFF}, 0xB05A30};
    EXPECT_EQ(*button("Nazhimalka1").caption(), expected);
    EXPECT_EQ(fx.window.spokenName(button("Nazhimalka1")), "Go to the next question");
}

TEST_F(TextButtonsTest, IsPlacedByTheImageButtonsPlacementRecords) {
    struct Row {
        std::vector<std::string> records;
        std::function<Rect(Size natural)> expected;
        const char* why;
    };
    // The expected numbers imply a client 1000 wide and 700 high. A width of 4#1 divisions gives
    // 250, a left of 2#1 gives 500, and a centred 300-wide button starts at (1000-300)/2 = 350. A
    // side left unset still comes from the caption's natural size.
    const Row rows[] = {
        {{"*button1*leftinpixels*40#", "*button1*topinpixels*30#"},
         [](Size n) { return Rect{40, 30, n.width, n.height}; },
         "pixels, and the caption's size"},
        {{"*button1*widthindivision*4#1#", "*button1*heightinpixels*50#",
          "*button1*leftindivision*2#1#"},
         [](Size) { return Rect{500, 0, 250, 50}; },
         "divisions of the client area"},
        {{"*button1*widthinpixels*300#", "*button1*leftindivision*1#center#",
          "*button1*topindivision*1#center#"},
         [](Size n) { return Rect{350, (700 - n.height) / 2, 300, n.height}; },
         "centred on the client area; a width given leaves the caption's height"},
    };
    for (const Row& row : rows) {
        // Each row builds a fresh scene, so one row's records do not carry into the next.
        SceneFixture scene{Client, Screen};
        std::vector<std::string> records{"*button1*caption*Check#"};
        records.insert(records.end(), row.records.begin(), row.records.end());
        scene.dir.writeLines("allbuttons.txt", records);
        scene.run([&] { BuildButtons(scene.game); });
        const ImageControl* built = scene.as<ImageControl>("Nazhimalka1");
        ASSERT_NE(built, nullptr) << row.why;
        // The natural size is measured in the built control's own font, so the expectation follows
        // whatever letters the build chose.
        const Size natural = CaptionButtonSize(
            scene.window.measureText(built->caption()->font, "Check", 0), {});
        EXPECT_EQ(built->bounds(), row.expected(natural)) << row.why;
    }
}

// Button1's click script makes button2 visible, so button2's visibility shows whether the click
// ran; button2 starts hidden by its switch record.
TEST_F(TextButtonsTest, IsDrawnPushedInWhileHeldAndItsScriptRunsOnTheRelease) {
    build({"*button1*caption*Check#", "*button1*leftinpixels*100#", "*button1*topinpixels*100#",
           "*button1*click*button2#visible^", "*button2*caption*Well done#",
           "*button2visible*no# "});
    ImageControl& check = button("Nazhimalka1");
    EXPECT_FALSE(check.pressed());
    press(check);
    EXPECT_TRUE(check.pressed());
    EXPECT_FALSE(button("Nazhimalka2").visible()) << "nothing runs on the press";
    releaseAt(0, 0);  // outside: no click
    // A release anywhere lifts the button, but only one over it counts as a click.
    EXPECT_FALSE(check.pressed());
    EXPECT_FALSE(button("Nazhimalka2").visible());

    press(check);
    release(check);
    EXPECT_FALSE(check.pressed());
    // A click also leaves the control in ClickedControl.
    EXPECT_EQ(fx.game.ClickedControl.get(), &check);
    EXPECT_TRUE(button("Nazhimalka2").visible()) << "its click script ran";
}

TEST_F(TextButtonsTest, EnterOnTheFocusedButtonClicksItAndLeavesItUp) {
    build({"*button1*caption*Check#", "*button1*click*button2#visible^",
           "*button2*caption*Well done#", "*button2visible*no# "});
    fx.window.keyPress(Key::Tab);
    EXPECT_EQ(fx.window.focused(), &button("Nazhimalka1")) << "the hidden button 2 is skipped";
    // Enter clicks the focused button without leaving it drawn pressed.
    fx.window.keyPress(Key::Enter);
    EXPECT_TRUE(button("Nazhimalka2").visible());
    EXPECT_FALSE(button("Nazhimalka1").pressed());
}

// The visible switch hides a caption button at build time, and another button's script shows it
// again, as for picture buttons.
TEST_F(TextButtonsTest, ASwitchHidesItAndScriptsShowItAsAnyButton) {
    build({"*button1*caption*Check#", "*button1visible*no# ", "*button2*caption*Show#",
           "*button2*leftinpixels*300#", "*button2*click*button1#visible^"});
    EXPECT_FALSE(button("Nazhimalka1").visible());
    press(button("Nazhimalka2"));
    release(button("Nazhimalka2"));
    EXPECT_TRUE(button("Nazhimalka1").visible());
}

// When a picture record exists, the caption and its letter records are ignored and the spoken name
// comes from the picture's file name without its extension.
TEST_F(TextButtonsTest, WithAPictureRecordTheButtonIsAnImageButtonAsBefore) {
    fx.dir.writePicture("up.bmp", 100, 50, 0x00FF00);
    build({"*button1*name*up.bmp#", "*button1*caption*Check#", "*button1fontcolor*clRed#",
           "*button2*name*gone.bmp#", "*button2*caption*Next#"});
    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    EXPECT_EQ(button("Nazhimalka1").caption(), nullptr);
    EXPECT_EQ(button("Nazhimalka1").picturePath(), fx.dir.file("up.bmp"));
    EXPECT_EQ(fx.window.spokenName(button("Nazhimalka1")), "up");
    // A missing picture is reported and its button skipped, caption or not.
    EXPECT_EQ(fx.reporter.reports, (std::vector<testing::Report>{{"gone.bmp", Severity::NotFatal}}));
    EXPECT_EQ(fx.control("Nazhimalka2"), nullptr);
}

// The colour must be a number or a known colour name. 'navy' is neither, so the error comes after
// button1 is built and before button2 is added.
TEST_F(TextButtonsTest, AColourThatIsNoColourStopsTheBuildBeforeTheButton) {
    build({"*button1*caption*Check#", "*button2*caption*Next#", "*button2color*navy#",
           "*button3*caption*Give up#"});
    ASSERT_EQ(fx.errors.size(), 1u);
    EXPECT_NE(fx.errors.front().find("'navy' is not a valid integer value"), std::string::npos);
    EXPECT_NE(fx.control("Nazhimalka1"), nullptr);
    EXPECT_EQ(fx.control("Nazhimalka2"), nullptr) << "no half-made button";
    EXPECT_EQ(fx.control("Nazhimalka3"), nullptr) << "the build stopped there";
}

// Outcome buttons read their records from the file named by OutcomePicturesFile, not from
// allbuttons.txt. They take their own name prefix and go into OutcomeButtons, so Buttons stays
// empty.
TEST(OutcomeTextButtonsTest, TheOutcomeScreensTextButtonsRunTheOutcomesScripts) {
    SceneFixture scene{Client, Screen};
    scene.game.shell.OutcomeIsVictory = true;
    scene.game.OutcomePicturesFile = scene.dir.file("victorypictures.txt");
    scene.dir.writeLines("victorypictures.txt",
                         {"*button1*caption*Again#", "*button1*click*#playsound cheer.wav^"});
    scene.dir.writeLines("allbuttons.txt",
                         {"*button1*caption*Main#", "*button1*click*#playsound main.wav^"});
    scene.dir.write("cheer.wav", "");
    scene.dir.write("main.wav", "");
    scene.run([&] { BuildOutcomeButtons(scene.game); });
    ASSERT_TRUE(scene.errors.empty()) << scene.errors.front();
    EXPECT_TRUE(scene.game.collections.Buttons.empty());
    ImageControl* again = scene.as<ImageControl>("URANazhimalka1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->caption()->text, "Again");
    EXPECT_EQ(scene.game.collections.OutcomeButtons.at(0).get(), again);

    // Pressing and releasing one pixel inside the button clicks it, and its script plays cheer.wav
    // from the outcome file rather than main.wav.
    const Rect b = again->bounds();
    scene.window.mousePress(b.left + 1, b.top + 1, MouseButton::Left);
    EXPECT_TRUE(again->pressed());
    scene.window.mouseRelease(b.left + 1, b.top + 1, MouseButton::Left);
    EXPECT_FALSE(again->pressed());
    EXPECT_EQ(scene.media.audioOutput.played,
              std::vector<std::string>{scene.dir.file("cheer.wav")});
}

}  // namespace
}  // namespace velmora
