// Velmora: plays the game in the folder "data_" + this program's file name.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/DesktopStart.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/Shell.h"

namespace {
using namespace velmora;

// The installed demo game, played from the player's own data folder.
std::optional<PlayPlace> demoPlace(std::string& error) {
    const auto demo = FindInstalledDemo(QCoreApplication::applicationDirPath().toStdString());
    if (!demo) {
        error = "the demo game is not installed beside this program (share/velmora/data_demo)";
        return std::nullopt;
    }
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/velmora";
    return PrepareDemo(*demo, userData.toStdString(), error);
}

// The place the desktop asked for, or the program's own rule when nothing was asked.
// Returns false when the program ends here (the player cancelled, or the demo is missing).
bool moveToAskedGame(const Options& options, std::string& programPath, int& exitCode) {
    if (!options.demo && !options.choose) return true;
    std::string error;
    std::optional<PlayPlace> place;
    if (options.demo) {
        place = demoPlace(error);
    } else {
        QSettings settings("velmora", "velmora");
        place = ChooseGame(settings);
    }
    if (!place) {
        exitCode = error.empty() ? 0 : 1;
        if (!error.empty()) {
            std::cerr << "velmora: " << error << "\n";
            if (!options.headless && !options.inspecting())
                QMessageBox::warning(nullptr, "Velmora", QString::fromStdString(error));
        }
        return false;
    }
    std::error_code failure;
    std::filesystem::current_path(place->workingDir, failure);
    if (failure) {
        std::cerr << "velmora: cannot open " << place->workingDir << ": " << failure.message()
                  << "\n";
        exitCode = 1;
        return false;
    }
    programPath = place->programName;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string programPath = argc > 0 ? argv[0] : "velmora";
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    const std::string name = ProgramFileName(programPath);
    if (!parsed.error.empty()) {
        std::cerr << name << ": " << parsed.error << "\n" << usageText(name);
        return 2;
    }
    Options options = parsed.options;
    if (options.help) {
        std::cout << usageText(name);
        return 0;
    }
    if (options.version) {
        std::cout << "Velmora " VELMORA_VERSION "\n";
        return 0;
    }
    if (options.headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Without a display the maximised window fills the screen the command line names.
        if (!options.client && options.screen) options.client = options.screen;
    }
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    // The installed launcher's icon and name, for the title bar and the task bar.
    QApplication::setWindowIcon(QIcon::fromTheme("velmora"));
    QGuiApplication::setDesktopFileName("org.velmora.Velmora");
    int exitCode = 0;
    if (!moveToAskedGame(options, programPath, exitCode)) return exitCode;
    Session session(options, programPath);
    return session.run();
}
