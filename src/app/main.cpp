// Velmora: plays the game in the folder "data_" + this program's file name.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "app/GameLocation.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/Shell.h"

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
    if (options.game) {
        std::string error;
        const std::optional<std::string> gameProgram = EnterGame(*options.game, error);
        if (!gameProgram) {
            std::cerr << name << ": " << error << "\n";
            return 1;
        }
        programPath = *gameProgram;
    }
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
