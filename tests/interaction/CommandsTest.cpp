// The commands of click scripts, each run on the element its reference selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interaction/Commands.h"
#include "interaction/ScriptScene.h"
#include "platform/Errors.h"
#include "session/Shell.h"

namespace velmora {
namespace {

using testing::BuildStandardScene;
using testing::Click;
using testing::PlayedSounds;
using testing::RecordingScene;
using testing::Report;
using testing::SceneFixture;
using testing::WriteSounds;
using Names = std::vector<std::string>;

// Colours are packed as 0x00BBGGRR, as the background check further down states, so red sits in
// the low byte and blue in the high one.
constexpr Color Red = 0x0000FF;
constexpr Color Blue = 0xFF0000;
constexpr Color Yellow = 0x00FFFF;
constexpr Color Green = 0x008000;

// The reference as a success branch writes it: "^picture3&".
ElementRef Ref(const Game& game, const std::string& reference) {
    // A success branch wraps the reference between "^" and "&", so the text is rebuilt in that
    // form and the two marks are passed as the delimiters to strip.
    return ResolveElementRef(game, "^" + reference + "&", "^", "&");
}

// The standard scene of the click tests, without a script.
class CommandsTest : public ::testing::Test {
  protected:
    // Builds the standard scene with an empty script, so each fixture test starts from fresh
    // controls and no click handlers.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, {})); }

    // Resolves the reference afresh on every call; the returned flag is false only when a command
    // fails, as with a wrong answer to checktext.
    bool run(const std::string& reference, const std::string& command) {
        return RunCommand(fx.game, Ref(fx.game, reference), command);
    }
    bool visible(const std::string& name) const { return fx.control(name)->visible(); }
    // Names of the drawn controls from the given ones, bottom to top.
    std::vector<std::string> drawnOrder(const Names& among) const {
        // Only the names in among are collected, kept in the order the window draws them, so other
        // controls can move without affecting the comparison.
        Names order;
        fx.window.forEachDrawnBottomToTop([&](const Control& c) {
            if (std::find(among.begin(), among.end(), c.name()) != among.end())
                order.push_back(c.name());
        });
        return order;
    }

