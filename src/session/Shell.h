#pragma once
// Start-up and close of the game: the scenario folder named after the program file, the
// build of the main scene on the first activation, and the program started on close.
#include <string>

#include "scene/Game.h"

namespace velmora {

// The program file's name without its folders, as it was started (a copy or a link under
// another name plays another game).
std::string ProgramFileName(const std::string& programPath);

// StartDir, ExeBaseName and DataDir from the current directory and the program's path.
void ComputeFolders(ShellState& shell, const std::string& currentDir,
                    const std::string& programPath);

// For the program started under its own name with no game beside it: how to name a game, for
// standard error. Empty for any other program name, whose missing folder is the game's own fault.
std::string GameNamingHint(const ShellState& shell);

// The first activation: finds the scenario folder (a missing one is a fatal report), resets the
// launch request and builds the main scene. Build errors end the build and are shown.
void FormActivate(Game& game, const std::string& programPath);

// The screens an author watching a game (--watch) may keep on the window while editing it.
enum class ShownScreen { Main, Victory, Lost };

// FormActivate for the main scene. For an outcome screen the same, but that screen is built on
// the empty window as the command words victory and lost build it, without writing the
// player's mark.
void ActivateScreen(Game& game, const std::string& programPath, ShownScreen screen);

// The main window is closing: starts the program a click script asked for.
void FormClose(Game& game);

}  // namespace velmora
