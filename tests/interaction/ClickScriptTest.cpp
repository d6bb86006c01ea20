// Click scripts of image buttons, run by real clicks on a built scene.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <filesystem>
#include <string>
#include <vector>

#include "interaction/ClickScript.h"
#include "interaction/ScriptScene.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "scenario/ScenarioFiles.h"

namespace velmora {
namespace {

using testing::BuildStandardScene;
using testing::Click;
using testing::PlayedSounds;
using testing::RecordingScene;
using testing::SceneFixture;
using testing::WriteSounds;
using Names = std::vector<std::string>;

// A control that no longer exists counts as hidden: the outcome screen removes the scene's
// controls, so fx.control can return null.
bool Visible(const SceneFixture& fx, const std::string& name) {
    const Control* control = fx.control(name);
    return control && control->visible();
}

// Keeps only the file name after the last "/", so the checks ignore the scene directory. With no
// "/", npos + 1 wraps to 0 and the whole path is returned.
std::string PictureFileOf(const SceneFixture& fx, const std::string& name) {
    const std::string& path = fx.as<ImageControl>(name)->picturePath();
    return path.substr(path.find_last_of('/') + 1);
}

// --- the worked example: one checked answer, a branch each way and the two groups ---

struct WorkedExampleRow {
    // A script's picture N is the control RIS numbered N minus 1, and its text window N is the
    // field TW numbered N minus 1, while button N keeps its number as NazhimalkaN. So picture3 and
    // picture4 here are RIS2 and RIS3.
    std::string typed;
    bool picture3, picture4;
    Names played;
};

// The check line reads as follows. The key is "*button2*click*", the reference "textwindow1"
// stands before "#", and the command "checktext" before "^". Then "&" opens the success command,
// ended by "+", and "=" opens the failure command, ended by "~". Paris is right for text window 1
// in the standard scene, so it shows picture3 and picks the ALLGOOD group. London shows picture4
// and picks ALLBAD.
TEST(ClickScriptTest, WorkedExampleShowsOnePictureAndPlaysOneGroupSound) {
    const WorkedExampleRow rows[] = {
        {"Paris", true, false, {"bravo.wav"}},
        {"London", false, true, {"oops.wav"}},
    };
    for (const WorkedExampleRow& row : rows) {
        SceneFixture fx;
        const Names script = {
            "*button2*click*textwindow1#checktext^picture3&visible+picture4=visible~",
            "*button2*clickALLGOOD*#playsound bravo.wav^",
            "*button2*clickALLBAD*#playsound oops.wav^",
        };
        ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
        WriteSounds(fx.dir, {"bravo.wav", "oops.wav"});
        fx.as<EditControl>("TW0")->setText(row.typed);

        Click(fx, "Nazhimalka2");

        EXPECT_TRUE(fx.errors.empty()) << row.typed;
        EXPECT_EQ(Visible(fx, "RIS2"), row.picture3) << row.typed;
        EXPECT_EQ(Visible(fx, "RIS3"), row.picture4) << row.typed;
        EXPECT_EQ(PlayedSounds(fx), row.played) << row.typed;
        // ClickedControl is noted when the click begins and still points at the button after the
        // click has ended.
        EXPECT_EQ(fx.game.ClickedControl.get(), fx.control("Nazhimalka2"));
        EXPECT_EQ(PictureFileOf(fx, "Nazhimalka2"), "b.bmp") << "released: normal picture again";
        EXPECT_EQ(fx.as<EditControl>("TW0")->text(), row.typed) << "the check changes nothing";
    }
}

// TW0 holds Paris and TW1 holds Milan, so lines one and three succeed and line two fails. Each
// line's own branch plays in file order. After every line has run, that single failure makes the
// click run ALLBAD instead of ALLGOOD.
TEST(ClickScriptTest, EveryLineRunsWithItsOwnBranchAndOneFailureSelectsAllBad) {
    SceneFixture fx;
    const Names script = {
        "*button1*click*textwindow1#checktext^&playsound ok1.wav+=playsound bad1.wav~",
        "*button1*click*textwindow2#checktext^&playsound ok2.wav+=playsound bad2.wav~",
        "*button1*click*textwindow1#checktext^&playsound ok3.wav+=playsound bad3.wav~",
        "*button1*clickALLGOOD*#playsound good.wav^",
        "*button1*clickALLBAD*#playsound bad.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"ok1.wav", "ok2.wav", "ok3.wav", "bad1.wav", "bad2.wav", "bad3.wav",
                         "good.wav", "bad.wav"});
    fx.as<EditControl>("TW0")->setText("Paris");
    fx.as<EditControl>("TW1")->setText("Milan");

