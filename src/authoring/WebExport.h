#pragma once
// A game made into a web site that any static web host serves: the web player's own files, the
// game's files one after another in one pack (sounds, videos and pictures a browser cannot play
// converted), the list of those files with where each lies in the pack, a web app manifest and a
// service worker that keeps the site for playing offline. Every game a chain leads to
// (startprogram of a game beside it) comes along. The game's own folders are only read.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FaceFamily.h"

namespace velmora {

// A font file the player draws captions with, and the family of faces it belongs to.
struct ExportFont {
    FaceFamily family;
    std::string path;  // native
};

struct WebExportRequest {
    std::string startDir;     // the native folder holding the scenario folder
    std::string programName;  // the name the game plays under: "demo" plays data_demo
    std::string output;       // the native folder the site is written to
    std::string player;       // the native folder of the web player's own files
    // The fonts of every family; the site gets those of the families its games name (Sans
    // always: it draws every other name).
    std::vector<ExportFont> fonts;
};

struct ExportStep {
    std::size_t done = 0;   // files finished
    std::size_t total = 0;  // files to write
    std::string file;       // the one being written, as the site names it
    double fraction = 0.0;  // of that file, while it is converted
};
using ExportProgress = std::function<void(const ExportStep&)>;

struct WebExportResult {
    std::vector<std::string> games;     // the program names, the started game first
    std::size_t files = 0;              // game files in the site
    std::size_t converted = 0;          // of which converted for the browser
    std::vector<std::string> problems;  // files copied as they were because conversion failed
};

// What stops an export: an output folder that cannot be used, a player that is missing.
class WebExportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

WebExportResult ExportWebSite(const WebExportRequest& request,
                              const ExportProgress& progress = nullptr);

// The games a chain reaches from the game played under programName, in the order they are
// reached, that game first; each at most once.
std::vector<std::string> GameChain(const std::string& startDir, const std::string& programName);

}  // namespace velmora
