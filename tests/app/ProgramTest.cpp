// The program as a player or a tool starts it: the scenario folder found from the program
// file's name and the current directory, and the inspection options.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::ProgramRun;
using testing::runProgram;
using testing::TempDir;

// Changes to the program's environment: a variable and its value, or no value to remove it.
using EnvironmentChanges = std::vector<std::pair<QString, std::optional<QString>>>;

// The test process's own environment is taken and each change is applied in order, so a later
// change to the same name wins. A missing value removes the variable: {"DISPLAY", nullopt} drops
// DISPLAY.
QProcessEnvironment environmentWith(const EnvironmentChanges& changes) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : changes)
        value ? environment.insert(name, *value) : environment.remove(name);
    return environment;
}

// With these arguments the program runs without a window at a fixed 640x480 client size and prints
// the dump as JSON to standard output ("-"), where run.dump reads it.
const QStringList kDumpArgs{"--headless", "--client", "640x480", "--dump", "-"};

TEST(Program, PlaysTheFolderNamedAfterTheNameItWasStartedUnder) {
    TempDir dir;
    dir.makeDir("data_castle");
    // Started under the name castle in the temp folder, the program looks for data_castle there.
    // An empty reports array shows that the folder was found.
    const ProgramRun run = runProgram(dir, "castle", dir.path(), kDumpArgs);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.dump["reports"].toArray().isEmpty()) << run.errors;
}

TEST(Program, ReportsAMissingFolderAndEndsWithZero) {
    TempDir dir;
    dir.makeDir("elsewhere");
    dir.makeDir("data_castle");
    // Started from another working folder, the scenario folder is not there.
    const ProgramRun run = runProgram(dir, "castle", dir.path() + "elsewhere", kDumpArgs);
    // A missing scenario folder does not fail the run: the program still exits with 0 and reports
    // it once.
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.dump["reports"].toArray().size(), 1);
    // The path in the report is working directory + "data_" + name + "/", after two spaces.
    EXPECT_EQ(run.dump["reports"][0].toString().toStdString(),
              "Can't find file  " + dir.path() + "elsewhere/data_castle/");
}

TEST(Program, RemovesEveryDotExeInExactLetterCase) {
    TempDir dir;
    dir.makeDir("data_a.b");
    dir.makeDir("data_GAME.EXE");
    // Each ".exe" is removed, but only in lower case. "a.exe.b.exe" becomes "a.b" and plays
    // data_a.b, while "GAME.EXE" keeps its suffix and plays data_GAME.EXE.
    for (const char* name : {"a.exe.b.exe", "GAME.EXE"}) {
        const ProgramRun run = runProgram(dir, name, dir.path(), kDumpArgs);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.dump["reports"].toArray().isEmpty()) << name;
    }
}

TEST(Program, TheDumpOfAnEmptyFolderHasEveryField) {
    TempDir dir;
    dir.makeDir("data_quiz");
    const ProgramRun run =
        runProgram(dir, "quiz", dir.path(),
                   {"--headless", "--client", "640x480", "--screen", "1280x1024", "--dump", "-"});
    const QJsonObject& dump = run.dump;
    // Even an empty folder must give every top-level field.
    for (const char* field : {"caption", "client", "screen", "color", "controls", "collections",
                              "reports", "errors", "sound", "video", "launch", "outcome"})
        EXPECT_TRUE(dump.contains(field)) << field;
    EXPECT_EQ(dump["caption"].toString(), "VELMORA");
    EXPECT_EQ(dump["client"].toArray(), (QJsonArray{640, 480}));
    EXPECT_EQ(dump["screen"].toArray(), (QJsonArray{1280, 1024}));
    EXPECT_EQ(dump["color"].toDouble(), 4278190095.0) << "the button-face system colour";
    const QJsonObject collections = dump["collections"].toObject();
    for (const char* name : {"BackTiles", "FramePieces", "Corners", "Pictures", "Shapes", "Lists",
                             "TextLines", "TextIndex", "TextWindows", "Buttons", "OutcomeButtons"})
        EXPECT_TRUE(collections[name].isArray() && collections[name].toArray().isEmpty()) << name;
    // BigBackground is checked to be null, not an empty array like the other collections.
    EXPECT_TRUE(collections["BigBackground"].isNull());
    EXPECT_TRUE(dump["sound"]["file"].isNull());
    EXPECT_EQ(dump["outcome"]["shown"].toBool(), false);
    EXPECT_EQ(dump["launch"]["onClose"].toBool(), false);
}

