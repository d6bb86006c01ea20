// Start-up: the scenario folder named after the program file, the fatal report of a missing
// folder, the first activation running once, and the program started on close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "app/ReportWindow.h"
#include "app/Session.h"
#include "platform/Launcher.h"
#include "session/Shell.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {
using testing::FakeLauncher;
using testing::SceneFixture;
using testing::TempDir;

struct FolderCase {
    const char* currentDir;
    const char* programPath;
    const char* exeBaseName;
    const char* dataDir;
};

class FolderRules : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderRules, NameTheScenarioFolderAfterTheProgramFile) {
    const FolderCase& c = GetParam();
    ShellState shell;
    ComputeFolders(shell, c.currentDir, c.programPath);
    EXPECT_EQ(shell.StartDir, std::string(c.currentDir) + "/");
    EXPECT_EQ(shell.ExeBaseName, c.exeBaseName);
    EXPECT_EQ(shell.DataDir, c.dataDir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderRules,
    ::testing::Values(FolderCase{"/home/p", "/opt/velmora/castle", "castle",
                                 "/home/p/data_castle/"},
                      FolderCase{"/home/p", "./castle.exe", "castle.exe", "/home/p/data_castle/"},
                      // The removal is case-sensitive and removes every ".exe" wherever it stands.
                      FolderCase{"/g", "GAME.EXE", "GAME.EXE", "/g/data_GAME.EXE/"},
                      FolderCase{"/g", "a.exe.b.exe", "a.exe.b.exe", "/g/data_a.b/"},
                      // The root folder gets its separator appended all the same.
                      FolderCase{"/", "quiz", "quiz", "//data_quiz/"}));

TEST(Activation, AMissingScenarioFolderIsAFatalReportWithItsFullPath) {
    SceneFixture fx;
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(fx.dir.path());
    EXPECT_THROW(FormActivate(fx.game, "/usr/games/castle"), ProgramEnding);
    std::filesystem::current_path(before);
    ASSERT_EQ(fx.reporter.reports.size(), 1u);
    EXPECT_EQ(fx.reporter.reports[0].path, fx.dir.path() + "data_castle/");
    EXPECT_EQ(fx.reporter.reports[0].severity, Severity::Fatal);
}

TEST(Activation, AnEmptyScenarioFolderGivesTheBareWindow) {
    SceneFixture fx;
    fx.dir.makeDir("data_castle");
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(fx.dir.path());
    FormActivate(fx.game, "castle");
    std::filesystem::current_path(before);
    EXPECT_TRUE(fx.reporter.reports.empty());
    EXPECT_TRUE(fx.errors.empty());
    EXPECT_EQ(fx.window.color(), colors::BtnFace);
    EXPECT_EQ(fx.game.shell.DataDir, fx.dir.path() + "data_castle/");
}

TEST(Close, StartsTheRequestedProgramOnlyWhenOneWasRequested) {
    SceneFixture fx;
    FormClose(fx.game);
    EXPECT_TRUE(fx.launcher.launches.empty());
    fx.game.shell.LaunchOnClose = true;
    fx.game.shell.LaunchFileName = "next.sh";
    fx.game.shell.LaunchDir = "/games/";
    FormClose(fx.game);
    EXPECT_EQ(fx.launcher.launches, (std::vector<FakeLauncher::Launch>{{"next.sh", "/games/"}}));
}

// Waits for a file that another process writes, handling events meanwhile; bounded.
bool waitForFile(const std::string& path) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

TEST(SystemLauncher, StartsAnExecutableInItsOwnFolderWithoutAShell) {
    TempDir dir;
    dir.makeDir("next game");
    // The name holds shell syntax: it must reach nobody's command line.
    const std::string program = dir.path() + "next game/run;me.sh";
    std::ofstream(program) << "#!/bin/sh\npwd > \"$(pwd)/started.txt\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    createSystemLauncher()->launch("run;me.sh", dir.path() + "next game/");
    const std::string marker = dir.path() + "next game/started.txt";
    ASSERT_TRUE(waitForFile(marker));
    std::ifstream in(marker);
    std::string workingDir;
    std::getline(in, workingDir);
    EXPECT_EQ(std::filesystem::canonical(workingDir),
              std::filesystem::canonical(dir.path() + "next game"));
}

TEST(Close, WhenNothingCanBeStartedThePlayerIsToldBeforeTheWindowCloses) {
    SceneFixture fx;
    fx.launcher.failure = "Cannot start /games/next/game2.exe: the file is missing";
    fx.game.shell.LaunchOnClose = true;
    fx.game.shell.LaunchFileName = "game2.exe";
    fx.game.shell.LaunchDir = "/games/next/";
    ::testing::internal::CaptureStderr();
    FormClose(fx.game);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fx.errors, std::vector<std::string>{fx.launcher.failure});
    EXPECT_EQ(said, fx.launcher.failure + "\n");
}

TEST(SystemLauncher, SaysWhyNothingCouldBeStarted) {
    TempDir dir;
    const std::string failure = createSystemLauncher()->launch("game2.exe", dir.path());
    EXPECT_EQ(failure, "Cannot start " + dir.path() + "game2.exe: the file is missing");
}

// The next game of a chain: Velmora itself, under the game's name, in the folder that holds the
// game's scenario folder. The run is given a walkthrough here so that it ends by itself.
TEST(SystemLauncher, PlaysTheNextGameOfAChainInItsOwnFolder) {
    TempDir dir;
    dir.makeDir("Next/Data_Game2");
    dir.writePicture("Next/Data_Game2/ok.bmp", 40, 20, 0x00FF00);
    dir.writeLines("Next/Data_Game2/allbuttons.txt",
                   {"*button1*name*OK.BMP#", "*button1*click*#victory^"});
    dir.write("steps.txt", "click Nazhimalka1\n");
    const SelfProgram self{
        VELMORA_BINARY,
        {"--headless", "--script", dir.path() + "steps.txt", "--dump", dir.path() + "game2.json"},
        {}};
    EXPECT_EQ(createSystemLauncher(self)->launch("game2.exe", dir.path() + "next\\"), "");
    // The mark file appears in one piece (it is renamed into place) when the game has ended.
    const std::string mark = dir.path() + "Next/mark for game2.txt";
    ASSERT_TRUE(waitForFile(mark)) << "the next game did not reach its victory";
    std::ifstream in(mark, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "5\r\n");
}

TEST(Session, BuildsTheSceneOnceAndWritesTheDump) {
    TempDir dir;
    dir.makeDir("data_once");
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Options options;
    options.client = Size{320, 200};
    options.dump = dir.path() + "dump.json";
    Session session(options, "once", std::make_unique<FakeLauncher>());
    session.window().show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Hiding and showing again must not build the scene again.
    session.window().widget()->hide();
    session.window().widget()->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "dump.json"));
    EXPECT_EQ(session.game().shell.DataDir, dir.path() + "data_once/");
    EXPECT_TRUE(session.log().reports.empty());
    EXPECT_TRUE(session.log().errors.empty()) << "a second build would clash on control names";
}

}  // namespace
}  // namespace velmora
