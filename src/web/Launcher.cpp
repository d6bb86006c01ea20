// A page cannot start programs, but the next game of a chain is in the same site: the page
// plays it next. Any other program a game asks for on close is said to be out of reach.
#include "platform/Launcher.h"

#include <emscripten.h>

#include "platform/Encoding.h"
#include "platform/Files.h"

namespace velmora {
namespace {

constexpr std::string_view WindowsProgramExtension = ".exe";

EM_JS(int, js_play_game, (const char* name), {
    return velmoraPage.playGame(UTF8ToString(name)) ? 1 : 0;
});

class PageLauncher : public ProgramLauncher {
  public:
    std::string launch(const std::string& fileName, const std::string& folder) override {
        if (const std::optional<std::string> game = nextGameName(folder + fileName))
            if (js_play_game(cp1251ToUtf8(*game).c_str())) return {};
        return "cannot start " + cp1251ToUtf8(fileName) +
               ": starting another program is not available in the browser";
    }
};

}  // namespace

std::unique_ptr<ProgramLauncher> createSystemLauncher(SelfProgram /*self*/) {
    return std::make_unique<PageLauncher>();
}

std::optional<std::string> nextGameName(const std::string& programPath) {
    const auto separator = programPath.find_last_of("\\/");
    const std::string folder =
        separator == std::string::npos ? "" : programPath.substr(0, separator + 1);
    const std::string fileName = programPath.substr(folder.size());
    if (fileName.size() <= WindowsProgramExtension.size() ||
        foldLetterCase(fileName.substr(fileName.size() - WindowsProgramExtension.size())) !=
            WindowsProgramExtension)
        return std::nullopt;
    // No program runs in the browser: a Windows program with its game beside it leads there.
    std::string name = fileName.substr(0, fileName.size() - WindowsProgramExtension.size());
    if (!directoryExists(folder + "data_" + name)) return std::nullopt;
    return name;
}

}  // namespace velmora