TEST(Program, WithoutADisplayTheMaximisedWindowFillsTheNamedScreen) {
    TempDir dir;
    dir.makeDir("data_quiz");
    const ProgramRun run =
        runProgram(dir, "quiz", dir.path(), {"--headless", "--screen", "1024x768", "--dump", "-"});
    EXPECT_EQ(run.dump["client"].toArray(), (QJsonArray{1024, 768}));
    EXPECT_EQ(run.dump["screen"].toArray(), (QJsonArray{1024, 768}));
}

TEST(Program, AScriptStepNamingNoControlIsAScriptError) {
    TempDir dir;
    dir.makeDir("data_quiz");
    dir.write("steps.txt", "# a comment\n\nwait 10\nclick Nazhimalka9\n");
    const ProgramRun run =
        runProgram(dir, "quiz", dir.path(),
                   {"--headless", "--script", QString::fromStdString(dir.path() + "steps.txt")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.errors.find("script line 4: "), std::string::npos) << run.errors;
}

// The test writes a dump to mid.json between the before and after steps, so the file's existence
// shows the script reached that point.
struct ScriptCase {
    const char* what;
    const char* before;  // steps before "dump mid.json"
    const char* after;   // and after it
};

// gtest prints a parameter through PrintTo found by argument-dependent lookup, so failures name
// the row by its what text instead of its bytes.
void PrintTo(const ScriptCase& row, std::ostream* out) {
    *out << row.what;
}

class Script : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Script, EndsByClosingTheWindowAndExitsWithZero) {
    TempDir dir;
    dir.makeDir("data_quiz");
    // The file is before + "dump <folder>mid.json\n" + after. For the first row: "wait 1\ndump
    // <folder>mid.json\nclose\nclick nothing\n".
    dir.write("steps.txt", std::string(GetParam().before) + "dump " + dir.path() + "mid.json\n" +
                               GetParam().after);
    const ProgramRun run =
        runProgram(dir, "quiz", dir.path(),
                   {"--headless", "--script", QString::fromStdString(dir.path() + "steps.txt")});
    // In the first row "click nothing" names no control, which the test above shows is a script
    // error with code 3. An exit of 0 therefore shows that no step after close was run.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "mid.json"));
}

INSTANTIATE_TEST_SUITE_P(Program, Script,
                         ::testing::Values(ScriptCase{"steps after close are not run", "wait 1\n",
                                                      "close\nclick nothing\n"},
                                           ScriptCase{"a frame step needs no real screen",
                                                      "frame\n", "close\n"}));

// A riddle: a field, a button that checks it and shows a picture, and a hidden picture.
void writeRiddle(const TempDir& dir) {
    dir.makeDir("data_quiz");
    // ok.bmp is the button's normal picture and down.bmp its pressed picture. Their colours
    // differ, so a screenshot can tell them apart.
    dir.writePicture("data_quiz/ok.bmp", 40, 20, 0x00FF00);
    dir.writePicture("data_quiz/down.bmp", 40, 20, 0x008000);
    dir.writePicture("data_quiz/star.bmp", 30, 30, 0x00FFFF);
    dir.writeLines(
        "data_quiz/allbackpictures.txt",
        {"*picture1*name*star.bmp#", "*picture1*leftinpixels*200#", "*picture1visible*no# "});
    dir.writeLines(
        "data_quiz/alltextwindows.txt",
        {"*textwindow1*widthinpixels*100#", "*textwindow1*rightanswer*\xcc\xee\xf1\xea\xe2\xe0#"});
    dir.writeLines(
        "data_quiz/allbuttons.txt",
        {"*button1*name*ok.bmp#", "*button1*pressedname*down.bmp#", "*button1*topinpixels*100#",
         "*button1*leftinpixels*100#", "*button1*click*textwindow1#checktext^picture1&visible+=~"});
}

// The first control in dump["controls"] with this name is returned, or an empty object when none
// has it. A missing name then reads as an empty string or false instead of crashing the test.
QJsonObject controlNamed(const QJsonObject& dump, const QString& name) {
    for (const QJsonValue& control : dump["controls"].toArray())
        if (control["name"].toString() == name) return control.toObject();
    return {};
}

