// The program as a player or a tool starts it: the scenario folder found from the program
// file's name and the current directory, and the inspection options.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>

#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::ProgramRun;
using testing::runProgram;
using testing::TempDir;

const QStringList kDumpArgs{"--headless", "--client", "640x480", "--dump", "-"};

TEST(Program, PlaysTheFolderNamedAfterTheNameItWasStartedUnder) {
    TempDir dir;
    dir.makeDir("data_castle");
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
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.dump["reports"].toArray().size(), 1);
    EXPECT_EQ(run.dump["reports"][0].toString().toStdString(),
              "Can't find file  " + dir.path() + "elsewhere/data_castle/");
}

TEST(Program, RemovesEveryDotExeInExactLetterCase) {
    TempDir dir;
    dir.makeDir("data_a.b");
    dir.makeDir("data_GAME.EXE");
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

TEST(Program, AScriptEndsByClosingTheWindowAndExitsWithZero) {
    TempDir dir;
    dir.makeDir("data_quiz");
    dir.write("steps.txt", "wait 1\ndump " + dir.path() + "mid.json\nclose\nclick nothing\n");
    const ProgramRun run =
        runProgram(dir, "quiz", dir.path(),
                   {"--headless", "--script", QString::fromStdString(dir.path() + "steps.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "mid.json"));
}

// A riddle: a field, a button that checks it and shows a picture, and a hidden picture.
void writeRiddle(const TempDir& dir) {
    dir.makeDir("data_quiz");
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

QJsonObject controlNamed(const QJsonObject& dump, const QString& name) {
    for (const QJsonValue& control : dump["controls"].toArray())
        if (control["name"].toString() == name) return control.toObject();
    return {};
}

TEST(Program, AWalkthroughTypesClicksAndReadsTheSceneBack) {
    TempDir dir;
    writeRiddle(dir);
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
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(controlNamed(run.dump, "TW0")["text"].toString(), QString::fromUtf8("МОСКВА!"));
    EXPECT_TRUE(controlNamed(run.dump, "RIS0")["visible"].toBool()) << "the typed answer was right";
    EXPECT_TRUE(run.dump["errors"].toArray().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "shot.png"));

    QFile pressed(QString::fromStdString(dir.path() + "pressed.json"));
    ASSERT_TRUE(pressed.open(QIODevice::ReadOnly));
    const QJsonObject whilePressed = QJsonDocument::fromJson(pressed.readAll()).object();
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

TEST(Program, PlaysAGameNamedByItsPathAndWritesTheMarkBesideIt) {
    TempDir dir;
    dir.makeDir("games");
    dir.makeDir("games/data_castle");
    dir.writePicture("games/data_castle/go.bmp", 40, 20, 0x00FF00);
    dir.writeLines("games/data_castle/allbuttons.txt",
                   {"*button1*name*go.bmp#", "*button1*click*#victory^"});
    dir.makeDir("elsewhere");
    dir.write("win.txt", "click Nazhimalka1\n");
    for (const std::string game : {"../games/data_castle", "../games", "../games/castle.exe"}) {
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
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "elsewhere/mark for castle.txt"));
}

TEST(Program, ANamedGameThatIsNoGameEndsWithOne) {
    TempDir dir;
    const ProgramRun run = runProgram(dir, "velmora", dir.path(), {"--headless", "nowhere"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no game found at nowhere"), std::string::npos) << run.errors;
}

TEST(Program, RejectsAnUnknownOption) {
    TempDir dir;
    const ProgramRun run = runProgram(dir, "quiz", dir.path(), {"--frobnicate"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("unknown option --frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace velmora
