/*
 * Turns a game named by path on the command line into the folder that holds its scenario folder
 * and the name to play it under, and can then make that folder the current directory. LocateGame
 * tries three forms in order: the path is itself a data_ folder, it is a folder holding exactly
 * one data_ folder, or its name ends in ".exe" and a matching data_ folder sits beside it.
 * Filesystem errors are caught through error codes and count as "not found". Every failure gives
 * nothing and leaves its reason in the caller's error string.
 */
#include "session/GameLocation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Files.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

// Its length is what locationOf strips from a folder name, and it is the lower-case form that
// isScenarioFolderName compares the folded prefix against.
constexpr std::string_view DataPrefix = "data_";

bool isDirectory(const fs::path& path) {
    // A missing path or a denied lookup gives false instead of throwing.
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// "data_" in any letter case, as a folder made on Windows may spell it.
bool isScenarioFolderName(const std::string& name) {
    // The name must be strictly longer than the prefix, so a folder called just "data_" is not a
    // game and no empty program name can come out.
    return name.size() > DataPrefix.size() &&
           foldLetterCase(std::string_view(name).substr(0, DataPrefix.size())) == DataPrefix;
}

// The scenario folders directly inside folder, sorted by name.
std::vector<std::string> scenarioFoldersIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // When the folder cannot be read, the iterator starts at its end, so the list comes out empty
    // and LocateGame goes on to its other forms.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (isScenarioFolderName(name) && isDirectory(entry.path())) names.push_back(name);
    }
    // Sorting keeps the list in the "several games" message the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

GameLocation locationOf(const fs::path& holder, const std::string& scenarioFolderName) {
    // The prefix is cut by length and the rest keeps its spelling: holder "/games" with
    // "DATA_Castle" gives {"/games", "Castle"}.
    return {holder.string(), scenarioFolderName.substr(DataPrefix.size())};
}

// "…/castle.exe" (letter case of ".exe" ignored) names the game of "…/data_castle".
std::optional<std::string> programStem(const std::string& fileName) {
    constexpr std::string_view exe = ".exe";
    // "<=" leaves a name that is only ".exe" without a stem.
    if (fileName.size() <= exe.size()) return std::nullopt;
    std::string tail = fileName.substr(fileName.size() - exe.size());
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (tail != exe) return std::nullopt;
    return fileName.substr(0, fileName.size() - exe.size());
}

}  // namespace

std::optional<GameLocation> LocateGame(const std::string& game, std::string& error) {
    std::error_code ec;
    // lexically_normal removes "." and ".." parts, so "x/../data_castle" names data_castle itself;
    // a trailing separator still leaves an empty filename, handled next.
    fs::path path = fs::absolute(fs::path(game), ec).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();  // a trailing separator
    const fs::path holder = path.parent_path();
    const std::string name = path.filename().string();

    // A data_ folder is taken as the game itself before anything inside it is searched.
    if (isDirectory(path) && isScenarioFolderName(name)) return locationOf(holder, name);
    if (isDirectory(path)) {
        const std::vector<std::string> games = scenarioFoldersIn(path);
        // Here the given folder is the holder, so the working folder is path itself and not its
        // parent.
        if (games.size() == 1) return locationOf(path, games.front());
        if (games.size() > 1) {
            error = "the folder " + game + " holds several games (";
            for (std::size_t i = 0; i < games.size(); ++i) error += (i ? ", " : "") + games[i];
            error += "); name one of them";
            return std::nullopt;
        }
    }
    // Reached also when the path does not exist or is a folder with no games; the ".exe" file
    // itself is never checked: "Castle.EXE" looks for "data_Castle".
    if (const auto stem = programStem(name)) {
        const std::string scenarioFolder = std::string(DataPrefix) + *stem;
        // The folder's letter case is resolved as for every name the game uses.
        if (directoryExists(utf8ToCp1251((holder / scenarioFolder).string())))
            return GameLocation{holder.string(), *stem};
    }
    error = "no game found at " + game +
            ": expected a scenario folder data_<name>, a folder holding one, or a program "
            "<name>.exe beside its data_<name> folder";
    return std::nullopt;
}

std::optional<std::string> EnterGame(const std::string& game, std::string& error) {
    const std::optional<GameLocation> location = LocateGame(game, error);
    if (!location) return std::nullopt;
    std::error_code ec;
    // This changes the directory for the whole process; all relative names the game uses later
    // resolve against it.
    fs::current_path(location->workingDir, ec);
    if (ec) {
        error = ec.message() + ": " + location->workingDir;
        return std::nullopt;
    }
    return location->programName;
}

}  // namespace velmora
