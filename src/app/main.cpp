// Velmora: plays the game in the folder "data_" + this program's file name.
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/GameLocation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/Shell.h"
#include "authoring/GameCheck.h"
#include "platform/Encoding.h"
#include "platform/Files.h"

namespace {

// The scenario check reads the game without a window; pictures are still decoded by Qt. Places
// are shown relative to the folder the check was started in, so terminals and editors find them.
int runCheck(int argc, char** argv, const velmora::Options& options, const std::string& programPath,
             const std::string& startedIn) {
    using namespace velmora;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The findings are the whole output: Qt's own notes about the offscreen platform are not.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
    QGuiApplication application(argc, argv);
    ShellState shell;
    ComputeFolders(shell, currentDirectory(), programPath);
    const std::filesystem::path dataDir(nativePath(shell.DataDir));
    const std::filesystem::path shown =
        dataDir.parent_path().lexically_relative(std::filesystem::path(nativePath(startedIn)));
    const std::string folder =
        utf8ToCp1251(shown.empty() ? dataDir.parent_path().string() : shown.string());
    const CheckFormat format = options.format == "json" ? CheckFormat::Json : CheckFormat::Text;
    const CaretView caret = isatty(STDOUT_FILENO) ? CaretView::On : CaretView::Off;
    return RunCheck(shell.DataDir, folder, format, std::cout, std::cerr, caret);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora;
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
        std::cout << "Velmora 0.1.0\n";
        return 0;
    }
    const std::string startedIn = currentDirectory();
    if (options.game) {
        std::string error;
        const std::optional<std::string> gameProgram = EnterGame(*options.game, error);
        if (!gameProgram) {
            std::cerr << name << ": " << error << "\n";
            // For the check a game that is not there is a usage error, as for other tools.
            return options.check ? 2 : 1;
        }
        programPath = *gameProgram;
    }
    if (options.check) return runCheck(argc, argv, options, programPath, startedIn);
    if (options.headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Without a display the maximised window fills the screen the command line names.
        if (!options.client && options.screen) options.client = options.screen;
    }
    QApplication application(argc, argv);
    QApplication::setStyle("Fusion");
    Session session(options, programPath);
    return session.run();
}