TEST(Program, AWalkthroughTypesClicksAndReadsTheSceneBack) {
    TempDir dir;
    writeRiddle(dir);
    // The dump to pressed.json comes between the right-button press and its release, so it records
    // the button while it is held down.
    dir.write("steps.txt",
              "type TW0 \xd0\x9c\xd0\x9e\xd0\xa1\xd0\x9a\xd0\x92\xd0\x90!\n"  // UTF-8
              "press Nazhimalka1 right\n"
              "dump " +
                  dir.path() +
                  "pressed.json\n"
                  "release Nazhimalka1 right outside\n"
                  "click Nazhimalka1\n"
                  "dblclick Nazhimalka1\n"
                  "screenshot " +
                  dir.path() + "shot.png\n");
    const ProgramRun run =
        runProgram(dir, "quiz", dir.path(),
                   {"--headless", "--client", "400x300", "--script",
                    QString::fromStdString(dir.path() + "steps.txt"), "--dump", "-"});
    // ASSERT, because the checks below read the dump and files that only a finished run leaves.
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(controlNamed(run.dump, "TW0")["text"].toString(), QString::fromUtf8("МОСКВА!"));
    EXPECT_TRUE(controlNamed(run.dump, "RIS0")["visible"].toBool()) << "the typed answer was right";
    EXPECT_TRUE(run.dump["errors"].toArray().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "shot.png"));

    QFile pressed(QString::fromStdString(dir.path() + "pressed.json"));
    ASSERT_TRUE(pressed.open(QIODevice::ReadOnly));
    const QJsonObject whilePressed = QJsonDocument::fromJson(pressed.readAll()).object();
    // While the button is held it shows down.bmp. In the final dump, taken after the release and
    // clicks, it shows ok.bmp again.
    EXPECT_TRUE(
        controlNamed(whilePressed, "Nazhimalka1")["picture"].toString().endsWith("down.bmp"))
        << "a right press shows the pressed picture";
    EXPECT_TRUE(controlNamed(run.dump, "Nazhimalka1")["picture"].toString().endsWith("ok.bmp"));
}

TEST(Program, MouseStepsOnHiddenControlsAndTypingIntoNonFieldsAreScriptErrors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"click RIS0\n", "script line 1: "},              // picture 1 starts hidden
        {"type Nazhimalka1 hello\n", "script line 1: "},  // not a text field
        {"wait 1\nfrobnicate\n", "script line 2: "},
    };
    // Each case gets a fresh folder and riddle, so nothing one run writes can affect the next.
    for (const auto& [steps, expected] : cases) {
        TempDir dir;
        writeRiddle(dir);
        dir.write("steps.txt", steps);
        const ProgramRun run = runProgram(
            dir, "quiz", dir.path(),
            {"--headless", "--script", QString::fromStdString(dir.path() + "steps.txt")});
        EXPECT_EQ(run.exitCode, 3) << steps;
        EXPECT_NE(run.errors.find(expected), std::string::npos) << steps << run.errors;
    }
}

TEST(Program, StartedUnderItsOwnNameWithoutAGameSaysOnStandardErrorHowToNameOne) {
    struct Case {
        const char* name;
        bool hint;
    };
    // Neither run has a data folder. Only the program started as velmora should get the hint,
    // while the report text is the same under both names.
    for (const Case c : {Case{"velmora", true}, Case{"castle", false}}) {
        TempDir dir;
        const ProgramRun run = runProgram(dir, c.name, dir.path(), kDumpArgs);
        EXPECT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.dump["reports"].toArray().size(), 1) << c.name;
        // The report keeps its words; only standard error tells what to do.
        EXPECT_EQ(run.dump["reports"][0].toString().toStdString(),
                  "Can't find file  " + dir.path() + "data_" + c.name + "/");
        // The hint counts as given only if all three pieces appear on standard error.
        const bool hinted = run.errors.find("velmora path/to/data_game") != std::string::npos &&
                            run.errors.find("ln -s") != std::string::npos &&
                            run.errors.find("data_velmora in " + dir.path()) != std::string::npos;
        EXPECT_EQ(hinted, c.hint) << c.name << ": " << run.errors;
    }
}

