// velmora --test: every walkthrough of the game's tests folder in a fresh game, one line per
// failed expectation, and the tally the author (or a build) reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::TempDir;

// A hidden picture and a button that shows it and ends the game with a victory.
void writeGame(const TempDir& dir) {
    // The folder's name follows the program name "quiz" that the runs below use.
    dir.makeDir("data_quiz");
    dir.writePicture("data_quiz/ok.bmp", 40, 20, 0x00FF00);
    dir.writePicture("data_quiz/star.bmp", 30, 30, 0x00FFFF);
    // picture1 starts hidden, the first thing kWins expects.
    dir.writeLines("data_quiz/allbackpictures.txt",
                   {"*picture1*name*star.bmp#", "*picture1visible*no# "});
    dir.writeLines("data_quiz/allbuttons.txt",
                   {"*button1*name*ok.bmp#", "*button1*leftinpixels*100#",
                    "*button1*click*picture1#visible^", "*button1*click*#victory^"});
}

// Read as binary so the comparison sees the file's bytes unchanged.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kWins = "expect hidden picture1\nclick button1\nexpect outcome victory\n";
const std::string kLoses = "click button1\nexpect outcome lost\nexpect mark 5\n";

// Only the .walk files of the tests folder run; a failure sets exit code 1 and prints the script
// path as seen from the working folder, then the line number of the failed expectation.
TEST(TestCommand, RunsEveryScriptOfTheTestsFolderAndCountsThem) {
    TempDir dir;
    writeGame(dir);
    dir.write("data_quiz/tests/a_wins.walk", kWins);
    dir.write("data_quiz/tests/b_loses.walk", kLoses);
    dir.write("data_quiz/tests/notes.txt", "not a walkthrough\n");
    const auto run = testing::runProgramAs(dir, "quiz", dir.path(), {"--test"});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.out,
              "data_quiz/tests/b_loses.walk:2: expected outcome lost, found outcome victory\n"
              "1 passed, 1 failed\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("mark for quiz.txt")))
        << "a test run leaves the player's mark alone";
}

// Scripts named on the command line are found relative to the working folder; both pass here, so
// the exit code is 0.
TEST(TestCommand, RunsTheScriptsNamedAndPassesWhenAllPass) {
    TempDir dir;
    writeGame(dir);
    dir.write("wins.walk", kWins);
    dir.write("again.walk", kWins);
    const auto run =
        testing::runProgramAs(dir, "quiz", dir.path(), {"--test", "wins.walk", "again.walk"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.errors;
    EXPECT_EQ(run.out, "2 passed, 0 failed\n");
}

// The program is named velmora and runs from another folder, so the game comes from the folder
// path given after --test; the failure line still names the script from the game folder's name
// down.
TEST(TestCommand, RunsTheGameNamedByItsPath) {
    TempDir dir;
    writeGame(dir);
    dir.makeDir("elsewhere");
    dir.write("data_quiz/tests/wins.walk", kWins);
    dir.write("data_quiz/tests/loses.walk", kLoses);
    const auto run =
        testing::runProgramAs(dir, "velmora", dir.file("elsewhere"),
                              {"--test", QString::fromStdString(dir.file("data_quiz"))});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.out,
              "data_quiz/tests/loses.walk:2: expected outcome lost, found outcome victory\n"
              "1 passed, 1 failed\n");
}

// A script error is reported as "script line N" rather than in the expectation's form, fails that
// script only, and the next script still runs and passes.
TEST(TestCommand, AScriptErrorFailsThatScriptOnly) {
    TempDir dir;
    writeGame(dir);
    dir.write("wins.walk", kWins);
    dir.write("broken.walk", "click nobody\n");
    const auto run =
        testing::runProgramAs(dir, "quiz", dir.path(), {"--test", "broken.walk", "wins.walk"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "broken.walk: script line 1: no control named 'nobody'\n1 passed, 1 failed\n");
}

// A game's own scripts run on the machine of whoever tests the game: they may write only inside
// the run's private folder.
TEST(TestCommand, AScriptThatWritesOutsideItsFolderFailsAndWritesNothing) {
    TempDir dir;
    writeGame(dir);
    dir.write("victim.txt", "the user's own file\n");
    struct Case {
        std::string step;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"dump " + dir.file("victim.txt"), "dump may not write " + dir.file("victim.txt")},
        {"screenshot " + dir.file("victim.txt"), "screenshot may not write"},
        {"dump ../../../../../../../../.." + dir.file("victim.txt"), "may be written"},
        {"dump data_quiz/dump.json", "dump may not write data_quiz/dump.json: a link leads out of"},
        {"screenshot data_quiz/shot.png", "a link leads out of"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the single walkthrough of the tests folder, so every run tallies
        // exactly one failure.
        dir.write("data_quiz/tests/escape.walk", c.step + "\n");
        const auto run = testing::runProgramAs(dir, "quiz", dir.path(), {"--test"});
        EXPECT_EQ(run.exitCode, 1) << c.step;
        // The text before the first blank is the step's command, dump or screenshot, which opens
        // the refusal.
        EXPECT_TRUE(run.out.starts_with("data_quiz/tests/escape.walk: script line 1: " +
                                        c.step.substr(0, c.step.find(' ')) + " may not write "))
            << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.step << "\n" << run.out;
        EXPECT_NE(run.out.find("0 passed, 1 failed"), std::string::npos) << run.out;
        // A refused step leaves the user's file as it was and creates nothing in the game folder.
        EXPECT_EQ(contents(dir.file("victim.txt")), "the user's own file\n") << c.step;
        EXPECT_FALSE(std::filesystem::exists(dir.file("data_quiz/dump.json"))) << c.step;
        EXPECT_FALSE(std::filesystem::exists(dir.file("data_quiz/shot.png"))) << c.step;
    }
}

// Relative targets land in the run's own folder and are allowed, so all three steps succeed and
// the output holds only the tally.
TEST(TestCommand, AScriptMayWriteInsideItsOwnFolder) {
    TempDir dir;
    writeGame(dir);
    dir.write("data_quiz/tests/looks.walk", "dump seen.json\nscreenshot seen.png\ndump -\n");
    const auto run = testing::runProgramAs(dir, "quiz", dir.path(), {"--test"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.errors;
    EXPECT_EQ(run.out, "1 passed, 0 failed\n");
}

// Having no walkthrough at all is a failure: the tally is zero both ways and the reason goes to
// standard error.
TEST(TestCommand, AGameWithoutWalkthroughsFails) {
    TempDir dir;
    writeGame(dir);
    const auto run = testing::runProgramAs(dir, "quiz", dir.path(), {"--test"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "0 passed, 0 failed\n");
    EXPECT_NE(run.errors.find("no walkthrough scripts"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace velmora