    Click(fx, "Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(PlayedSounds(fx), (Names{"ok1.wav", "bad2.wav", "ok3.wav", "bad.wav"}));
}

// A line without checktext counts as success, so each click picks ALLGOOD. The second click plays
// g.wav again, so nothing from the first click carries over, and button 1's groups never run for
// button 2.
TEST(ClickScriptTest, ButtonWhoseLinesAllSucceedRunsAllGoodOnEveryClick) {
    SceneFixture fx;
    const Names script = {
        "*button1*click*picture3#visible^",
        "*button1*clickALLGOOD*#playsound g.wav^",
        "*button1*clickALLBAD*#playsound b.wav^",
        "*button2*clickALLGOOD*#playsound 2.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"g.wav", "b.wav", "2.wav"});

    Click(fx, "Nazhimalka1");
    Click(fx, "Nazhimalka1");
    Click(fx, "Nazhimalka2");

    EXPECT_TRUE(Visible(fx, "RIS2"));
    EXPECT_EQ(PlayedSounds(fx), (Names{"g.wav", "g.wav", "2.wav"}))
        << "button 2 has no click lines at all and still runs its ALLGOOD group";
}

TEST(ClickScriptTest, OnlyALeftReleaseOverThePressedButtonRunsTheScript) {
    SceneFixture fx;
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, {"*button1*click*#playsound s.wav^"}));
    WriteSounds(fx.dir, {"s.wav"});
    const Rect b = fx.control("Nazhimalka1")->bounds();
    // Every attempt presses the centre of the button's bounds and breaks one rule. The final
    // ordinary Click shows the button still runs its script exactly once.
    const int x = b.left + b.width / 2;
    const int y = b.top + b.height / 2;

    fx.window.mousePress(x, y, MouseButton::Left);
    fx.window.mouseRelease(x, 5, MouseButton::Left);
    EXPECT_TRUE(PlayedSounds(fx).empty()) << "released outside the button";

    fx.window.mousePress(x, y, MouseButton::Right);
    fx.window.mouseRelease(x, y, MouseButton::Right);
    EXPECT_TRUE(PlayedSounds(fx).empty()) << "the right button";

    fx.window.mousePress(x, y, MouseButton::Left, /*doubleClick=*/true);
    fx.window.mouseRelease(x, y, MouseButton::Left);
    EXPECT_TRUE(PlayedSounds(fx).empty()) << "the second press of a double click";

