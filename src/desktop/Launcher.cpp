/*
 * Starts another program on behalf of the game and returns an error message, empty on success.
 * SystemLauncher::launch tries three routes in order. A native executable is started detached in
 * its folder. A Windows ".exe" with a "data_<name>" folder beside it is treated as the next game:
 * this program is spawned again under that name, with the chosen environment variables removed.
 * Any other file that exists is handed to the desktop's default opener.
 */
#include "platform/Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Encoding.h"
#include "platform/Files.h"

extern char** environ;

namespace velmora {
namespace {

constexpr std::string_view WindowsProgramExtension = ".exe";

// Compares the last four characters after foldLetterCase, so "GAME.EXE" matches. A name of exactly
// four characters, such as ".exe" alone, is rejected by the length test.
bool endsWithExeIgnoringCase(const std::string& name) {
    if (name.size() <= WindowsProgramExtension.size()) return false;
    const std::string tail = name.substr(name.size() - WindowsProgramExtension.size());
    return foldLetterCase(tail) == WindowsProgramExtension;
}

// A Windows program starts with the letters "MZ"; this system cannot run it.
bool isWindowsProgram(const std::string& native) {
    // A file shorter than two bytes fails the read and counts as not being a Windows program.
    char magic[2] = {};
    std::ifstream in(native, std::ios::binary);
    return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

bool runsHere(const std::string& native) {
    // Directories and missing files fail the stat or S_ISREG test before the execute permission is
    // checked.
    struct stat status {};
    return ::stat(native.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(native.c_str(), X_OK) == 0 && !isWindowsProgram(native);
}

std::string folderOf(const std::string& enginePath) {
    // Both kinds of separator split the path, and the folder keeps its trailing separator:
    // "games\\quest.exe" gives "games\\". A bare name gives "".
    const auto separator = enginePath.find_last_of("\\/");
    return separator == std::string::npos ? "" : enginePath.substr(0, separator + 1);
}

// The program file behind a link such as /proc/self/exe, so that the next game shows under the
// program's own name in process lists; the link itself where that file is gone (replaced by a
// newer build while this game ran).
std::string programFile(const std::string& executable) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(executable, ec);
    return ec ? executable : file.string();
}

// Starts self under the name given as its program name, in folder; no shell, no waiting.
std::string startSelf(const SelfProgram& self, const std::string& name, const std::string& folder) {
    // argv[0] is the next game's name, followed by self's own arguments. words must outlive the
    // spawn, because argv points into its strings.
    std::vector<std::string> words{name};
    words.insert(words.end(), self.arguments.begin(), self.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // lives on after this game
    std::vector<char*> environment;
    // Copies the current environment except entries that begin with a dropped name followed by
    // "=". Dropping "A" removes "A=1" but keeps "AB=1".
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        const bool dropped =
            std::any_of(self.droppedVariables.begin(), self.droppedVariables.end(),
                        [&](const std::string& name) { return entry.starts_with(name + "="); });
        if (!dropped) environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    pid_t process = 0;
    const int error = posix_spawn(&process, programFile(self.executable).c_str(), &actions,
                                  &attributes, argv.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno. That number becomes the
    // message.
    return error == 0 ? std::string() : std::strerror(error);
}

class SystemLauncher : public ProgramLauncher {
  public:
    explicit SystemLauncher(SelfProgram self) : self_(std::move(self)) {}

    std::string launch(const std::string& fileName, const std::string& folder) override {
        const std::string enginePath = folder + fileName;
        const QString dir =
            folder.empty() ? QDir::currentPath() : QString::fromStdString(nativePath(folder));
        const QString path =
            QFileInfo(QString::fromStdString(nativePath(enginePath))).absoluteFilePath();
        const std::string shown = cp1251ToUtf8(enginePath);
        // Checked first, so a native program is run directly even when its name ends in ".exe" and
        // a data folder exists.
        if (runsHere(path.toStdString())) {
            if (QProcess::startDetached(path, {}, dir)) return {};
            return "Cannot start " + shown;
        }
        // Only reached for files that cannot run here; nextGameName performs its own checks on the
        // engine path.
        if (const std::optional<std::string> game = nextGameName(enginePath)) {
            const std::string failure = startSelf(self_, cp1251ToUtf8(*game), dir.toStdString());
            if (failure.empty()) return {};
            return "Cannot start the next game " + shown + ": " + failure;
        }
        // A missing file is reported here rather than left to the desktop opener, which would only
        // report that it failed.
        if (!QFileInfo::exists(path)) return "Cannot start " + shown + ": the file is missing";
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return {};
        return "Cannot start " + shown + ": nothing on this computer opens it";
    }

  private:
    SelfProgram self_;
};

}  // namespace

std::unique_ptr<ProgramLauncher> createSystemLauncher(SelfProgram self) {
    return std::make_unique<SystemLauncher>(std::move(self));
}

std::optional<std::string> nextGameName(const std::string& programPath) {
    const std::string folder = folderOf(programPath);
    const std::string fileName = programPath.substr(folder.size());
    if (!endsWithExeIgnoringCase(fileName)) return std::nullopt;
    // An ".exe" that exists and runs on this system is a native program, not the next game.
    if (fileExists(programPath) && runsHere(nativePath(programPath))) return std::nullopt;
    std::string name = fileName.substr(0, fileName.size() - WindowsProgramExtension.size());
    // The data folder must sit beside the program: for "games/quest.exe" it is "games/data_quest".
    if (!directoryExists(folder + "data_" + name)) return std::nullopt;
    return name;
}

}  // namespace velmora