    SceneFixture fx;
};

// --- words that must be the whole command ---

struct WordRow {
    // reference selects the element, control is the name of the widget it maps to, and
    // visibleAfter is that widget's expected visibility once the command has run.
    std::string reference, command, control;
    bool visibleAfter;
};

// picture3 starts hidden and picture1 starts shown, so a row whose command is not the whole word
// leaves the starting state; "visible now" leaves RIS2 hidden and "invisible!" leaves RIS0 shown.
TEST(CommandsWordTest, VisibilityWordsAreMatchedByEqualityInAnyLetterCase) {
    const WordRow rows[] = {
        {"picture3", "visible", "RIS2", true},          {"picture3", "Visible", "RIS2", true},
        {"picture3", "VISIBLE", "RIS2", true},          {"picture3", "visible now", "RIS2", false},
        {"picture3", "make visible", "RIS2", false},    {"picture1", "invisible", "RIS0", false},
        {"picture1", "InVisible", "RIS0", false},       {"picture1", "invisible!", "RIS0", true},
        {"button1", "invisible", "Nazhimalka1", false}, {"shape1", "invisible", "SHAP0", false},
        {"list1", "invisible", "LIST0", false},         {"textwindow2", "invisible", "TW1", false},
    };
    for (const WordRow& row : rows) {
        // Each row gets its own scene, so a visibility change made by one row cannot leak into the
        // next.
        SceneFixture scene;
        ASSERT_NO_FATAL_FAILURE(BuildStandardScene(scene, {}));
        // RunCommand reports success for every row, whether or not the word matched.
        EXPECT_TRUE(RunCommand(scene.game, Ref(scene.game, row.reference), row.command));
        EXPECT_EQ(scene.control(row.control)->visible(), row.visibleAfter)
            << row.reference << " " << row.command;
    }
}

TEST_F(CommandsTest, BringToFrontRaisesTheElementAmongItsKind) {
    const Names watched = {"RIS0", "RIS1", "Nazhimalka12"};
    // The command must equal the word, so the trailing "now" makes it match nothing and the order
    // stays as it was.
    run("picture1", "bringtofront now");
    EXPECT_EQ(drawnOrder(watched), watched) << "equality test: nothing moves";

    // RIS0 moves above RIS1 and Nazhimalka12 among the drawn controls, yet the top of the full
    // stacking order is still a windowed control.
    run("picture1", "BringToFront");
    EXPECT_EQ(drawnOrder(watched), (Names{"RIS1", "Nazhimalka12", "RIS0"}));
    EXPECT_TRUE(fx.window.stackingOrder().back()->isWindowed())
        << "a drawn element never rises above the windowed ones";

    // Running the same command on the list puts LIST0 at the very top of the full stacking order.
    run("list1", "bringtofront");
    EXPECT_EQ(fx.window.stackingOrder().back()->name(), "LIST0");
}

// --- texts: the element is the first line, the command reaches every line ---

TEST_F(CommandsTest, TextCommandsReachEveryLineOfTheText) {
    // text2 is drawn as the lines TLine1 to TLine3; TLine0 belongs to text1, which acts as the
    // control that must stay untouched.
    const Names text2 = {"TLine1", "TLine2", "TLine3"};

    run("text2", "invisible");
    for (const std::string& line : text2) EXPECT_FALSE(visible(line)) << line;
    EXPECT_TRUE(visible("TLine0")) << "text 1 is another text";

    run("text2", "visible");
    for (const std::string& line : text2) EXPECT_TRUE(visible(line)) << line;

    // The colour words reach every line of text2 and leave TLine0 with its own colour.
    run("text2", "textcolor clBlue");
    for (const std::string& line : text2)
        EXPECT_EQ(fx.as<LabelControl>(line)->font().color, Blue) << line;
    EXPECT_NE(fx.as<LabelControl>("TLine0")->font().color, Blue);

    run("text2", "backcolor clYellow");
    for (const std::string& line : text2)
        EXPECT_EQ(fx.as<LabelControl>(line)->color(), Yellow) << line;

    // text1 is raised first and text2 second; each raises its lines one after another, so the
    // drawn order ends with TLine0, then TLine1 to TLine3, above the button.
    run("text1", "bringtofront");
    run("text2", "bringtofront");
    EXPECT_EQ(drawnOrder({"TLine0", "TLine1", "TLine2", "TLine3", "Nazhimalka12"}),
              (Names{"Nazhimalka12", "TLine0", "TLine1", "TLine2", "TLine3"}))
        << "the lines rise in order, so the last line ends on top";
}

TEST_F(CommandsTest, TextCommandsSkipALineThatNoLongerExists) {
    // TLine2 is destroyed before any command runs, so the loop over the lines has to skip the gap
    // without throwing and still reach TLine3.
    fx.window.destroy(*fx.control("TLine2"));

    run("text2", "invisible");
    EXPECT_FALSE(visible("TLine1"));
    EXPECT_FALSE(visible("TLine3"));
    run("text2", "textcolor clRed");
    EXPECT_EQ(fx.as<LabelControl>("TLine3")->font().color, Red);
}

// --- colours ---

TEST(CommandColorTextTest, ColourIsTakenFromClOrDollarToTheEnd) {
    // lower is a command already in lower case; colour is the text CommandColorText cuts from it,
    // and why explains the row.
    const struct {
        std::string lower, colour;
        const char* why;
    } rows[] = {
        {"textcolor clred", "clred", "a colour name"},
        {"backcolor $00ffff", "$00ffff", "a number"},
        {"textcolor red", "", "neither: nothing to convert"},
        {"textcolor cl red", "cl red", "the rest of the line, blanks and all"},
        {"textcolor clred $ff", "$ff", "\"$\" wins over \"cl\""},
        {"textcolor $ff clred", "$ff clred", "from the first \"$\" to the end"},
        {"backcolor clred clblue", "clred clblue", "from the first \"cl\""},
    };
    // The cut starts at the first "$" if there is one, otherwise at the first "cl", and runs to
    // the end of the line; with neither, the result is empty. For example, "textcolor clred $ff"
    // gives "$ff".
    for (const auto& row : rows) EXPECT_EQ(CommandColorText(row.lower), row.colour) << row.why;
}

// While the text window's text is empty, textcolor is skipped before the colour is read, so even
// "xyz" raises no conversion error and the font stays equal to the copy taken here.
TEST_F(CommandsTest, TextWindowKeepsItsLetterColourWhileEmpty) {
    EditControl& field = *fx.as<EditControl>("TW0");
    const Font before = field.font();

    EXPECT_NO_THROW(run("textwindow1", "textcolor clRed"));
    EXPECT_EQ(field.font(), before);
    EXPECT_NO_THROW(run("textwindow1", "textcolor xyz")) << "the colour is not even converted";
    // A text of three blanks counts as empty, just like no text at all.
    field.setText("   ");
    EXPECT_NO_THROW(run("textwindow1", "textcolor clRed")) << "blanks only count as empty";
    EXPECT_EQ(field.font(), before);

    field.setText("Paris");
    run("textwindow1", "textcolor clRed");
    EXPECT_EQ(field.font().color, Red);
    // Once the field holds text, the colour is converted, so an invalid colour raises
    // ConversionError.
    EXPECT_THROW(run("textwindow1", "textcolor xyz"), ConversionError);
}

// Unlike textcolor, backcolor applies to an empty text window, and an invalid colour on it throws.
TEST_F(CommandsTest, TextWindowBackgroundChangesEvenWhenEmpty) {
    run("textwindow2", "backcolor $00FFFF");
    EXPECT_EQ(fx.as<EditControl>("TW1")->color(), Yellow) << "0x00BBGGRR: red and green";
    EXPECT_THROW(run("textwindow2", "backcolor xyz"), ConversionError);
}

TEST_F(CommandsTest, ListTakesBothColours) {
    ListControl& list = *fx.as<ListControl>("LIST0");

    run("list1", "TextColor clRed");
    EXPECT_EQ(list.font().color, Red);
    run("list1", "backcolor $00FFFF");
    EXPECT_EQ(list.color(), Yellow);
    // One command can name both words; the colour runs from "cl" to the end, giving clGreen for
    // both the letters and the background.
    run("list1", "textcolor backcolor clGreen");
    EXPECT_EQ(list.font().color, Green) << "both words of one command run";
    EXPECT_EQ(list.color(), Green);
}

TEST_F(CommandsTest, InvalidColourOnAListRaisesTheConversionError) {
    ListControl& list = *fx.as<ListControl>("LIST0");
    const Font before = list.font();
    // "textcolor red" has no "cl" and no "$", so the colour text is empty, and the error message
    // shows the empty text between the quotes.
    try {
        run("list1", "textcolor red");
        ADD_FAILURE() << "no error raised";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'' is not a valid integer value")
            << "no \"cl\" and no \"$\": the colour text is empty";
    }
    // The font is compared with the copy taken before the throw, so a failed conversion leaves it
    // unchanged.
    EXPECT_EQ(list.font(), before);
    EXPECT_THROW(run("list1", "backcolor $xyz"), ConversionError);
}

TEST_F(CommandsTest, ColoursOnOtherKindsDoNothing) {
    const Color brush = fx.as<ShapeControl>("SHAP0")->brush();
    // Pictures, buttons, shapes and the video accept both colour words without converting
    // anything, so neither "xyz" nor a valid colour throws, and the command still reports success.
    for (const char* reference : {"picture1", "button1", "shape1", "video"}) {
        for (const char* command : {"textcolor xyz", "backcolor xyz", "textcolor clRed"}) {
            EXPECT_NO_THROW(EXPECT_TRUE(run(reference, command))) << reference << " " << command;
        }
    }
    // The shape's brush is checked, and nothing is recorded in the scene's error list.
    EXPECT_EQ(fx.as<ShapeControl>("SHAP0")->brush(), brush);
    EXPECT_TRUE(fx.errors.empty());
}

// --- answer checks ---

TEST_F(CommandsTest, CheckTextFailsOnlyOnAWrongAnswer) {
    // With "paris" in TW0, checktext succeeds in any letter case of the word; with "Lyon" it
    // returns false, the only failing result here.
    fx.as<EditControl>("TW0")->setText("paris");
    EXPECT_TRUE(run("textwindow1", "checktext"));
    EXPECT_TRUE(run("textwindow1", "CheckText"));
    fx.as<EditControl>("TW0")->setText("Lyon");
    EXPECT_FALSE(run("textwindow1", "checktext"));
    // "checktext now" is not the whole word, so no check runs and the result is success even with
    // the wrong answer still in the field.
    EXPECT_TRUE(run("textwindow1", "checktext now")) << "equality test: nothing is checked";
    EXPECT_TRUE(run("", "checktext")) << "without an element nothing is checked";
}

// Every element kind other than a text window throws TypecastError with the message shown, rather
// than returning false.
TEST_F(CommandsTest, CheckTextOnAnythingButATextWindowIsATypeError) {
    for (const char* reference : {"picture1", "text1", "list1", "button1", "shape1", "video"}) {
        try {
            run(reference, "checktext");
            ADD_FAILURE() << reference << ": no error raised";
        } catch (const TypecastError& error) {
            EXPECT_STREQ(error.what(), "Invalid class typecast") << reference;
        }
    }
}

// --- references that select nothing ---

TEST_F(CommandsTest, ReferenceToAMissingElementDoesNothingAtAll) {
    // The sound, the video and the program are all written to disk first, so that only the missing
    // picture9 can explain why nothing happens.
    WriteSounds(fx.dir, {"a.wav", "v.avi"});
    fx.dir.writeLines("tool.exe", {"x"});
    for (const char* command : {"visible", "checktext", "textcolor red", "playsound a.wav",
                                "playvideo v.avi", "startprogram tool.exe", "victory", "lost"}) {
        // A reference that names a missing element stops every command, including those that need
        // no element, such as playsound, victory or startprogram.
        EXPECT_TRUE(run("picture9", command)) << command;
    }
    EXPECT_TRUE(fx.errors.empty());
    EXPECT_TRUE(fx.media.audioOutput.played.empty());
    EXPECT_TRUE(fx.game.VideoFileName.empty());
    EXPECT_TRUE(fx.reporter.reports.empty());
    EXPECT_FALSE(fx.game.shell.LaunchOnClose);
    EXPECT_FALSE(fx.game.outcomeShown);
}

// An empty reference differs from a missing element: commands that need an element are skipped
// without throwing, while playsound still plays.
TEST_F(CommandsTest, WithoutAReferenceOnlyCommandsThatNeedNoElementRun) {
    WriteSounds(fx.dir, {"a.wav"});
    for (const char* command :
         {"visible", "invisible", "bringtofront", "textcolor red", "backcolor xyz", "checktext"})
        EXPECT_NO_THROW(EXPECT_TRUE(run("", command))) << command;
    EXPECT_TRUE(run("", "playsound a.wav"));
    EXPECT_EQ(PlayedSounds(fx), Names{"a.wav"});
}

TEST_F(CommandsTest, ElementRemovedByTheOutcomeScreenCountsAsNoElement) {
    // The references are resolved while the elements still exist and are used only after the
    // outcome screen has removed them.
    const ElementRef picture = Ref(fx.game, "picture1");
    const ElementRef field = Ref(fx.game, "textwindow1");
    const ElementRef list = Ref(fx.game, "list1");
    ASSERT_TRUE(picture.element);

    run("", "victory");
    ASSERT_TRUE(fx.game.outcomeShown);

    // The stale references behave like an empty one: checktext neither throws a typecast error nor
    // fails, and an invalid colour on the list raises nothing.
    EXPECT_TRUE(RunCommand(fx.game, picture, "invisible"));
    EXPECT_TRUE(RunCommand(fx.game, field, "checktext")) << "no type error, and no failure";
    EXPECT_NO_THROW(RunCommand(fx.game, list, "textcolor red"));
}

// --- the end of the game ---

TEST(CommandsOutcomeTest, VictoryAndLostAreWholeCommands) {
    // shown is whether the outcome screen appears, and victory is the expected value of
    // OutcomeIsVictory.
    const struct {
        std::string command;
        bool shown, victory;
    } rows[] = {
        {"victory", true, true},    {"Victory", true, true},     {"VICTORY", true, true},
        {"victory!", false, false}, {"a victory", false, false}, {"lost", true, false},
        {"Lost", true, false},      {"lost!", false, false},     {"lostvictory", false, false},
    };
    for (const auto& row : rows) {
        // A bare fixture with no scene is enough here, because victory and lost need no element.
        SceneFixture fx;
        EXPECT_TRUE(RunCommand(fx.game, ElementRef{}, row.command));
        EXPECT_EQ(fx.game.outcomeShown, row.shown) << row.command;
        EXPECT_EQ(fx.game.shell.OutcomeIsVictory, row.victory) << row.command;
    }
}

// --- pause, on a window that records what it would wait ---

TEST(CommandsPauseTest, PauseWaitsTenthsAndProcessesMessagesBeforeAndAfter) {
    // sleeps lists each wait the recording window would make, in milliseconds; an empty list means
    // no wait.
    const struct {
        std::string command;
        std::vector<int> sleeps;
        const char* why;
    } rows[] = {
        {"pause 5", {500}, "tenths of a second"},
        {"pause5", {500}, "no blank needed"},
        {"PAUSE 10", {1000}, "any letter case"},
        {"pause", {}, "no number: no wait"},
        {"pause x", {}, "not a number: no wait"},
        {"pause -3", {}, "negative: no wait"},
        {"pause 0", {}, "zero: no wait"},
        {"pause 21474836", {2147483600}, "the longest wait that milliseconds can hold"},
        {"pause 2147483647", {2147483647}, "longer ones wait as long as a wait can"},
        {"playsound pause.wav", {}, "contains pause: a pause of \"ound pause.wav\", no wait"},
    };
    for (const auto& row : rows) {
        // Each row gets a new recording scene, so sleeps and messagePasses count that command
        // alone.
        RecordingScene scene;
        WriteSounds(scene.dir, {"pause.wav"});
        EXPECT_TRUE(RunCommand(scene.game, ElementRef{}, row.command));
        EXPECT_EQ(scene.window.sleeps, row.sleeps) << row.command << ": " << row.why;
        // Messages are processed once before and once after the wait point, even when there is no
        // wait at all.
        EXPECT_EQ(scene.window.messagePasses, 2) << row.command;
    }
}

TEST(CommandsPauseTest, PlaySoundOfPauseWavPausesFirstThenPlays) {
    RecordingScene scene;
    WriteSounds(scene.dir, {"pause.wav"});
    int playedAtSecondPass = -1;
    // The first message pass installs a second hook, and that hook records how many sounds had
    // played at the second pass.
    scene.window.onNextMessages = [&] {
        scene.window.onNextMessages = [&] {
            playedAtSecondPass = static_cast<int>(scene.media.audioOutput.played.size());
        };
    };

    RunCommand(scene.game, ElementRef{}, "playsound pause.wav");

    // A count of 0 means the sound starts only after the pause branch has finished both of its
    // message passes.
    EXPECT_EQ(playedAtSecondPass, 0) << "both message passes come before the sound";
    // The played entry is the full path inside the scenario folder, not the bare name.
    EXPECT_EQ(scene.media.audioOutput.played, Names{scene.dir.file("pause.wav")});
}

// --- sound and video ---

TEST(CommandsMediaTest, PlaySoundPlaysAnExistingFileOfTheScenarioFolder) {
    // played lists the expected file names relative to the scenario folder; why explains the row.
    const struct {
        std::string command;
        Names played;
        const char* why;
    } rows[] = {
        {"playsound a.wav", {"a.wav"}, ""},
        {"playsound  music.wav", {"music.wav"}, "two blanks"},
        {"PlaySound Music.wav", {"Music.wav"}, "the name as written"},
        {"playsound missing.wav", {}, "a missing file is not reported"},
        {"playsound", {}, "no name"},
        {"xplaysound a.wav", {}, "the name is what follows the first nine characters"},
    };
    // The name is whatever follows the first nine characters, with blanks trimmed, so "xplaysound
    // a.wav" looks for "d a.wav", which does not exist.
    for (const auto& row : rows) {
        RecordingScene scene;
        WriteSounds(scene.dir, {"a.wav", "music.wav", "Music.wav"});
        EXPECT_TRUE(RunCommand(scene.game, ElementRef{}, row.command));
        Names played;
        // Removing the folder prefix leaves the bare file name for the comparison.
        for (const std::string& path : scene.media.audioOutput.played)
            played.push_back(path.substr(scene.dir.path().size()));
        EXPECT_EQ(played, row.played) << row.command << ": " << row.why;
        EXPECT_TRUE(scene.reporter.reports.empty()) << row.command;
        // A plain playsound reports nothing even when the file is missing, and it makes no message
        // passes.
        EXPECT_EQ(scene.window.messagePasses, 0) << row.command;
    }
}

TEST(CommandsMediaTest, PlayVideoPlaysAnExistingFileAndReportsAMissingOne) {
    // fileName is the expected VideoFileName relative to the scenario folder; played and reported
    // are whether the player starts and whether a NotFatal report is made.
    const struct {
        std::string command;
        std::string fileName;  // VideoFileName afterwards, in the scenario folder
        bool played;
        bool reported;
    } rows[] = {
        {"playvideo intro.avi", "intro.avi", true, false},
        {"PlayVideo Intro.avi", "Intro.avi", true, false},
        {"playvideo  intro.avi", "intro.avi", true, false},
        {"playvideo", "", false, false},
        {"playvideointro.avi", "", false, false},
        {"playvideo missing.avi", "missing.avi", false, true},
    };
    for (const auto& row : rows) {
        RecordingScene scene;
        WriteSounds(scene.dir, {"intro.avi", "Intro.avi"});
        EXPECT_TRUE(RunCommand(scene.game, ElementRef{}, row.command));
        // An empty fileName expects VideoFileName to stay empty, not to become the folder path.
        const std::string path = row.fileName.empty() ? "" : scene.dir.file(row.fileName);
        EXPECT_EQ(scene.game.VideoFileName, path) << row.command;
        EXPECT_EQ(scene.media.videoPlayer.opened, row.played ? path : "") << row.command;
        EXPECT_EQ(scene.media.videoPlayer.running, row.played) << row.command;
        EXPECT_EQ(scene.game.VideoWindow1.visible(), row.played) << row.command;
        const std::vector<Report> reports =
            row.reported ? std::vector<Report>{{path, Severity::NotFatal}} : std::vector<Report>{};
        EXPECT_EQ(scene.reporter.reports, reports) << row.command;
    }
}

TEST(CommandsMediaTest, VisibleAndInvisibleOnTheVideoPlayAndStopIt) {
    RecordingScene scene;
    WriteSounds(scene.dir, {"clip.avi"});
    // VideoFileName is set by hand, which is the state a playvideo command would have left.
    scene.game.VideoFileName = scene.dir.file("clip.avi");
    const ElementRef video = Ref(scene.game, "Video");

    // visible on the video element opens the stored file, starts the player and shows the video
    // window; invisible stops the player and hides the window.
    RunCommand(scene.game, video, "visible");
    EXPECT_EQ(scene.media.videoPlayer.opened, scene.dir.file("clip.avi"));
    EXPECT_TRUE(scene.media.videoPlayer.running);
    EXPECT_TRUE(scene.game.VideoWindow1.visible());

    RunCommand(scene.game, video, "invisible");
    EXPECT_FALSE(scene.media.videoPlayer.running);
    EXPECT_FALSE(scene.game.VideoWindow1.visible());
}

TEST(CommandsMediaTest, VisibleOnTheVideoBeforeAnyVideoRaisesTheMediaError) {
    RecordingScene scene;
    // With VideoFileName still empty, visible throws MediaError, and the window stays hidden.
    EXPECT_THROW(RunCommand(scene.game, Ref(scene.game, "video"), "visible"), MediaError);
    EXPECT_FALSE(scene.game.VideoWindow1.visible());
}

// --- starting another program on exit ---

TEST(CommandsStartProgramTest, ProgramIsFoundFromTheScenariosParentFolder) {
    // folder is the expected LaunchDir relative to the scenario folder, and its separators are
    // kept as written in the command.
    const struct {
        std::string command;
        std::string file, folder;  // folder relative to StartDir
    } rows[] = {
        {"startprogram ..\\game2.exe", "game2.exe", ""},
        {"startprogram ../game2.exe", "game2.exe", ""},
        {"StartProgram  ..\\tools\\game3.exe", "game3.exe", "tools\\"},
        {"startprogram ../tools/game3.exe", "game3.exe", "tools/"},
    };
    for (const auto& row : rows) {
        RecordingScene scene;
        // DataDir is a folder inside the scenario folder, so ".." in the command leads to the
        // scenario folder itself.
        scene.game.shell.DataDir = scene.dir.file("data_quiz/");
        scene.dir.writeLines("game2.exe", {"x"});
        scene.dir.writeLines("tools/game3.exe", {"x"});

        EXPECT_TRUE(RunCommand(scene.game, ElementRef{}, row.command));

        const ShellState& shell = scene.game.shell;
        EXPECT_TRUE(shell.LaunchOnClose) << row.command;
        EXPECT_EQ(shell.LaunchFileName, row.file) << row.command;
        EXPECT_EQ(shell.LaunchDir, scene.dir.path() + row.folder) << row.command;
        // A program that is found sets LaunchOnClose and closes the window once; the launch itself
        // waits for the close.
        EXPECT_EQ(scene.window.closes, 1) << row.command;
        EXPECT_TRUE(scene.reporter.reports.empty()) << row.command;
    }
}

TEST(CommandsStartProgramTest, PathWithoutParentMarkIsUsedAsWritten) {
    RecordingScene scene;
    scene.dir.writeLines("bin/other.exe", {"x"});

    // An absolute path with no ".." is split into its folder and file name as written.
    RunCommand(scene.game, ElementRef{}, "startprogram " + scene.dir.file("bin/other.exe"));

    EXPECT_EQ(scene.game.shell.LaunchFileName, "other.exe");
    EXPECT_EQ(scene.game.shell.LaunchDir, scene.dir.file("bin/"));
    EXPECT_EQ(scene.window.closes, 1);
}

TEST(CommandsStartProgramTest, MissingProgramIsReportedAndTheGameGoesOn) {
    RecordingScene scene;
    scene.game.shell.DataDir = scene.dir.file("data_quiz/");

    // The missing game2.exe is reported as NotFatal with its resolved full path, and the window
    // stays open.
    EXPECT_TRUE(RunCommand(scene.game, ElementRef{}, "startprogram ..\\game2.exe"));
    // The bare word has no trailing blank, so it matches nothing and adds no second report.
    EXPECT_TRUE(RunCommand(scene.game, ElementRef{}, "startprogram"))
        << "the word is matched with its blank";

    EXPECT_EQ(scene.reporter.reports,
              (std::vector<Report>{{scene.dir.file("game2.exe"), Severity::NotFatal}}));
    EXPECT_FALSE(scene.game.shell.LaunchOnClose);
    EXPECT_TRUE(scene.game.shell.LaunchFileName.empty());
    EXPECT_EQ(scene.window.closes, 0);
}

TEST(CommandsStartProgramTest, ClickClosesTheWindowWhichStartsTheProgramAndTheScriptGoesOn) {
    SceneFixture fx;
    // Two branches on the same click: the first closes the window, and the second must still run
    // afterwards.
    const Names script = {
        "*button1*click*#startprogram ..\\game2.exe^",
        "*button1*click*#playsound after.wav^",
    };
    ASSERT_NO_FATAL_FAILURE(BuildStandardScene(fx, script));
    WriteSounds(fx.dir, {"after.wav"});
    fx.dir.writeLines("game2.exe", {"x"});
    // FormClose is what turns the stored launch request into a launch when the window closes.
    fx.window.setOnClose([&] { FormClose(fx.game); });
    fx.window.show();
    ASSERT_TRUE(fx.window.widget()->isVisible());

    Click(fx, "Nazhimalka1");

    EXPECT_TRUE(fx.errors.empty());
    // The launcher receives the file name together with the scenario folder reached through "..".
    EXPECT_EQ(fx.launcher.launches,
              (std::vector<testing::FakeLauncher::Launch>{{"game2.exe", fx.dir.path()}}));
    EXPECT_FALSE(fx.window.widget()->isVisible());
    EXPECT_EQ(PlayedSounds(fx), Names{"after.wav"}) << "the rest of the script still runs";
}

// A game made on Windows ends by starting the next game's program, which Linux cannot run; the
// next game's scenario folder beside it is what matters.
TEST(CommandsStartProgramTest, AWindowsProgramWithItsScenarioFolderLeadsToTheNextGame) {
    // onDisk is a file written into the scenario folder beside next/data_game2; launches is
    // whether the command leads to a launch.
    const struct {
        std::string command;
        std::string onDisk;  // besides the folder data_game2 in next/; empty: nothing
        bool launches;
        std::string why;
    } rows[] = {
        {"startprogram ..\\next\\game2.exe", "", true, "the program is missing"},
        {"startprogram ..\\NEXT\\Game2.EXE", "", true, "letter case ignored"},
        {"startprogram ..\\next\\game2.exe", "next/game2.exe", true, "a program for Windows"},
        {"startprogram ..\\next\\game3.exe", "", false, "no data_game3: the missing program"},
        {"startprogram ..\\next\\game2", "", false, "only an .exe has a game folder"},
    };
    for (const auto& row : rows) {
        RecordingScene scene;
        scene.game.shell.DataDir = scene.dir.file("data_game1/");
        // The folder data_game2 is what marks game2.exe as the next game, whether or not the
        // program itself exists.
        scene.dir.makeDir("next/data_game2");
        if (!row.onDisk.empty()) scene.dir.write(row.onDisk, "MZ\x90");

        RunCommand(scene.game, ElementRef{}, row.command);

        const ShellState& shell = scene.game.shell;
        EXPECT_EQ(shell.LaunchOnClose, row.launches) << row.why;
        EXPECT_EQ(scene.window.closes, row.launches ? 1 : 0) << row.why;
        // When no launch happens, the program is reported exactly once.
        EXPECT_EQ(scene.reporter.reports.size(), row.launches ? 0u : 1u) << row.why;
        if (row.launches) {
            // The prefix "startprogram ..\" is 16 characters, so substr(16, 5) yields the folder
            // as written, "next\" or "NEXT\", and LaunchDir keeps that letter case.
            EXPECT_EQ(shell.LaunchDir, scene.dir.path() + row.command.substr(16, 5)) << row.why;
        }
    }
}

}  // namespace
}  // namespace velmora
