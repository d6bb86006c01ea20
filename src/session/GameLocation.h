#pragma once
// A game named on the command line by its path. The program then runs as if its file had the
// game's name and had been started in the folder that holds the game's scenario folder, so the
// scenario folder, the result file and the program-name rules all stay as they are.
#include <optional>
#include <string>

namespace velmora {

struct GameLocation {
    std::string workingDir;   // the folder that holds data_<name>; native (UTF-8) path
    std::string programName;  // the name the game is played under: "castle" for data_castle
};

// GAME may be a scenario folder ("…/data_castle"), the folder that holds exactly one, or the
// Windows program beside one ("…/castle.exe", which need not exist). Anything else gives
// nothing and sets error to a message that names what was looked for.
std::optional<GameLocation> LocateGame(const std::string& game, std::string& error);

// Makes the game's working folder the current directory and gives the program name to play it
// under, as the program's own name arrives (UTF-8); nothing, with error set, when GAME names no
// game or its folder cannot be entered.
std::optional<std::string> EnterGame(const std::string& game, std::string& error);

}  // namespace velmora
