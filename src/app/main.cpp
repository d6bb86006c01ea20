// Velmora: plays the game in the folder "data_" + this program's file name, or the game named on
// the command line, the installed demo, or a game the player chooses in a window.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <iostream>

#include "app/DesktopStart.h"
#include "app/GameLocation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/Shell.h"
#include "platform/DisplayServer.h"

namespace {
using namespace velmora;

// The installed demo game, played from the player's own data folder.
std::optional<std::string> demoGame(std::string& error) {
    const auto demo = FindInstalledDemo(QCoreApplication::applicationDirPath().toStdString());
    if (!demo) {
        error = "the demo game is not installed beside this program (share/velmora/data_demo)";
        return std::nullopt;
    }
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/velmora";
    return PrepareDemo(*demo, userData.toStdString(), error);
}

// Enters the game at path as a game named on the command line; false, with error set, when it is
// no game.
bool enterGame(const std::string& game, std::string& programPath, std::string& error) {
    const std::optional<std::string> gameProgram = EnterGame(game, error);
    if (gameProgram) programPath = *gameProgram;
    return gameProgram.has_value();
}

// --demo and --choose are the launcher's commands: there may be no terminal to read an error.
bool startedFromDesktop(const Options& options) {
    return (options.demo || options.choose) && !options.headless && !options.inspecting();
}

void showDesktopError(const std::string& error) {
    QMessageBox::warning(nullptr, "Velmora", QString::fromStdString(error));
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
    std::string error;
    if (options.game && !enterGame(*options.game, programPath, error)) {
        std::cerr << name << ": " << error << "\n";
        if (options.choose && startedFromDesktop(options) && displayAvailable()) {
            QApplication application(argc, argv);
            showDesktopError(error);
        }
        return 1;
    }
    if (options.headless && !options.hasHeadlessWork()) {
        // Checked after the game is found, so a game that is not there is named first.
        std::cerr << name
                  << ": --headless needs --script or --dump: without a display there is "
                     "nothing to show\n"
                  << usageText(name);
        return 2;
    }
    if (options.headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Without a display the maximised window fills the screen the command line names.
        if (!options.client && options.screen) options.client = options.screen;
    }
    if (!options.headless && !displayAvailable()) {
        // Said plainly, before the toolkit aborts with advice to reinstall.
        std::cerr << name << ": no display found; set DISPLAY or use --headless\n";
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    // The installed launcher's icon and name, for the title bar and the task bar.
    QApplication::setWindowIcon(QIcon::fromTheme("velmora"));
    QGuiApplication::setDesktopFileName("org.velmora.Velmora");
    // A game named on the command line wins over --demo and --choose.
    if (!options.game && (options.demo || options.choose)) {
        QSettings settings("velmora", "velmora");
        const std::optional<std::string> game =
            options.demo ? demoGame(error) : ChooseGame(settings);
        if (!game && error.empty()) return 0;  // the player chose no game
        if (!game || !enterGame(*game, programPath, error)) {
            std::cerr << name << ": " << error << "\n";
            if (startedFromDesktop(options)) showDesktopError(error);
            return 1;
        }
    }
    Session session(options, programPath);
    return session.run();
}
