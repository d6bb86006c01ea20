#pragma once
// The inspection dump and the walkthrough script of the command-line interface.
#include <QJsonObject>
#include <string>

namespace velmora {

class Game;
class QtMainWindow;
struct InspectionLog;

// Everything a check may read about the window, its controls and the game's state: the text
// WriteInspection writes, read back, so the two cannot differ.
QJsonObject InspectionJson(Game& game, const QtMainWindow& window, const InspectionLog& log);
// Writes the dump as it walks the controls, so memory stays bounded whatever their number. "-"
// writes to standard output. Returns false when the file cannot be written.
bool WriteInspection(const std::string& target, Game& game, const QtMainWindow& window,
                     const InspectionLog& log);

}  // namespace velmora