TEST(Program, TheDemoOptionPlaysTheDemoBesideTheProgramToItsVictory) {
    TempDir dir;
    dir.write("steps.txt", "type TW0 keyboard\nclick Nazhimalka1\n");
    // The binary is started directly rather than through runProgram, so the environment and
    // working directory can be set by hand for --demo.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points into the temp folder, so the demo's mark is written to data/velmora
    // there instead of the user's own data folder.
    environment.insert("XDG_DATA_HOME", QString::fromStdString(dir.path() + "data"));
    process.setProcessEnvironment(environment);
    // Started from a folder with no game: the demo is found beside the program, not here.
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
    process.start(VELMORA_BINARY,
                  {"--demo", "--headless", "--client", "1024x740", "--script",
                   QString::fromStdString(dir.path() + "steps.txt"), "--dump", "-"});
    // A run is allowed at most 30 seconds before its output and exit code are read.
    process.waitForFinished(30000);
    const QJsonObject dump = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(dump["reports"].toArray().isEmpty());
    EXPECT_TRUE(dump["outcome"]["victory"].toBool());
    QFile mark(QString::fromStdString(dir.path() + "data/velmora/mark for demo.txt"));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    // After the victory the mark file holds 5.
    EXPECT_EQ(mark.readAll().trimmed(), "5");
}

TEST(Program, PlaysAGameNamedByItsPathAndWritesTheMarkBesideIt) {
    TempDir dir;
    dir.makeDir("games");
    dir.makeDir("games/data_castle");
    dir.writePicture("games/data_castle/go.bmp", 40, 20, 0x00FF00);
    dir.writeLines("games/data_castle/allbuttons.txt",
                   {"*button1*name*go.bmp#", "*button1*click*#victory^"});
    dir.makeDir("elsewhere");
    dir.write("win.txt", "click Nazhimalka1\n");
    // The same game is named three ways: its data folder, the folder holding it, and an .exe path
    // in that folder whose name, with .exe removed, is castle. Each run starts from elsewhere.
    for (const std::string game : {"../games/data_castle", "../games", "../games/castle.exe"}) {
        // The old mark is removed first, so a mark found afterwards was written by this run.
        // Removing a missing file returns false and does not throw.
        std::filesystem::remove(dir.path() + "games/mark for castle.txt");
        const ProgramRun run =
            runProgram(dir, "velmora", dir.path() + "elsewhere",
                       {"--headless", "--script", QString::fromStdString(dir.path() + "win.txt"),
                        "--dump", "-", QString::fromStdString(game)});
        ASSERT_EQ(run.exitCode, 0) << game << run.errors;
        EXPECT_TRUE(run.dump["reports"].toArray().isEmpty()) << game;
        EXPECT_TRUE(run.dump["outcome"]["victory"].toBool()) << game;
        QFile mark(QString::fromStdString(dir.path() + "games/mark for castle.txt"));
        ASSERT_TRUE(mark.open(QIODevice::ReadOnly)) << game;
        EXPECT_EQ(mark.readAll().trimmed(), "5");
    }
    // The mark goes beside the game, never into the working directory.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "elsewhere/mark for castle.txt"));
}

