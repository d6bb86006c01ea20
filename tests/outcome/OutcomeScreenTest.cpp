/*
 * Checks the victory and loss screens end to end: a command word in a button's click script writes
 * a mark to a result file named after the program, then replaces the main scene with an outcome
 * screen built from the victory or loss files. Each test writes its script and outcome files
 * through OutcomeTest, builds the scene, clicks with real mouse events, and then checks the
 * stacking order, the collections, the result file and the errors the fixture collected. Several
 * tests cover which controls outlive an outcome: the clicked button and a button whose script is
 * held by "pause" stay alive but hidden until the next outcome screen. Others cover failed writes,
 * things planted beside the mark, screen colour records and the inspection dump.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OutcomeFixture.h"
#include "app/ReportWindow.h"
#include "outcome/OutcomeScreen.h"
#include "platform/Errors.h"
#include "support/InspectionJson.h"

namespace velmora {
namespace {

using testing::OutcomeTest;
using testing::Red;
using testing::SceneFixture;
using testing::Yellow;

// The expected name is "mark for " plus the program name with every ".exe" in exact case cut out,
// plus ".txt". For example, "my.exembly.exe" has ".exe" at two places, and cutting both leaves
// "mymbly".
TEST(ResultFileNameTest, EveryExeIsRemovedInExactCase) {
    struct Row {
        const char* program;
        const char* expected;
        const char* why;
    };
    const Row rows[] = {
        {"castle.exe", "mark for castle.txt", "the usual program file"},
        {"CASTLE.EXE", "mark for CASTLE.EXE.txt", "the case of \".exe\" must match"},
        {"demo", "mark for demo.txt", "a program without extension"},
        {"a.exe.exe", "mark for a.txt", "every occurrence goes"},
        {"my.exembly.exe", "mark for mymbly.txt", "also inside the name"},
    };
    // The row's reason is streamed into the failure, so a failing check names its own case.
    for (const Row& row : rows) EXPECT_EQ(ResultFileName(row.program), row.expected) << row.why;
}

// One command word to try, with the exact result-file content and the OutcomeIsVictory value it
// must lead to.
struct CommandWordRow {
    const char* command;
    std::optional<std::string> mark;  // none: a word that is not known does nothing
    bool victory;
};

class CommandWordTest : public OutcomeTest, public ::testing::WithParamInterface<CommandWordRow> {};

// The command words in any letter case, without an element; only the exact words act.
TEST_P(CommandWordTest, WritesTheMarkAndShowsItsScreen) {
    // Each row runs as its own test on a fresh fixture, so no mark is left over from an earlier
    // row.
    const CommandWordRow& row = GetParam();
    // Nothing stands between "click*" and "#", so the line has no element and the command is the
    // whole text up to "^".
    writeMainButtons({"*button1*click*#" + std::string(row.command) + "^"});
    // Both outcome screens get a picture 1, so either word produces a uraRIS0 and the checks below
    // do not depend on which screen appears.
    for (const char* screen : {"victorypictures.txt", "lostpictures.txt"})
        fx.dir.writeLines(screen, {"*picture1*name*w.bmp#"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    // resultFile reads "mark for game.txt", and a missing file gives an empty optional, so unknown
    // words must leave no file at all.
    EXPECT_EQ(resultFile(), row.mark);
    EXPECT_EQ(fx.game.outcomeShown, row.mark.has_value());
    EXPECT_EQ(fx.game.shell.OutcomeIsVictory, row.victory);
    // uraRIS0 is the outcome screen's picture 1 and RIS0 is the main scene's picture 1, so exactly
    // one of them exists.
    EXPECT_EQ(fx.control("uraRIS0") != nullptr, row.mark.has_value());
    EXPECT_EQ(fx.control("RIS0") != nullptr, !row.mark.has_value());
}

// Victory writes 5 and loss writes 2, each followed by CR LF. Letter case does not matter, but any
// extra character makes the word unknown.
INSTANTIATE_TEST_SUITE_P(Words, CommandWordTest,
                         ::testing::Values(CommandWordRow{"VICTORY", "5\r\n", true},
                                           CommandWordRow{"Victory", "5\r\n", true},
                                           CommandWordRow{"lost", "2\r\n", false},
                                           CommandWordRow{"LOST", "2\r\n", false},
                                           CommandWordRow{"victory!", std::nullopt, false},
                                           CommandWordRow{"lost game", std::nullopt, false}));

TEST_F(OutcomeTest, ResultFileIsNamedAfterTheProgramAndHoldsTheLastMark) {
    // With this program name the mark goes to "mark for castle.txt" rather than the default "mark
    // for game.txt".
    fx.game.shell.ExeBaseName = "castle.exe";
    writeMainButtons({"*button1*click*#victory^"});
    auto victory = outcomeButton1();
    victory.push_back("*button1*click*#lost^");
    fx.dir.writeLines("victorypictures.txt", victory);
    buildMainScene();

    click("Nazhimalka1");
    EXPECT_EQ(resultFile("mark for castle.txt"), "5\r\n");
    // The victory screen's own button 1 runs "lost", so the same file is overwritten with the loss
    // mark, not appended to.
    click("URANazhimalka1");
    EXPECT_EQ(resultFile("mark for castle.txt"), "2\r\n");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_FALSE(fx.game.shell.OutcomeIsVictory);
    // The write leaves no ".tmp" file behind, and the default-named file is never created.
    EXPECT_FALSE(std::filesystem::exists(fx.dir.file("mark for castle.txt.tmp")));
    EXPECT_FALSE(resultFile("mark for game.txt"));
}

// Builds a scene that plays a video, then checks that the outcome removes everything except the
// controls listed at the end.
TEST_F(OutcomeTest, TheSceneGoesButTheMeasuringControlsTheVideoWindowAndTheClickedButton) {
    writeMainButtons({"*button1*click*#victory^"});
    fx.dir.writeLines("victorypictures.txt", {"*picture1*name*w.bmp#"});
    buildMainScene();
    ASSERT_TRUE(fx.media.videoPlayer.running);
    ASSERT_TRUE(fx.game.VideoWindow1.visible());
    ImageControl& clicked = button("Nazhimalka1");
    // The handle is taken before the click, so afterwards it shows whether the control was
    // destroyed or only hidden.
    const Handle<ImageControl> kept = fx.window.handle(clicked);

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    // The scene's video stops and its window goes, though the victory screen has no video.
    EXPECT_FALSE(fx.media.videoPlayer.running);
    EXPECT_FALSE(fx.game.VideoWindow1.visible());
    // The clicked main button stays in the stacking order beside the new picture, and VideoWindow1
    // stays too, though hidden.
    EXPECT_EQ(controlNames(), (std::vector<std::string>{"Nazhimalka1", "uraRIS0", "VideoWindow1"}));
    // The clicked button is the same live control, hidden.
    ASSERT_EQ(kept.get(), &clicked);
    EXPECT_FALSE(clicked.visible());
    EXPECT_EQ(fx.window.color(), Yellow) << "no *screencolor* keeps the scene's colour";

    const Collections& c = fx.game.collections;
    // Only the outcome screen's picture is left in Pictures. Buttons still holds the clicked
    // button 1, while button 2's control is gone.
    EXPECT_EQ(SceneFixture::names(c.Pictures), std::vector<std::string>{"uraRIS0"});
    EXPECT_EQ(SceneFixture::names(c.Buttons), (std::vector<std::string>{"Nazhimalka1", ""}));
    // Shapes, lists and text windows of the main scene are all cleared, and the victory files here
    // define none of their own.
    for (const auto& entry : c.Shapes) EXPECT_FALSE(entry);
    for (const auto& entry : c.Lists) EXPECT_FALSE(entry);
    for (const auto& entry : c.TextWindows) EXPECT_FALSE(entry);
    EXPECT_TRUE(c.TextLines.empty());
    EXPECT_TRUE(c.TextIndex.empty());
    EXPECT_TRUE(c.OutcomeButtons.empty());
    EXPECT_TRUE(fx.game.outcomeShown);
}

// The press and release are split so the pressed picture can be checked while the button is down.
TEST_F(OutcomeTest, TheClickedButtonsReleaseSwapsItsPictureBackAfterTheOutcome) {
    writeMainButtons({"*button1*click*#victory^"});
    buildMainScene();
    ImageControl& clicked = button("Nazhimalka1");
    const Spot at = centreOf(clicked);

    fx.window.mousePress(at.x, at.y, MouseButton::Left);
    // The press alone swaps in the pressed picture; the script, and so the outcome, runs only on
    // release.
    EXPECT_EQ(clicked.picturePath(), fx.dir.file("b1down.bmp"));
    fx.window.mouseRelease(at.x, at.y, MouseButton::Left);

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_TRUE(fx.game.outcomeShown);
    // The release handling still reaches the hidden button after the outcome and restores its
    // normal picture.
    EXPECT_EQ(clicked.picturePath(), fx.dir.file("b1.bmp"));
    EXPECT_FALSE(clicked.visible());
}

// The rest of the script that ran "victory" acts on the victory screen: the reference of
// picture 3 reaches the victory screen's picture 3, the main scene's list and text window reach
// nothing, and the hidden clicked button is still reached by its own reference.
TEST_F(OutcomeTest, TheRestOfTheScriptActsOnTheOutcomeScreen) {
    // These lines run after "victory" in the same click, so every element they name is looked up
    // on the victory screen.
    writeMainButtons({"*button1*click*#victory^", "*button1*click*picture3#invisible^",
                      "*button1*click*list1#visible^", "*button1*click*textwindow1#checktext^",
                      "*button1*clickALLGOOD*button1#visible^"});
    fx.dir.writeLines("victorypictures.txt", {"*picture1*name*w.bmp#", "*picture3*name*w.bmp#",
                                              "*picture3*leftinpixels*200#"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty()) << "checktext on a gone text window finds no element";
    EXPECT_TRUE(visible("uraRIS0"));
    // Picture 3 is named uraRIS2, one less than its number, just as picture 1 is uraRIS0.
    ASSERT_TRUE(fx.control("uraRIS2"));
    EXPECT_FALSE(visible("uraRIS2"));
    // Slot 0 of Buttons still holds the clicked main button, so a line naming button1 reaches it.
    EXPECT_TRUE(fx.game.collections.Buttons.at(0)->visible())
        << "the ALLGOOD line showed the kept button again";
}

// A "victory" line whose element is gone runs no command at all.
TEST_F(OutcomeTest, AnOutcomeWordOnAGoneElementDoesNothing) {
    // In the victory file below, button 1's "lost" line names list1, which no outcome screen has.
    writeMainButtons({"*button1*click*#victory^"});
    auto victory = outcomeButton1();
    victory.push_back("*button1*click*list1#lost^");
    fx.dir.writeLines("victorypictures.txt", victory);
    buildMainScene();
    click("Nazhimalka1");
    const std::vector<std::string> victoryScreen = controlNames();

    // If "lost" had run, the mark would turn to 2 and the screen would be rebuilt. The next checks
    // show neither happened.
    click("URANazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(resultFile(), "5\r\n");
    EXPECT_TRUE(fx.game.shell.OutcomeIsVictory);
    EXPECT_EQ(controlNames(), victoryScreen);
    EXPECT_TRUE(visible("URANazhimalka1"));
}

// Goes from the victory screen to a loss screen that has only picture 2, button 2 and two text
// lines, so slot 0 of each collection stays empty.
TEST_F(OutcomeTest, FromTheVictoryScreenToTheLossScreenOnlyTheLossScreenRemains) {
    writeMainButtons({"*button1*click*#victory^"});
    auto victory = outcomeButton1();
    victory.insert(victory.end(), {"*picture1*name*w.bmp#", "*button1*click*#lost^"});
    fx.dir.writeLines("victorypictures.txt", victory);
    fx.dir.writeLines("victorytexts.txt", {"*text1*string1*You won#"});
    fx.dir.writeLines("lostpictures.txt", {"*picture2*name*w.bmp#", "*button2*name*u1.bmp#",
                                           "*button2*leftinpixels*500#"});
    fx.dir.writeLines("losttexts.txt", {"*text1*string1*You lost#", "*text1*string2*Again?#"});
    buildMainScene();
    click("Nazhimalka1");
    // Kept so the clicked victory button can be checked after its name has moved on.
    const Handle<ImageControl> victoryButton = fx.window.handle(button("URANazhimalka1"));

    click("URANazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(resultFile(), "2\r\n");
    // The main scene's button kept by the first outcome goes now; the clicked victory button
    // stays, hidden and without its name.
    EXPECT_EQ(controlNames(),
              (std::vector<std::string>{"URANazhimalka1", "uraRIS1", "uraTLine0", "uraTLine1",
                                        "URANazhimalka2", "VideoWindow1"}));
    ASSERT_TRUE(victoryButton);
    EXPECT_FALSE(victoryButton->visible());
    EXPECT_EQ(fx.control("URANazhimalka1"), nullptr);
    EXPECT_EQ(fx.as<LabelControl>("uraTLine0")->caption(), "You lost");
    const Collections& c = fx.game.collections;
    // The loss screen has no button 1, so slot 0 of OutcomeButtons is empty and button 2 sits at
    // index 1.
    EXPECT_EQ(SceneFixture::names(c.OutcomeButtons),
              (std::vector<std::string>{"", "URANazhimalka2"}));
    EXPECT_EQ(SceneFixture::names(c.Pictures), (std::vector<std::string>{"", "uraRIS1"}));
    // Every slot of Buttons is now empty, so the main button kept by the first outcome was
    // destroyed.
    for (const auto& entry : c.Buttons) EXPECT_FALSE(entry);
}

// The clicked outcome button k keeps living, hidden, while the new screen's button k takes its
// name and its place in OutcomeButtons; it goes with the next outcome screen.
TEST_F(OutcomeTest, ASecondOutcomeScreenMayHaveAButtonOfTheClickedButtonsNumber) {
    writeMainButtons({"*button1*click*#victory^"});
    auto victory = outcomeButton1();
    victory.push_back("*button1*click*#lost^");
    fx.dir.writeLines("victorypictures.txt", victory);
    auto lost = outcomeButton1();
    // Inserted before outcomeButton1's left of 100. The check below expects 700, so the earlier of
    // the two leftinpixels records is the one used.
    lost.insert(lost.begin(), "*button1*leftinpixels*700#");
    lost.push_back("*button1*click*#victory^");
    fx.dir.writeLines("lostpictures.txt", lost);
    buildMainScene();
    click("Nazhimalka1");
    ImageControl& old = button("URANazhimalka1");
    const Handle<ImageControl> oldHandle = fx.window.handle(old);
    const Spot at = centreOf(old);

    // Pressed by hand so the victory button's pressed picture can be checked before the release
    // shows the loss screen.
    fx.window.mousePress(at.x, at.y, MouseButton::Left);
    EXPECT_EQ(old.picturePath(), fx.dir.file("u1down.bmp"));
    fx.window.mouseRelease(at.x, at.y, MouseButton::Left);

    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    ImageControl& fresh = button("URANazhimalka1");
    EXPECT_NE(&fresh, &old);
    EXPECT_EQ(fresh.bounds().left, 700);
    // The new loss screen's button 1 takes slot 0. The old victory button is no longer in the
    // collection but is still alive.
    ASSERT_EQ(fx.game.collections.OutcomeButtons.size(), 1u);
    EXPECT_EQ(fx.game.collections.OutcomeButtons[0].get(), &fresh);
    ASSERT_EQ(oldHandle.get(), &old) << "alive until its own handling has ended";
    EXPECT_FALSE(old.visible());
    EXPECT_EQ(old.name(), "URANazhimalka1");
    // The loss screen's button 1 also uses u1.bmp, so this picture comes from the new records, not
    // the old ones.
    EXPECT_EQ(old.picturePath(), fx.dir.file("u1.bmp")) << "its release read button 1's records";

    click("URANazhimalka1");
    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(resultFile(), "5\r\n");
    // Clicking the loss button shows a new victory screen, which destroys the button kept from the
    // one before. The new victory button is back at left 100.
    EXPECT_FALSE(oldHandle) << "the next outcome screen destroys it";
    EXPECT_TRUE(button("URANazhimalka1").visible());
    EXPECT_EQ(button("URANazhimalka1").bounds().left, 100);
}

// A way to block the result file, applied to the fixture before the scene is built.
struct UnwritableRow {
    const char* why;
    std::function<void(SceneFixture&)> prepare;
};

class UnwritableResultTest : public OutcomeTest,
                             public ::testing::WithParamInterface<UnwritableRow> {};

// Tests run as root, where file modes do not stop a write: the result file is blocked by a
// missing folder or by folders in the way.
TEST_P(UnwritableResultTest, ShowsTheErrorAndLeavesTheSceneWorking) {
    // Runs before building, so the changed start folder or the folder in the way is already there
    // when "victory" tries to write.
    GetParam().prepare(fx);
    // The playsound line after "victory" shows whether the script went on, and button 2 is used
    // later to check that the scene still works.
    writeMainButtons({"*button1*click*#victory^", "*button1*click*#playsound b2.bmp^",
                      "*button2*click*picture1#invisible^"});
    fx.dir.writeLines("victorypictures.txt", {"*picture1*name*w.bmp#"});
    buildMainScene();
    const std::vector<std::string> scene = controlNames();

    click("Nazhimalka1");

    // A single error message; the failure is not also reported a second way.
    ASSERT_EQ(fx.errors.size(), 1u);
    EXPECT_TRUE(fx.errors[0].starts_with("I/O error ")) << fx.errors[0];
    // The message ends with the start folder joined directly to the file name, since StartDir ends
    // in "/".
    EXPECT_TRUE(fx.errors[0].ends_with(": " + fx.game.shell.StartDir + "mark for game.txt"))
        << "the message names the file: " << fx.errors[0];
    EXPECT_FALSE(fx.game.outcomeShown);
    EXPECT_TRUE(fx.game.shell.OutcomeIsVictory) << "the word set it before the write";
    EXPECT_TRUE(fx.media.audioOutput.played.empty()) << "the rest of the script is abandoned";
    EXPECT_FALSE(fx.media.videoPlayer.running) << "the video stopped first";
    EXPECT_FALSE(fx.game.VideoWindow1.visible());
    // Nothing of the scene was removed or added, and the video was stopped before the write was
    // tried.
    EXPECT_EQ(controlNames(), scene);
    EXPECT_TRUE(visible("Nazhimalka1"));
    EXPECT_FALSE(std::filesystem::is_regular_file(fx.dir.file("mark for game.txt.tmp")));
    if (std::filesystem::is_regular_file(fx.dir.file("mark for game.txt"))) {
        EXPECT_EQ(resultFile(), "2\r\n") << "the previous mark stays whole";
    }

    // Button 2's script hides main picture 1 (RIS0), so the scene still answers clicks after the
    // error.
    click("Nazhimalka2");
    EXPECT_FALSE(visible("RIS0")) << "the scene goes on working";
    EXPECT_EQ(fx.errors.size(), 1u);
}

// Two ways to block the write. A start folder that does not exist, or a folder named like the mark
// that holds a subfolder, so the path is a folder that is not empty.
INSTANTIATE_TEST_SUITE_P(
    Blocked, UnwritableResultTest,
    ::testing::Values(
        UnwritableRow{"the start folder does not exist",
                      [](SceneFixture& fx) { fx.game.shell.StartDir = fx.dir.file("gone/"); }},
        UnwritableRow{"a folder stands where the result file goes",
                      [](SceneFixture& fx) { fx.dir.makeDir("mark for game.txt/inside"); }}));

// Something put at a name near the mark before the victory is clicked.
struct PlantedRow {
    const char* why;
    const char* planted;  // the name beside the mark where something is put in the way
    bool asLink;          // a symbolic link to another file of the player's, else a folder
};

class PlantedBesideTheMarkTest : public OutcomeTest,
                                 public ::testing::WithParamInterface<PlantedRow> {};

// Whatever stands at a name the mark might be written through, the victory writes the mark,
// leaves other files alone and leaves no temporary file.
TEST_P(PlantedBesideTheMarkTest, TheMarkIsWrittenAndNothingElseChanges) {
    const PlantedRow& row = GetParam();
    namespace fs = std::filesystem;
    // The file a planted link points at. Its content must stay unchanged after the victory.
    fx.dir.write("homework.txt", "my homework\n");
    if (row.asLink) {
        fs::create_symlink(fx.dir.file("homework.txt"), fx.dir.file(row.planted));
    } else {
        fx.dir.makeDir(row.planted);
    }
    writeMainButtons({"*button1*click*#victory^"});
    fx.dir.writeLines("victorypictures.txt", {"*picture1*name*w.bmp#"});
    buildMainScene();

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty()) << fx.errors.front();
    EXPECT_TRUE(fx.game.outcomeShown);
    EXPECT_EQ(resultFile(), "5\r\n");
    // symlink_status looks at the entry itself, so a link left in place of the mark fails this
    // check even if its target holds the mark.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fx.dir.file("mark for game.txt"))))
        << "the mark is a file of its own, not a link";
    EXPECT_EQ(resultFile("homework.txt"), "my homework\n")
        << "the file a link pointed at is untouched";
    std::vector<std::string> leftOver;
    // Gathers every entry whose name starts with the mark's name and a dot, as a temporary file's
    // would.
    for (const auto& entry : fs::directory_iterator(fx.dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("mark for game.txt.")) leftOver.push_back(name);
    }
    // A planted item whose name has that prefix is expected to stay. For example, "mark for
    // game.txt.tmp" gives a list of one, while "mark for game.txt" gives an empty list.
    const std::vector<std::string> expected =
        std::string(row.planted).starts_with("mark for game.txt.")
            ? std::vector<std::string>{row.planted}
            : std::vector<std::string>{};
    EXPECT_EQ(leftOver, expected) << "no temporary file stays";
}

// Three rows: a link and a folder at the ".tmp" name, and a link standing in place of the mark
// itself.
INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedBesideTheMarkTest,
    ::testing::Values(PlantedRow{"a link at the old temporary name", "mark for game.txt.tmp", true},
                      PlantedRow{"a folder at the old temporary name", "mark for game.txt.tmp",
                                 false},
                      PlantedRow{"a link in place of the mark itself", "mark for game.txt", true}));

// Calls ShowOutcomeScreen directly with a start folder that does not exist. Here the failure comes
// out as an InOutError, while the same failure reached through a click shows up as one entry in
// fx.errors.
TEST_F(OutcomeTest, AnUnwritableResultFileRaisesTheInputOutputError) {
    fx.game.shell.StartDir = fx.dir.file("gone/");
    fx.game.shell.OutcomeIsVictory = true;
    EXPECT_THROW(ShowOutcomeScreen(fx.game, {}), InOutError);
}

// One screencolor record for the victory pictures file, with the window colour and error it must
// lead to.
struct ScreenColorRow {
    const char* record;  // empty: no "*screencolor*" in the victory pictures file
    Color expected;
    // The one error message expected, or none.
    std::optional<std::string> error;
};

class ScreenColorTest : public OutcomeTest, public ::testing::WithParamInterface<ScreenColorRow> {};

TEST_P(ScreenColorTest, ComesFromTheOutcomePicturesFile) {
    const ScreenColorRow& row = GetParam();
    // The played-sound list shows whether the script went on after the outcome.
    writeMainButtons({"*button1*click*#victory^", "*button1*clickALLGOOD*#playsound w.bmp^"});
    // The fon record is what produces the uraBP0 control checked below.
    std::vector<std::string> victory = {"*picture1*name*w.bmp#", "*fon*name*w.bmp#"};
    // An empty C string means no screencolor record is added to the file.
    if (*row.record) victory.push_back(row.record);
    fx.dir.writeLines("victorypictures.txt", victory);
    fx.dir.writeLines("victorytexts.txt", {"*text1*string1*Well done#"});
    buildMainScene();

    click("Nazhimalka1");

    // With no record, the scene's yellow stays. clRed and 255 both give red, since Red is
    // 0x0000FF, which is 255. A bad value leaves yellow.
    EXPECT_EQ(fx.window.color(), row.expected);
    if (row.error) {
        EXPECT_EQ(fx.errors, std::vector<std::string>{*row.error});
        // The scene is gone, nothing of the outcome screen is built and the script stops.
        EXPECT_EQ(controlNames(), (std::vector<std::string>{"Nazhimalka1", "VideoWindow1"}));
        EXPECT_TRUE(fx.media.audioOutput.played.empty());
    } else {
        EXPECT_TRUE(fx.errors.empty());
        EXPECT_TRUE(fx.control("uraBP0"));
        EXPECT_TRUE(fx.control("uraRIS0"));
        ASSERT_TRUE(fx.control("uraTLine0"));
        EXPECT_EQ(fx.as<LabelControl>("uraTLine0")->color(), row.expected)
            << "texts take the outcome screen's colour by default";
        // The sound line after "victory" ran, so on success the script carries on over the new
        // screen.
        EXPECT_EQ(fx.media.audioOutput.played, std::vector<std::string>{fx.dir.file("w.bmp")});
    }
}

// Four records: none, a colour name, a number, and a word that is neither.
INSTANTIATE_TEST_SUITE_P(Records, ScreenColorTest,
                         ::testing::Values(ScreenColorRow{"", Yellow, std::nullopt},
                                           ScreenColorRow{"*screencolor*clRed#", Red, std::nullopt},
                                           ScreenColorRow{"*screencolor*255#", Red, std::nullopt},
                                           ScreenColorRow{"*screencolor*navyblue#", Yellow,
                                                          "'navyblue' is not a valid integer "
                                                          "value"}));

// A click on another button, queued so that it arrives during the held script's message passes.
void QueueClick(SceneFixture& fx, const Control& target) {
    const Rect b = target.bounds();
    const int x = b.left + b.width / 2;
    const int y = b.top + b.height / 2;
    // A zero-delay single shot runs only when the event loop next handles messages, which here is
    // during the held script's "pause".
    QTimer::singleShot(0, [&fx, x, y] {
        fx.window.mousePress(x, y, MouseButton::Left);
        fx.window.mouseRelease(x, y, MouseButton::Left);
    });
}

// A script held by "pause" while a click on another button shows an outcome screen: the held
// button stays alive (hidden) and its script goes on, on the outcome screen.
TEST_F(OutcomeTest, AnotherClickDuringAPauseShowsTheOutcomeUnderTheHeldScript) {
    // Button 1 pauses and then acts on picture 1 and text 1; button 2 shows the victory screen.
    writeMainButtons({"*button1*click*#pause 0^", "*button1*click*picture1#invisible^",
                      "*button1*clickALLGOOD*text1#invisible^", "*button2*click*#victory^"});
    fx.dir.writeLines("victorypictures.txt", {"*picture1*name*w.bmp#"});
    fx.dir.writeLines("victorytexts.txt", {"*text1*string1*Well done#"});
    buildMainScene();
    ImageControl& held = button("Nazhimalka1");
    const Handle<ImageControl> heldHandle = fx.window.handle(held);
    const Handle<ImageControl> other = fx.window.handle(button("Nazhimalka2"));
    // Queued before the click, so it fires while button 1's script is paused.
    QueueClick(fx, *other.get());

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty()) << fx.errors.front();
    EXPECT_TRUE(fx.game.outcomeShown);
    ASSERT_EQ(heldHandle.get(), &held);
    ASSERT_TRUE(other);
    // Both buttons are hidden but alive: the held one and the one whose click showed the outcome.
    EXPECT_FALSE(held.visible());
    EXPECT_FALSE(other->visible());
    EXPECT_EQ(held.picturePath(), fx.dir.file("b1.bmp")) << "its release handling ran";
    // Button 1's script resumed after the outcome, so picture1 and text1 now name the victory
    // screen's controls.
    EXPECT_FALSE(visible("uraRIS0")) << "the held script hid the victory screen's picture 1";
    ASSERT_TRUE(fx.control("uraTLine0"));
    EXPECT_FALSE(visible("uraTLine0"));
    // Both scripts ended, so no button is left marked busy.
    EXPECT_TRUE(fx.game.busyButtons.empty());
}

// The held script shows the outcome itself after another click ran: ClickedControl then names
// the other button, and the held one must be kept all the same.
TEST_F(OutcomeTest, TheHeldScriptShowsTheOutcomeAfterAnotherClick) {
    // Here the held script itself says "lost", after button 2's click has already run during the
    // pause.
    writeMainButtons({"*button1*click*#pause 0^", "*button1*click*#lost^",
                      "*button2*click*picture1#invisible^"});
    fx.dir.writeLines("lostpictures.txt", {"*picture1*name*w.bmp#"});
    buildMainScene();
    const Handle<ImageControl> held = fx.window.handle(button("Nazhimalka1"));
    const Handle<ImageControl> other = fx.window.handle(button("Nazhimalka2"));
    QueueClick(fx, *other.get());

    click("Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty()) << fx.errors.front();
    EXPECT_EQ(resultFile(), "2\r\n");
    ASSERT_TRUE(held);
    // Button 2 was the last control clicked, and it is kept alive along with the held button.
    ASSERT_TRUE(other) << "the last clicked control is kept";
    EXPECT_FALSE(held->visible());
    EXPECT_FALSE(other->visible());
    EXPECT_EQ(held->picturePath(), fx.dir.file("b1.bmp")) << "its release handling ran";
    // Button 2 hid the main scene's picture 1 before the outcome, so the loss screen's picture 1
    // is still visible.
    EXPECT_TRUE(visible("uraRIS0"));
}

// On an outcome screen the held button and the clicked one give up their names to the buttons
// of the same numbers on the screen that replaces it.
TEST_F(OutcomeTest, AHeldOutcomeButtonOutlivesTheScreenThatReplacesIt) {
    // Both scripts live on the victory screen: its button 1 pauses, and its button 2 shows a new
    // victory screen.
    writeMainButtons({"*button1*click*#victory^"});
    auto victory = outcomeButton1();
    victory.insert(victory.end(),
                   {"*button2*name*w.bmp#", "*button2*leftinpixels*400#", "*picture1*name*w.bmp#",
                    "*button1*click*#pause 0^", "*button1*click*picture1#invisible^",
                    "*button2*click*#victory^"});
    fx.dir.writeLines("victorypictures.txt", victory);
    buildMainScene();
    click("Nazhimalka1");
    const Handle<ImageControl> held = fx.window.handle(button("URANazhimalka1"));
    const Handle<ImageControl> other = fx.window.handle(button("URANazhimalka2"));
    // Fires during button 1's pause, so the new victory screen is built while the held script is
    // still running.
    QueueClick(fx, *other.get());

    click("URANazhimalka1");

    EXPECT_TRUE(fx.errors.empty()) << fx.errors.front();
    ASSERT_TRUE(held);
    ASSERT_TRUE(other);
    EXPECT_FALSE(held->visible());
    EXPECT_FALSE(other->visible());
    EXPECT_EQ(held->picturePath(), fx.dir.file("u1.bmp")) << "its release handling ran";
    ImageControl& fresh1 = button("URANazhimalka1");
    ImageControl& fresh2 = button("URANazhimalka2");
    // The new screen's buttons are new controls with the same names, not the hidden ones.
    EXPECT_NE(&fresh1, held.get());
    EXPECT_NE(&fresh2, other.get());
    EXPECT_TRUE(fresh1.visible());
    EXPECT_EQ(fresh1.picturePath(), fx.dir.file("u1.bmp"));
    // OutcomeButtons holds only the new buttons; the held and clicked ones are out of the
    // collection but still alive.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.OutcomeButtons),
              (std::vector<std::string>{"URANazhimalka1", "URANazhimalka2"}));
    EXPECT_FALSE(visible("uraRIS0")) << "the held script acted on the new screen";
}

// The "outcome" object of the inspection JSON reports whether an outcome screen was shown and
// whether it was a victory.
TEST_F(OutcomeTest, TheInspectionDumpTellsWhichOutcomeWasShown) {
    writeMainButtons({"*button1*click*#lost^"});
    buildMainScene();
    const InspectionLog log;
    const auto outcome = [&] {
        return InspectionJson(fx.game, fx.window, log)["outcome"].toObject();
    };
    // Before any click, nothing has been shown and victory is false.
    EXPECT_EQ(outcome(), QJsonObject({{"shown", false}, {"victory", false}}));

    click("Nazhimalka1");

    // A loss sets shown to true and leaves victory false.
    EXPECT_EQ(outcome(), QJsonObject({{"shown", true}, {"victory", false}}));
}

}  // namespace
}  // namespace velmora
