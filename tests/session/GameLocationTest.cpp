// A game named on the command line by its path: which folder it plays in, under which name.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/GameLocation.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using testing::TempDir;

// Drops the last character, the separator that dir.path() ends with (dir.path() + "games" names a
// child), so the result compares with workingDir, which carries no trailing separator. The path
// must not be empty.
std::string withoutSlash(const std::string& path) {
    return path.substr(0, path.size() - 1);
}

// Seven ways of naming one game must all give the folder that holds data_castle as the working
// folder and "castle" as the program name.
TEST(GameLocation, FindsTheGameFromEachWayOfNamingIt) {
    TempDir dir;
    dir.makeDir("games");
    dir.makeDir("games/data_castle");
    // The pics folder exists so that the "pics/../" case names a real path.
    dir.makeDir("games/data_castle/pics");
    const std::string games = dir.path() + "games";
    struct Case {
        std::string game;
        std::string programName;
        const char* why;
    };
    const std::vector<Case> cases = {
        {games + "/data_castle", "castle", "the scenario folder"},
        {games + "/data_castle/", "castle", "a trailing separator"},
        {games, "castle", "the folder that holds it"},
        {games + "/", "castle", "the holder with a trailing separator"},
        {games + "/castle.exe", "castle", "a Windows program that need not exist"},
        {games + "/castle.EXE", "castle", "the extension in any letter case"},
        {games + "/data_castle/pics/../", "castle", "dots in the path"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto location = LocateGame(c.game, error);
        ASSERT_TRUE(location) << c.why << ": " << error;
        // The expected working folder has no trailing separator, even where the given path ended
        // with one or went through "..".
        EXPECT_EQ(location->workingDir, games) << c.why;
        EXPECT_EQ(location->programName, c.programName) << c.why;
    }
}

// A folder copied from Windows may spell its scenario folder in any letter case; the game is
// then played under the name as spelled, which finds the folder by the same letter-case rule.
TEST(GameLocation, FindsAGameFolderMadeOnWindowsInAnyLetterCase) {
    TempDir dir;
    dir.makeDir("games/DATA_Quiz");
    const std::string games = dir.path() + "games";
    // The program name keeps the letters as spelled: taken from after "DATA_" for a folder or the
    // holder, and from the .exe name otherwise, so "QUIZ.EXE" plays as "QUIZ".
    const struct {
        std::string game;
        std::string programName;
    } cases[] = {
        {games + "/DATA_Quiz", "Quiz"},
        {games, "Quiz"},
        {games + "/quiz.exe", "quiz"},
        {games + "/QUIZ.EXE", "QUIZ"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto location = LocateGame(c.game, error);
        ASSERT_TRUE(location) << c.game << ": " << error;
        EXPECT_EQ(location->workingDir, games) << c.game;
        EXPECT_EQ(location->programName, c.programName) << c.game;
    }
}

TEST(GameLocation, ARelativePathIsTakenFromTheCurrentDirectory) {
    TempDir dir;
    dir.makeDir("data_quiz");
    // The current folder is process-wide; it is put back before any ASSERT can return early, so a
    // failure here leaves later tests in the folder they started in.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string error;
    const auto location = LocateGame("data_quiz", error);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(location) << error;
    EXPECT_EQ(location->workingDir, withoutSlash(dir.path()));
}

// Each refusal returns no location and an error that says what was looked for.
TEST(GameLocation, WhatIsNoGameIsRefusedWithWhatWasLookedFor) {
    TempDir dir;
    dir.makeDir("empty");
    dir.makeDir("two");
    dir.makeDir("two/data_a");
    dir.makeDir("two/data_b");
    dir.write("data_file", "not a folder");
    struct Case {
        std::string game;
        std::string words;
    };
    // In turn: a path that does not exist, a folder with no scenario inside, a file named like a
    // scenario folder, an .exe with no data_castle beside it, and a folder holding two scenarios.
    const std::vector<Case> cases = {
        {dir.path() + "missing", "no game found at " + dir.path() + "missing"},
        {dir.path() + "empty", "a folder holding one"},
        {dir.path() + "data_file", "expected a scenario folder data_<name>"},
        {dir.path() + "castle.exe", "<name>.exe beside its data_<name> folder"},
        {dir.path() + "two", "holds several games (data_a, data_b)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LocateGame(c.game, error)) << c.game;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velmora
