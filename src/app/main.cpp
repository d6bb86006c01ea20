// Velmora: plays the game in the folder "data_" + this program's file name, or the game named on
// the command line, the installed demo, or a game the player chooses in a window.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>

#include "app/DesktopStart.h"
#include "app/Preview.h"
#include "app/Session.h"
#include "app/WalkthroughTests.h"
#include "app/WebExportCommand.h"
#include "authoring/GameCheck.h"
#include "desktop/DisplayServer.h"
#include "desktop/GameStyle.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "session/GameLocation.h"
#include "session/Options.h"
#include "session/Shell.h"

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

// The chooser's window, with the games remembered in the user's settings.
std::optional<std::string> chooseGame(const std::string& name) {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         "/velmora/velmora.conf";
    std::string warning;
    const std::unique_ptr<QSettings> settings = OpenChooserSettings(file, warning);
    if (!warning.empty()) std::cerr << name << ": " << warning << "\n";
    return ChooseGame(*settings);
}

// --demo and --choose are the launcher's commands: there may be no terminal to read an error.
bool startedFromDesktop(const Options& options) {
    return (options.demo || options.choose) && !options.headless && !options.inspecting();
}

void showDesktopError(const std::string& error) {
    QMessageBox::warning(nullptr, "Velmora", QString::fromStdString(error));
}

// The application of the commands that read a game without a window: Qt's own notes about the
// offscreen platform would only clutter their output.
QGuiApplication windowlessApplication(int& argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
    return QGuiApplication(argc, argv);
}

// The scenario check reads the game without a window; pictures are still decoded by Qt. Places
// are shown relative to the folder the check was started in, so terminals and editors find them.
int runCheck(int argc, char** argv, const Options& options, const std::string& programPath,
             const std::string& launchDir) {
    const QGuiApplication application = windowlessApplication(argc, argv);
    ShellState shell;
    ComputeFolders(shell, currentDirectory(), programPath);
    const std::filesystem::path dataDir(nativePath(shell.DataDir));
    const std::filesystem::path shown =
        dataDir.parent_path().lexically_relative(std::filesystem::path(launchDir));
    const std::string folder =
        utf8ToCp1251(shown.empty() ? dataDir.parent_path().string() : shown.string());
    const CheckFormat format = options.format == "json" ? CheckFormat::Json : CheckFormat::Text;
    const CaretView caret = isatty(STDOUT_FILENO) ? CaretView::On : CaretView::Off;
    return RunCheck(shell.DataDir, folder, format, std::cout, std::cerr, caret);
}

// The export converts pictures with Qt's readers, without a window.
int runWebExport(int argc, char** argv, const Options& options, const std::string& programPath) {
    const QGuiApplication application = windowlessApplication(argc, argv);
    return RunWebExport(*options.exportWeb, programPath,
                        QCoreApplication::applicationDirPath().toStdString());
}

// Whether the end of a session must go in order: when the player copied or selected text in a
// field, which the toolkit hands to the desktop's clipboard manager as it shuts down; when a
// speech engine was opened, so that it is closed as it expects; and under the sanitizers, whose
// leak check at the end is part of the tests.
bool teardownMatters(const Session& session) {
#if defined(__SANITIZE_ADDRESS__)
    (void)session;
    return true;
#else
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->ownsClipboard() || clipboard->ownsSelection() || session.openedSpeech();
#endif
}

// The end of a session once the window is closed, the media are closed and every file the run
// writes (the player's mark, the dump) is written: freeing thousands of controls and shutting the
// toolkit down would only give back memory the system takes back anyway, and for a large scene it
// takes about as long as showing its window did.
[[noreturn]] void endAtOnce(int exitCode) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

int run(int argc, char** argv) {
    CommandLine read = ReadCommandLine(argc, argv);
    if (!read.options) return 2;
    std::string programPath = std::move(read.programPath);
    const std::string name = read.name;
    Options options = std::move(*read.options);
    // Files named on the command line are found from here, also after the game's folder is entered.
    const std::string launchDir = std::filesystem::current_path().string();
    for (std::optional<std::string>* file :
         {&options.preview, &options.results, &options.writeOnlyIn, &options.exportWeb})
        if (*file) *file = std::filesystem::absolute(**file).string();
    if (options.help) {
        std::cout << usageText(name);
        return 0;
    }
    if (options.version) {
        std::cout << "Velmora " VELMORA_VERSION "\n";
        return 0;
    }
    // Tests and previews never need a display or a sound card.
    if (options.test || options.preview) options.headless = true;
    std::string error;
    if (options.game && !enterGame(*options.game, programPath, error)) {
        std::cerr << name << ": " << error << "\n";
        if (options.choose && startedFromDesktop(options) && displayAvailable()) {
            QApplication application(argc, argv);
            showDesktopError(error);
        }
        // For the check a game that is not there is a usage error, as for other tools.
        return options.check ? 2 : 1;
    }
    if (options.check) return runCheck(argc, argv, options, programPath, launchDir);
    if (options.exportWeb) return runWebExport(argc, argv, options, programPath);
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
    QApplication::setStyle(CreateGameStyle());
    // The installed launcher's icon and name, for the title bar and the task bar.
    QApplication::setWindowIcon(InstalledIcon());
    QGuiApplication::setDesktopFileName("org.velmora.Velmora");
    // A game named on the command line wins over --demo and --choose.
    if (!options.game && (options.demo || options.choose)) {
        const std::optional<std::string> game = options.demo ? demoGame(error) : chooseGame(name);
        if (!game && error.empty()) return 0;  // the player chose no game
        if (!game || !enterGame(*game, programPath, error)) {
            std::cerr << name << ": " << error << "\n";
            if (startedFromDesktop(options)) showDesktopError(error);
            return 1;
        }
    }
    if (options.test) return RunWalkthroughTests(options, programPath, launchDir);
    if (options.preview) return WritePreview(options, programPath);
    Session session(options, programPath);
    const int exitCode = session.run();
    if (!teardownMatters(session)) endAtOnce(exitCode);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Whatever the handlers did not catch: said plainly rather than aborted.
        std::cerr << ProgramFileName(argc > 0 ? argv[0] : "velmora") << ": out of memory\n";
        return 1;
    }
}
