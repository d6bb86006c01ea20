#pragma once
// The inspection dump and the walkthrough script of the command-line interface.
#include <QJsonObject>
#include <string>

namespace velmora {

class Game;
class QtMainWindow;
struct InspectionLog;

// Everything a check may read about the window, its controls and the game's state.
QJsonObject InspectionJson(Game& game, const QtMainWindow& window, const InspectionLog& log);
// "-" writes to standard output. Returns false when the file cannot be written.
bool WriteInspection(const std::string& target, Game& game, const QtMainWindow& window,
                     const InspectionLog& log);

}  // namespace velmora
