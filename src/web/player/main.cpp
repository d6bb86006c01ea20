// The web player: plays the game whose files the page put in its file system, as the desktop
// program does, with the same command line (the page passes it from its address). A walkthrough
// or a dump ends the session and tells the page the exit code; otherwise the game goes on
// taking the player's input from the page.
#include <emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <new>

#include "session/GameLocation.h"
#include "session/Options.h"
#include "session/Shell.h"
#include "web/Page.h"
#include "web/player/WebSession.h"

namespace {
using namespace velmora;

std::unique_ptr<WebSession> session;

// What the desktop program does that a page cannot: said plainly, as a usage error.
std::string unavailableOption(const Options& options) {
    if (options.check) return "--check";
    if (options.exportWeb) return "--export-web";
    if (options.test) return "--test";
    if (options.preview) return "--preview";
    if (options.watch) return "--watch";
    if (options.demo) return "--demo";
    if (options.choose) return "--choose";
    return {};
}

int start(int argc, char** argv) {
    CommandLine read = ReadCommandLine(argc, argv);
    if (!read.options) return 2;
    std::string programPath = std::move(read.programPath);
    const std::string name = read.name;
    Options options = std::move(*read.options);
    if (options.help) {
        std::cout << usageText(name);
        return 0;
    }
    if (const std::string option = unavailableOption(options); !option.empty()) {
        std::cerr << name << ": " << option << " is not available in the web player\n";
        return 2;
    }
    for (std::optional<std::string>* file : {&options.results, &options.writeOnlyIn})
        if (*file) *file = std::filesystem::absolute(**file).string();
    std::string error;
    if (options.game) {
        const std::optional<std::string> gameProgram = EnterGame(*options.game, error);
        if (!gameProgram) {
            std::cerr << name << ": " << error << "\n";
            return 1;
        }
        programPath = *gameProgram;
    }
    // Checked after the game is found, so a game that is not there is named first.
    if (options.headless && !options.hasHeadlessWork()) {
        std::cerr << name
                  << ": --headless needs --script or --dump: without a display there is "
                     "nothing to show\n"
                  << usageText(name);
        return 2;
    }
    // The page is the screen: without a client size the game takes the page's.
    if (!options.client && options.screen) options.client = options.screen;
    session = std::make_unique<WebSession>(options, programPath);
    return session->start();
}

}  // namespace

// The page calls in when it has queued the player's input and the engine is idle.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_input() {
    if (!session) return;
    page::setBusy(true);
    session->window().handleInput();
    page::setBusy(false);
}

// The page asks, while the engine is idle, for the dump of the game as it is now (tests of the
// page, the author's tools); written to the file the page reads it from.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_inspect() {
    return session && session->inspect("/tmp/velmora-inspection.json");
}

int main(int argc, char** argv) {
    page::setBusy(true);
    int exitCode = 1;
    try {
        exitCode = start(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "velmora: out of memory\n";
    }
    std::cout.flush();
    std::cerr.flush();
    // A session still playing ends when the player leaves the page.
    if (exitCode != WebSession::StillPlaying) page::finished(exitCode);
    page::setBusy(false);
    return 0;
}
