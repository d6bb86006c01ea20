#pragma once
// The command line of the inspection and walkthrough interface. Without options the program
// plays the game as a player would.
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

// The longest side of any screen a game is played on (8K screens are 7680 pixels wide). Larger
// client, screen and preview sizes are refused: the scene's work and memory grow with the area.
inline constexpr int MaxScreenSide = 8192;

struct Options {
    std::optional<Size> client;
    std::optional<Size> screen;
    bool headless = false;
    bool speak = false;  // read the game aloud from the start
    std::optional<std::string> script;
    std::optional<std::string> dump;
    // Rebuilds the game from scratch when a file of its folder changes, and on F5.
    bool watch = false;
    // Runs walkthrough scripts with expectations, each in a fresh game, and reports.
    bool test = false;
    std::vector<std::string> testScripts;  // empty: every *.walk in the folder tests/
    // Writes each failed expectation to this file (one line each) instead of standard error.
    std::optional<std::string> results;
    // The script's dump and screenshot steps may write only inside this folder (--test runs
    // every script so: a game's own scripts must not write the files of whoever runs them).
    std::optional<std::string> writeOnlyIn;
    // A contact sheet of the scene at several screen sizes.
    std::optional<std::string> preview;
    std::vector<Size> previewSizes;
    enum class PreviewScreen { Main, Victory, Lost } previewScreen = PreviewScreen::Main;
    std::optional<std::string> game;  // a game named by its path instead of the program's name
    bool check = false;               // check the game's scenario files instead of playing
    // Writes the game, and every game its chain leads to, as a web site into this folder.
    std::optional<std::string> exportWeb;
    std::optional<std::string> format;  // how --check prints: "text" (the default) or "json"
    bool help = false;
    bool version = false;
    // Plays the demo game installed with the program.
    bool demo = false;
    // Without a game named on the command line, asks the player for a game folder.
    bool choose = false;
    bool verbose = false;

    // Modal windows never wait for a person while a script or a dump is asked for.
    bool inspecting() const {
        return script.has_value() || dump.has_value() || test || preview.has_value();
    }
    // A headless run shows no one anything, so it must be asked for work that ends by itself.
    bool hasHeadlessWork() const { return inspecting(); }
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);
// "1024x768", as the size options take it.
std::string SizeText(Size size);
std::string usageText(const std::string& programName);

// The program's command line as it was started: its path (argv[0], "velmora" without one), its
// file name, and its options; for a mistake in them, no options, once the mistake and the usage
// text are on standard error (the exit code is then 2).
struct CommandLine {
    std::string programPath;
    std::string name;
    std::optional<Options> options;
};
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace velmora
