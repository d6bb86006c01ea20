#pragma once
// The inspection dump and the walkthrough script of the command-line interface.
#include <string>

namespace velmora {

class Game;
class PlayWindow;
struct InspectionLog;

// Everything a check may read about the window, its controls and the game's state, as the JSON
// text WriteInspection writes.
std::string InspectionText(Game& game, const PlayWindow& window, const InspectionLog& log);
// Writes the dump as it walks the controls, so memory stays bounded whatever their number. "-"
// writes to standard output. Returns false when the file cannot be written.
bool WriteInspection(const std::string& target, Game& game, const PlayWindow& window,
                     const InspectionLog& log);

}  // namespace velmora