TEST(Program, AGameNamedInCyrillicByItsPathFindsItsFolderAndItsMark) {
    TempDir dir;
    dir.makeDir("data_кот");  // names on disk are UTF-8
    dir.writePicture("data_кот/go.bmp", 40, 20, 0x00FF00);
    dir.writeLines("data_кот/allbuttons.txt",
                   {"*button1*name*go.bmp#", "*button1*click*#victory^"});
    dir.write("win.txt", "click Nazhimalka1\n");
    const ProgramRun run =
        runProgram(dir, "velmora", dir.path(),
                   {"--headless", "--script", QString::fromStdString(dir.path() + "win.txt"),
                    "--dump", "-", QString::fromUtf8("data_кот")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.dump["reports"].toArray().isEmpty()) << run.errors;
    // The mark's name takes the game name without the data_ prefix.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "mark for кот.txt"));
}

TEST(Program, ANamedGameThatIsNoGameEndsWithOne) {
    TempDir dir;
    const ProgramRun run = runProgram(dir, "velmora", dir.path(), {"--headless", "nowhere"});
    // A game named by path that does not exist ends the run with code 1. Contrast the program-name
    // case above, which exits with 0 and a report.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no game found at nowhere"), std::string::npos) << run.errors;
}

TEST(Program, RejectsAnUnknownOption) {
    TempDir dir;
    const ProgramRun run = runProgram(dir, "quiz", dir.path(), {"--frobnicate"});
    // Option errors end with code 2.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("unknown option --frobnicate"), std::string::npos);
}

TEST(Program, RefusesSizesNoScreenHas) {
    TempDir dir;
    dir.makeDir("data_quiz");
    struct Case {
        QStringList arguments;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--client", "0x0"}, "--client needs a size such as 1024x768"},
        {{"--client", "2147483647x2147483647"},
         "--client 2147483647x2147483647 is larger than any screen: each side may be at most "
         "8192 pixels"},
        {{"--screen", "46341x46341"}, "--screen 46341x46341 is larger than any screen"},
        {{"--client", "8193x600"}, "--client 8193x600 is larger than any screen"},
        {{"--preview", "sheet.png", "--preview-sizes", "800x600,100000x100000"},
         "--preview-sizes 100000x100000 is larger than any screen"},
    };
    for (const Case& c : cases) {
        // Every case has "--headless --dump -" in front, so only the size option differs and a run
        // with good sizes would not be refused.
        const ProgramRun run = runProgram(dir, "quiz", dir.path(),
                                          QStringList{"--headless", "--dump", "-"} + c.arguments);
        // A size of 0x0 gets the message about the form of a size. 8193x600 is refused, while the
        // 8192x8192 run below is accepted, which puts the bound at exactly 8192 per side.
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString() << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        // The bad preview size is refused before any sheet is written.
        EXPECT_FALSE(std::filesystem::exists(dir.path() + "sheet.png"));
    }
    const ProgramRun largest =
        runProgram(dir, "quiz", dir.path(), {"--headless", "--client", "8192x8192", "--dump", "-"});
    EXPECT_EQ(largest.exitCode, 0) << "the largest size is taken: " << largest.errors;
}

TEST(Program, WithoutADisplaySaysSoAndEndsWithOne) {
    TempDir dir;
    dir.makeDir("data_quiz");
    const EnvironmentChanges noDisplay{{"QT_QPA_PLATFORM", std::nullopt},
                                       {"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt}};
    struct Case {
        const char* what;
        EnvironmentChanges changes;
    };
    // Four ways to have no usable display: no display variables at all, a DISPLAY with no X server
    // behind it, the X platform named without DISPLAY, and a Wayland display that does not exist.
    const std::vector<Case> cases = {
        {"no display named", noDisplay},
        {"no X server at the display named",
         {{"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", ":4711"}}},
        {"the X platform asked for by name",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}}},
        {"no compositor at the Wayland display named",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "/nonexistent/wayland-9"}}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(dir, "quiz", dir.path(), {}, environmentWith(c.changes));
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.errors;
        // The whole of standard error is compared, so no other output is allowed there besides
        // this one line.
        EXPECT_EQ(run.errors, "quiz: no display found; set DISPLAY or use --headless\n") << c.what;
    }
}

TEST(Program, HeadlessWithNothingToDoIsRefusedWithTheUsage) {
    TempDir dir;
    dir.makeDir("elsewhere");  // no scenario folder: nothing may wait for an invisible report
    // A bare --headless and a --headless with only a client size are both refused with code 2 and
    // the usage, since neither asks for a script or a dump.
    for (const QStringList& arguments :
         {QStringList{"--headless"}, QStringList{"--headless", "--client", "640x480"}}) {
        const ProgramRun run = runProgram(dir, "quiz", dir.path() + "elsewhere", arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(run.errors.find("--headless needs --script or --dump"), std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("Usage: quiz"), std::string::npos) << run.errors;
    }
}

TEST(Program, WithoutASoundDevicePlaysQuietlyAndSaysSoOnlyWhenVerbose) {
    TempDir dir;
    dir.makeDir("data_quiz");
    // A window on Qt's offscreen platform without --headless, so the real sound device is tried.
    const EnvironmentChanges noSoundCard{
        {"QT_QPA_PLATFORM", "offscreen"}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}};
    const ProgramRun quiet =
        runProgram(dir, "quiz", dir.path(), {"--client", "320x200", "--dump", "-"},
                   environmentWith(noSoundCard));
    EXPECT_EQ(quiet.exitCode, 0);
    // Without --verbose a missing sound device leaves standard error empty and the run still exits
    // with 0.
    EXPECT_EQ(quiet.errors, "");

    const ProgramRun verbose =
        runProgram(dir, "quiz", dir.path(), {"--verbose", "--client", "320x200", "--dump", "-"},
                   environmentWith(noSoundCard));
    EXPECT_EQ(verbose.exitCode, 0);
    // With --verbose there is exactly one line on standard error: the notice about the missing
    // sound device.
    EXPECT_EQ(std::count(verbose.errors.begin(), verbose.errors.end(), '\n'), 1) << verbose.errors;
    EXPECT_NE(verbose.errors.find("quiz: no sound device"), std::string::npos) << verbose.errors;
}

}  // namespace
}  // namespace velmora
