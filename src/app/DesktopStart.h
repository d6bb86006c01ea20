#pragma once
// Starting a game from the desktop rather than from a game's own folder: the demo installed with
// the program, and a game folder the player chooses in a window. Both end in a place to play: a
// working folder and the program name the game is played under, as if the program had been
// started there under that name.
#include <QStringList>
#include <optional>
#include <string>

class QSettings;
class QWidget;

namespace velmora {

struct PlayPlace {
    std::string workingDir;   // native path
    std::string programName;  // the game's name: its scenario folder is data_<programName>
};

// The scenario folder named by path: a folder data_<name>, or a folder that holds exactly one
// such folder. On failure returns nothing and says why in error.
std::optional<PlayPlace> LocateGameFolder(const std::string& path, std::string& error);

// The installed demo game's scenario folder: share/velmora/data_demo beside the folder that holds
// the program (an installed tree under any root), or share/velmora/data_demo inside that folder (a
// build folder). Nothing when neither exists.
std::optional<std::string> FindInstalledDemo(const std::string& programDir);

// The demo is played from the player's own data folder, through a link to the installed game, so
// the player's mark is written where the player may write. Creates userDataDir and the link.
std::optional<PlayPlace> PrepareDemo(const std::string& demoFolder, const std::string& userDataDir,
                                     std::string& error);

// The scenario folders of the last games played, most recent first, at most kRecentGames.
inline constexpr int kRecentGames = 6;
QStringList RecentGames(const QSettings& settings);
void RememberGame(QSettings& settings, const QString& scenarioFolder);

// Asks the player for a game in a window: one of the recent games, or any folder. A folder that is
// no game is said in a message and the player chooses again. Nothing when the player cancels.
std::optional<PlayPlace> ChooseGame(QSettings& settings, QWidget* parent = nullptr);

}  // namespace velmora
