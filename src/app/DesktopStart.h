#pragma once
// Starting a game from the desktop rather than from a game's own folder: the demo installed with
// the program, and a game folder the player chooses in a window. Both give a game's path, which
// the program enters as it does a game named on the command line (app/GameLocation.h).
#include <QIcon>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

class QSettings;
class QWidget;

namespace velmora {

// The launcher's icon the package installs into the hicolor icon theme, in every size it has
// there, for the title bar and the task bar; an empty icon when it is not installed.
QIcon InstalledIcon();

// The installed demo game's scenario folder: share/velmora/data_demo beside the folder that holds
// the program (an installed tree under any root), or share/velmora/data_demo inside that folder (a
// build folder). Nothing when neither exists.
std::optional<std::string> FindInstalledDemo(const std::string& programDir);

// The demo is played from the player's own data folder, through a link to the installed game, so
// the player's mark is written where the player may write. Creates userDataDir and the link and
// returns the link's path; on failure nothing, and error says why.
std::optional<std::string> PrepareDemo(const std::string& demoFolder,
                                       const std::string& userDataDir, std::string& error);

// The chooser's settings in file (an INI file, as QSettings keeps them), read only when it is a
// regular file of at most kLargestSettingsFile bytes. Anything else there is left alone, since a
// named pipe would block the chooser for ever and a huge file for seconds: the settings then
// start empty and are kept in memory only, and warning says why. A missing file is no problem.
inline constexpr long long kLargestSettingsFile = 1 << 20;
std::unique_ptr<QSettings> OpenChooserSettings(const QString& file, std::string& warning);

// The scenario folders of the last games played, most recent first, at most kRecentGames; folders
// gone since are left out.
inline constexpr int kRecentGames = 6;
QStringList RecentGames(const QSettings& settings);
void RememberGame(QSettings& settings, const QString& scenarioFolder);

// Asks the player for a game in a window: one of the recent games, or any folder. A folder that is
// no game is said in a message and the player chooses again. Returns the chosen game's path, or
// nothing when the player cancels.
std::optional<std::string> ChooseGame(QSettings& settings, QWidget* parent = nullptr);

}  // namespace velmora
