#pragma once
// The end of a game: the result file and the victory or loss screen that replaces the scene.
#include "scene/Game.h"

namespace velmora {

// Writes the player's mark ("5" for a victory, "2" for a loss, by OutcomeIsVictory), clears
// the main window but for the measuring controls, the video window and the buttons whose
// handling is running (hidden), and builds the outcome screen from its own pair of files.
// A result file that cannot be written raises InOutError before anything is cleared.
void ShowOutcomeScreen(Game& game, const Handle<ImageControl>& clicked);

// The same screen without writing the mark: the scene is replaced by the screen that
// OutcomeIsVictory names. Used to preview an outcome screen and to keep it while it is edited.
void ReplaceSceneWithOutcome(Game& game, const Handle<ImageControl>& clicked);

// "mark for " + the program file's name + ".txt", every ".exe" removed.
std::string ResultFileName(const std::string& exeBaseName);

}  // namespace velmora
