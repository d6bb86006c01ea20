#include "session/Shell.h"

#include <iostream>

#include "interaction/ReadAloud.h"
#include "outcome/OutcomeScreen.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Launcher.h"
#include "platform/Reporting.h"
#include "scenario/Strings.h"
#include "scene/Builders.h"

namespace velmora {

std::string ProgramFileName(const std::string& programPath) {
    const auto slash = programPath.find_last_of(PathSeparator);
    return slash == std::string::npos ? programPath : programPath.substr(slash + 1);
}

void ComputeFolders(ShellState& shell, const std::string& currentDir,
                    const std::string& programPath) {
    // The separator is always appended, also to a root folder that already ends in one.
    shell.StartDir = currentDir + PathSeparator;
    shell.ExeBaseName = ProgramFileName(programPath);
    // Every ".exe" goes, wherever it stands and in exact letter case: GAME.EXE keeps its own.
    shell.DataDir =
        shell.StartDir + "data_" + ReplaceAll(".exe", "", shell.ExeBaseName) + PathSeparator;
}

std::string GameNamingHint(const ShellState& shell) {
    if (shell.ExeBaseName != "velmora") return "";
    return "velmora: there is no game folder data_velmora in " + cp1251ToUtf8(shell.StartDir) +
           "\n"
           "Name the game to play:  velmora path/to/data_game\n"
           "or start the program through a link named after the game, beside its folder:\n"
           "  ln -s $(command -v velmora) castle && ./castle    (plays the folder data_castle)\n"
           "Choose a game in a window: velmora --choose    Play the demo game: velmora --demo\n";
}

namespace {

// Finds the scenario folder (a missing one is a fatal report) and resets the launch request;
// false when there is no folder.
bool EnterScenarioFolder(Game& game, const std::string& programPath) {
    // The program's name comes from the system in UTF-8; the scenario folder's name is engine text.
    ComputeFolders(game.shell, currentDirectory(), utf8ToCp1251(programPath));
    if (!directoryExists(game.shell.DataDir)) {
        // Only standard error learns how to name a game; the report keeps its own words.
        std::cerr << GameNamingHint(game.shell) << std::flush;
        game.reporter.ReportMissingFile(game.shell.DataDir, Severity::Fatal);
        return false;
    }
    game.shell.LaunchOnClose = false;
    game.shell.LaunchFileName.clear();
    return true;
}

}  // namespace

void FormActivate(Game& game, const std::string& programPath) {
    if (!EnterScenarioFolder(game, programPath)) return;
    game.window.runHandler([&] { BuildMainScene(game); });
    // What was built is read, also when an error stopped the build part way.
    ReadScene(game);
}

void ActivateScreen(Game& game, const std::string& programPath, ShownScreen screen) {
    if (screen == ShownScreen::Main) return FormActivate(game, programPath);
    if (!EnterScenarioFolder(game, programPath)) return;
    game.shell.OutcomeIsVictory = screen == ShownScreen::Victory;
    game.window.runHandler([&] { ReplaceSceneWithOutcome(game, {}); });
}

void FormClose(Game& game) {
    if (!game.shell.LaunchOnClose || game.shell.LaunchFileName.empty()) return;
    const std::string failure =
        game.launcher.launch(game.shell.LaunchFileName, game.shell.LaunchDir);
    if (failure.empty()) return;
    // The window is still open: the player learns why no next program follows, rather than
    // seeing the game vanish.
    std::cerr << failure << std::endl;
    game.window.runHandler([&] { throw EngineError(utf8ToCp1251(failure)); });
}

}  // namespace velmora