    Click(fx, "Nazhimalka1");
    EXPECT_EQ(PlayedSounds(fx), Names{"s.wav"});
}

// --- how a line is cut ---

struct CutRow {
    std::string line;
    bool picture1, picture3;
    Names played;
    const char* why;
};

// Each part is cut at the first occurrence of its marker anywhere in the line. A marker that turns
// up earlier than expected, inside a file name or before the key, therefore shifts the cut.
TEST(ClickScriptTest, LinesAreCutAtTheFirstOfEachMarker) {
    const CutRow rows[] = {
        {"*button1*click*picture1#invisible",
         true,
         false,
         {"good.wav"},
         "no \"^\": the command part is empty and nothing is done"},
        {"*button1*click*picture1#invisible^", false, false, {"good.wav"}, "the plain line"},
        {"*button1*click*picture1#^picture3&visible+~",
         true,
         true,
         {"good.wav"},
         "an empty command takes the success branch"},
        {"*button1*click* picture1 #  invisible  ^ picture3 & visible +~",
         false,
         true,
         {"good.wav"},
         "blanks around every part are trimmed"},
        {"*Button1*CLICK*picture1#invisible^picture3&visible+~",
         true,
         true,
         {"good.wav"},
         "the line is found in any letter case, but its reference only under the exact key: "
         "\"invisible\" finds no element, succeeds, and the success branch runs"},
        {"*Button1*CLICK*#playsound x.wav^",
         true,
         false,
         {"x.wav", "good.wav"},
         "a command that needs no element runs from a line in other letter case"},
        {"*button1*click*#playsound a&b.wav^&pause 5+",
         true,
         false,
         {"a&b.wav", "good.wav"},
         "the success command is cut from the \"&\" in the file name: \"b.wav^&pause 5\" plays "
         "nothing and waits for nothing"},
        {"x#y *button1*click*picture1#invisible^",
         true,
         false,
         {"good.wav"},
         "a \"#\" before the key: the command is cut from it and is no command word"},
        {"*button1*click*picture1#invisible^picture3&visible",
         false,
         false,
         {"good.wav"},
         "no \"+\" in the line: the success command is empty"},
        {"+ *button1*click*picture1#invisible^picture3&visible",
         false,
         true,
         {"good.wav"},
         "the only \"+\" stands before the \"&\": the success command runs to the line's end"},
    };
    // A fresh fixture for each row keeps pictures and played sounds from leaking between rows. The
    // ALLGOOD line that follows every row makes good.wav the sign that the cut line did not fail.
    for (const CutRow& row : rows) {
        SceneFixture fx;
        ASSERT_NO_FATAL_FAILURE(
            BuildStandardScene(fx, {row.line, "*button1*clickALLGOOD*#playsound good.wav^"}));
        WriteSounds(fx.dir, {"x.wav", "a&b.wav", "good.wav"});

        Click(fx, "Nazhimalka1");

        EXPECT_TRUE(fx.errors.empty()) << row.why;
        EXPECT_EQ(Visible(fx, "RIS0"), row.picture1) << row.why;
        EXPECT_EQ(Visible(fx, "RIS2"), row.picture3) << row.why;
        EXPECT_EQ(PlayedSounds(fx), row.played) << row.why;
    }
}

// Only the command part of a group line runs: the first line hides picture1 (RIS0), but its
// branches never touch RIS2 or RIS3. The capitalised fourth line is still found and plays h.wav,
// while the second line plays nothing.
TEST(ClickScriptTest, GroupLinesIgnoreEverythingAfterTheirCaret) {
    SceneFixture fx;
    const Names script = {
        "*button1*clickALLGOOD*picture1#invisible^picture3&visible+picture4=visible~",
        "*button1*clickALLGOOD*#playsound g.wav",
        "*button1*clickallgood*picture2#invisible^",
        "*BUTTON1*CLICKALLGOOD*#playsound h.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"g.wav", "h.wav"});

    Click(fx, "Nazhimalka1");

    EXPECT_FALSE(Visible(fx, "RIS0"));
    EXPECT_FALSE(Visible(fx, "RIS2")) << "a group line has no branches";
    EXPECT_FALSE(Visible(fx, "RIS3"));
    EXPECT_TRUE(Visible(fx, "RIS1")) << "the group key in other letter case: no reference";
    EXPECT_EQ(PlayedSounds(fx), Names{"h.wav"}) << "a group line without \"^\" has no command";
}

// Keys are matched together with their closing asterisk. "*button1*click*" is found in neither
// "*button11*click*" nor "*button1*clickALLBAD*", and "*button11*clickALLGOOD*" does not contain
// button 1's group key. Every line succeeds, so no ALLBAD line plays.
TEST(ClickScriptTest, AButtonsKeyMatchesNeitherOtherNumbersNorItsGroups) {
    SceneFixture fx;
    const Names script = {
        "*button11*click*#playsound 11.wav^",         "*button12*click*#playsound 12.wav^",
        "*button1*clickALLBAD*#playsound 1bad.wav^",  "*button1*click*#playsound 1.wav^",
        "*button11*clickALLGOOD*#playsound 11g.wav^", "*button1*clickALLGOOD*#playsound 1g.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"11.wav", "12.wav", "1bad.wav", "1.wav", "11g.wav", "1g.wav"});

    Click(fx, "Nazhimalka1");
    EXPECT_EQ(PlayedSounds(fx), (Names{"1.wav", "1g.wav"}));

    // Empties the recorded sounds so the second click's list starts afresh.
    fx.media.audioOutput.played.clear();
    Click(fx, "Nazhimalka11");
    EXPECT_EQ(PlayedSounds(fx), (Names{"11.wav", "11g.wav"}));
}

// Button 1's line between button 2's lines is skipped, and button 2's lines keep their file order:
// c, a, b.
TEST(ClickScriptTest, LinesOfSeveralButtonsMixedRunInFileOrder) {
    SceneFixture fx;
    const Names script = {
        "*button2*click*#playsound c.wav^",
        "*button1*click*#playsound x.wav^",
        "*button2*click*#playsound a.wav^",
        "*button2*click*#playsound b.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"a.wav", "b.wav", "c.wav", "x.wav"});

    Click(fx, "Nazhimalka2");

    EXPECT_EQ(PlayedSounds(fx), (Names{"c.wav", "a.wav", "b.wav"}));
}

TEST(ClickScriptTest, MissingScriptFileMakesTheClickDoNothing) {
    SceneFixture fx;
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(
        fx, {"*button1*click*picture3#visible^", "*button1*clickALLGOOD*#playsound g.wav^"}));
    WriteSounds(fx.dir, {"g.wav"});
    // The file is removed only after the scene is built, so the click itself finds no file. No
    // line runs, no group runs and no error is reported.
    std::filesystem::remove(nativePath(fx.dir.file("allbuttons.txt")));

    Click(fx, "Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_FALSE(Visible(fx, "RIS2"));
    EXPECT_TRUE(PlayedSounds(fx).empty());
    EXPECT_EQ(fx.game.ClickedControl.get(), fx.control("Nazhimalka1"))
        << "the clicked button is noted before the file is looked for";
}

// --- errors end the script ---

struct ErrorRow {
    std::string failing;
    std::string message;
};

// Each row's second line fails: a colour command whose value cannot be converted, or checktext
// aimed at a picture instead of a text window. Only that line's message reaches fx.errors. The
// click on button 2 afterwards shows the failure leaves nothing blocked.
TEST(ClickScriptTest, AnErrorEndsTheScriptAndSkipsTheReleaseHandling) {
    const ErrorRow rows[] = {
        {"*button1*click*list1#textcolor red^picture4&visible+picture4=visible~",
         "'' is not a valid integer value"},
        {"*button1*click*list1#backcolor clnothing^picture4&visible+picture4=visible~",
         "'clnothing' is not a valid integer value"},
        {"*button1*click*picture1#checktext^picture4&visible+picture4=visible~",
         "Invalid class typecast"},
    };
    for (const ErrorRow& row : rows) {
        SceneFixture fx;
        const Names script = {
            "*button1*click*picture3#visible^",       row.failing,
            "*button1*click*#playsound later.wav^",   "*button1*clickALLGOOD*#playsound g.wav^",
            "*button1*clickALLBAD*#playsound b.wav^", "*button2*click*#playsound two.wav^",
        };
        ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
        WriteSounds(fx.dir, {"later.wav", "g.wav", "b.wav", "two.wav"});

        Click(fx, "Nazhimalka1");

        EXPECT_EQ(fx.errors, Names{row.message});
        EXPECT_TRUE(Visible(fx, "RIS2")) << "what was done before the error stays done";
        EXPECT_FALSE(Visible(fx, "RIS3")) << "neither branch of the failing line runs";
        EXPECT_TRUE(PlayedSounds(fx).empty()) << "no later line and no group runs";
        EXPECT_EQ(PictureFileOf(fx, "Nazhimalka1"), "bp.bmp") << "the pressed picture stays";

        Click(fx, "Nazhimalka2");
        EXPECT_EQ(PlayedSounds(fx), Names{"two.wav"}) << "the game goes on with the next click";
    }
}

// --- a pause lets another click run its whole script ---

TEST(ClickScriptTest, ClickDuringAPauseRunsItsWholeScriptBeforeThePausedOneGoesOn) {
    // Expected order is a1, b, bg, a3, ag. Button 2's queued click runs in full, ALLGOOD included,
    // inside button 1's "pause 0". Only then does button 1 go on with a3 and its own group, so
    // even a zero pause lets queued events run.
    SceneFixture fx;
    const Names script = {
        "*button1*click*#playsound a1.wav^", "*button1*click*#pause 0^",
        "*button1*click*#playsound a3.wav^", "*button1*clickALLGOOD*#playsound ag.wav^",
        "*button2*click*#playsound b.wav^",  "*button2*clickALLGOOD*#playsound bg.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"a1.wav", "a3.wav", "ag.wav", "b.wav", "bg.wav"});
    // The player's click on button 2 waits in the event queue until button 1's pause.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&fx] { Click(fx, "Nazhimalka2"); }, Qt::QueuedConnection);

    Click(fx, "Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(PlayedSounds(fx), (Names{"a1.wav", "b.wav", "bg.wav", "a3.wav", "ag.wav"}));
    EXPECT_EQ(fx.game.ClickedControl.get(), fx.control("Nazhimalka2"))
        << "ClickedControl keeps the last click that began, never cleared";
    // Both buttons end released, each showing its normal picture.
    EXPECT_EQ(PictureFileOf(fx, "Nazhimalka1"), "b.bmp");
    EXPECT_EQ(PictureFileOf(fx, "Nazhimalka2"), "b.bmp");
}

TEST(ClickScriptTest, PausedScriptGoesOnAfterAClickDuringItsPauseEndedTheGame) {
    SceneFixture fx;
    const Names script = {
        "*button1*click*#pause 0^",
        "*button1*click*picture1#invisible^",
        "*button1*click*#playsound a.wav^",
        "*button2*click*#victory^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"a.wav"});
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&fx] { Click(fx, "Nazhimalka2"); }, Qt::QueuedConnection);

    // Button 2's victory during the pause ends the game, yet button 1's script resumes afterwards
    // and plays a.wav without reporting an error.
    Click(fx, "Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_TRUE(fx.game.outcomeShown);
    EXPECT_EQ(PlayedSounds(fx), Names{"a.wav"});
    // The paused button is reached through the game's Buttons collection rather than by its name.
    const ImageControl* first = fx.game.collections.Buttons[0].get();
    ASSERT_NE(first, nullptr) << "the paused button outlives the scene until its click ends";
    EXPECT_FALSE(first->visible());
    const std::string& picture = first->picturePath();
    EXPECT_EQ(picture.substr(picture.find_last_of('/') + 1), "b.bmp")
        << "its release handling still restores the normal picture";
}

// --- the end of the game does not end the script ---

TEST(ClickScriptTest, ScriptGoesOnAfterTheOutcomeScreenReplacedTheScene) {
    SceneFixture fx;
    const Names script = {
        "*button1*click*#victory^",
        "*button1*click*picture1#invisible^",
        "*button1*click*#playsound after.wav^",
        "*button1*clickALLGOOD*#playsound g.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"after.wav", "g.wav"});

    // victory replaces the scene at once, so picture1 on line two no longer exists. That line
    // passes without an error and without counting as a failure, since after.wav and the ALLGOOD
    // sound g.wav still play.
    Click(fx, "Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    EXPECT_TRUE(fx.game.outcomeShown);
    EXPECT_EQ(fx.control("RIS0"), nullptr) << "the scene's pictures are gone";
    EXPECT_EQ(PlayedSounds(fx), (Names{"after.wav", "g.wav"}))
        << "later lines and the group still run from \"allbuttons.txt\"";
}

// --- outcome-screen buttons read their own file ---

TEST(ClickScriptTest, OutcomeButtonRunsItsLinesFromTheOutcomePicturesFile) {
    struct Row {
        bool victory;
        std::string played;
    };
    // Button 3 on the outcome screen reads its lines from victorypictures.txt after a victory and
    // from lostpictures.txt after a loss. It never reads allbuttons.txt, although that file also
    // holds a button3 line.
    for (const Row& row : {Row{true, "v.wav"}, Row{false, "l.wav"}}) {
        SceneFixture fx;
        fx.dir.writeLines("allbuttons.txt", {"*button3*click*#playsound main.wav^"});
        fx.dir.writeLines("victorypictures.txt", {"*button3*click*#playsound v.wav^"});
        fx.dir.writeLines("lostpictures.txt", {"*button3*click*#playsound l.wav^"});
        WriteSounds(fx.dir, {"main.wav", "v.wav", "l.wav"});
        fx.game.shell.OutcomeIsVictory = row.victory;
        ImageControl& button = fx.window.createImage("URANazhimalka3");

        // AllButtonsClick is called directly with the control instead of going through mouse
        // events.
        fx.run([&] { AllButtonsClick(fx.game, button); });

        EXPECT_EQ(PlayedSounds(fx), Names{row.played});
        EXPECT_EQ(fx.game.ClickedControl.get(), &button);
    }
}

// --- on a recording window: what a pause waits and the file changing under the script ---

struct PauseRow {
    std::string line;
    std::vector<int> sleeps;
    int messagePasses;
    const char* why;
};

// The recording window logs "pause n" as one sleep of n times 100: 5 gives 500 here, and 1 gives
// 100 in the next test. A line whose reference names a missing element, picture9, is skipped
// entirely, with no sleep and no message pass.
TEST(ClickScriptRecordingTest, PausesWaitOnlyWhereTheScriptSaysSo) {
    const PauseRow rows[] = {
        {"*button1*click*#pause 5^", {500}, 2, "no element needed"},
        {"*button1*click*picture1#pause 5^", {500}, 2, "picture 1 exists"},
        {"*button1*click*picture9#pause 5^",
         {},
         0,
         "a reference to a missing element: not even a pause"},
        {"*Button1*CLICK*#pause 5^", {500}, 2, "key in other letter case"},
        {"*button1*click*#playsound a&b.wav^&pause 5+",
         {},
         2,
         "\"b.wav^&pause 5\" contains pause but waits for nothing"},
    };
    for (const PauseRow& row : rows) {
        RecordingScene scene;
        scene.addPicture(1);
        ImageControl& button = scene.addButton("Nazhimalka1");
        scene.dir.writeLines("allbuttons.txt", {row.line});

        AllButtonsClick(scene.game, button);

        EXPECT_EQ(scene.window.sleeps, row.sleeps) << row.why;
        EXPECT_EQ(scene.window.messagePasses, row.messagePasses) << row.why;
    }
}

// A teacher's game copied a moment ago has files too new for their stamps to show the next
// change; a click still reads its file once from one pause to the next, not once a line.
TEST(ClickScriptRecordingTest, AScriptReadsItsFileOnceBetweenPauses) {
    RecordingScene scene;
    scene.addPicture(1);
    ImageControl& button = scene.addButton("Nazhimalka1");
    // Twenty lines with the pause at index 10. The script reads the file once for the lines up to
    // the pause and once after it: two reads, not one per line.
    std::vector<std::string> lines(20, "*button1*click*picture1#invisible^");
    lines[10] = "*button1*click*#pause 1^";
    scene.dir.writeLines("allbuttons.txt", lines);
    const std::size_t before = ScenarioFileReadsSoFar();

    AllButtonsClick(scene.game, button);

    EXPECT_EQ(scene.window.sleeps, std::vector<int>{100});
    // ScenarioFileReadsSoFar is a running count, so the difference from before counts only this
    // click's reads.
    EXPECT_EQ(ScenarioFileReadsSoFar() - before, 2u);
}

// The click counts three click lines, then the pause rewrites the file so only the pause and the
// group line remain. Lines two and three are not found when fetched, so they are skipped without a
// failure and only the ALLGOOD sound plays.
TEST(ClickScriptRecordingTest, LineThatVanishedBetweenCountingAndFetchingIsSkipped) {
    RecordingScene scene;
    ImageControl& button = scene.addButton("Nazhimalka1");
    scene.dir.writeLines("allbuttons.txt", {
                                               "*button1*click*#pause^",
                                               "*button1*click*#playsound two.wav^",
                                               "*button1*click*#playsound three.wav^",
                                               "*button1*clickALLGOOD*#playsound g.wav^",
                                           });
    testing::WriteSounds(scene.dir, {"two.wav", "three.wav", "g.wav"});
    // Runs the next time the window lets messages through, which here is during the pause.
    scene.window.onNextMessages = [&] {
        scene.dir.writeLines("allbuttons.txt",
                             {"*button1*click*#pause^", "*button1*clickALLGOOD*#playsound g.wav^"});
    };

    AllButtonsClick(scene.game, button);

    // The audio output records full paths, so the expected name is built with scene.dir.file.
    EXPECT_EQ(scene.media.audioOutput.played, Names{scene.dir.file("g.wav")});
}

}  // namespace
}  // namespace velmora
