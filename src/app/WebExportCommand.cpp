/*
 * Runs the web export from the command line and reports how it went. RunWebExport finds the web
 * player with FindWebPlayer and the game folder with ComputeFolders, adds whichever system fonts
 * playerFonts finds, and passes all of it to ExportWebSite as one request. The export's progress
 * steps go to a ProgressBar that redraws a single terminal line. The bar is destroyed, which
 * clears its line, before any error, problem or summary is printed. Exit codes: 2 when there is no
 * player; 1 for a missing game folder, an export error or any reported problem; otherwise 0.
 */
#include "app/WebExportCommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "authoring/WebExport.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "scenario/Strings.h"
#include "scene/Game.h"
#include "session/Shell.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// The fonts the player measures and draws captions with: the ones the desktop draws "Arial",
// "Times New Roman" and "Courier New" with.
const char* const FontFolder = "/usr/share/fonts/truetype/liberation";
// Each of the three families has a regular and a bold file, all looked for in FontFolder.
const struct {
    FaceFamily family;
    const char* file;
} FontFiles[] = {{FaceFamily::Sans, "LiberationSans-Regular.ttf"},
                 {FaceFamily::Sans, "LiberationSans-Bold.ttf"},
                 {FaceFamily::Serif, "LiberationSerif-Regular.ttf"},
                 {FaceFamily::Serif, "LiberationSerif-Bold.ttf"},
                 {FaceFamily::Mono, "LiberationMono-Regular.ttf"},
                 {FaceFamily::Mono, "LiberationMono-Bold.ttf"}};

// The error_code overload of is_regular_file returns false instead of throwing. A font that is
// missing or cannot be checked is therefore left out without a message, so the request may carry
// fewer than six fonts, or none.
std::vector<ExportFont> playerFonts() {
    std::vector<ExportFont> fonts;
    std::error_code error;
    for (const auto& [family, file] : FontFiles)
        if (fs::is_regular_file(fs::path(FontFolder) / file, error))
            fonts.push_back({family, (fs::path(FontFolder) / file).string()});
    return fonts;
}

// One line redrawn in place on a terminal: "[#####.....] 12/40 data_demo/intro.avi". Nothing
// when standard error is no terminal: a log gets the summary alone.
class ProgressBar {
  public:
    // Whether the bar draws is fixed once, here, by whether standard error is a terminal.
    explicit ProgressBar(std::string name)
        : name_(std::move(name)), shown_(isatty(STDERR_FILENO)) {}
    // Clearing here blanks the line both after a finished export and when ExportWebSite throws,
    // because the bar is destroyed before the catch block runs.
    ~ProgressBar() { clear(); }

    void show(const ExportStep& step) {
        // A step with total 0 draws nothing, which also keeps the division below from dividing by
        // zero.
        if (!shown_ || step.total == 0) return;
        constexpr int Width = 30;
        // Whole files plus the current file's fraction: with 12 of 40 done and the 13th half
        // through, (12 + 0.5) / 40 = 0.3125, which fills 9 of the 30 cells.
        const double done = (static_cast<double>(step.done) + step.fraction) / step.total;
        const int filled = static_cast<int>(done * Width);
        std::string line = name_ + ": exporting [" + std::string(filled, '#') +
                           std::string(Width - filled, '.') + "] " + std::to_string(step.done) +
                           "/" + std::to_string(step.total) + " " + step.file;
        // The line is kept to 100 characters: its first 97 followed by three dots.
        if (line.size() > 100) line = line.substr(0, 97) + "...";
        // "\r" goes back to the line's start, and padding to the widest line drawn so far
        // overwrites what a longer earlier line left behind.
        std::fprintf(stderr, "\r%-*s", static_cast<int>(width_), line.c_str());
        width_ = std::max(width_, line.size());
    }
    void clear() {
        if (!shown_ || width_ == 0) return;
        // Blanks as wide as the widest line, then "\r" again, so the next output starts on an
        // empty line; width_ 0 means nothing has been drawn.
        std::fprintf(stderr, "\r%-*s\r", static_cast<int>(width_), "");
        width_ = 0;
    }

  private:
    std::string name_;
    bool shown_;
    std::size_t width_ = 0;
};

}  // namespace

// With programDir "/opt/x/bin", this tries /opt/x/bin/web-player, /opt/x/build-web/web-player and
// /opt/x/share/velmora/web-player. The first that holds index.html wins, and a failed check counts
// as absent.
std::string FindWebPlayer(const std::string& programDir) {
    const fs::path program(programDir);
    for (const fs::path& candidate :
         {program / "web-player", program.parent_path() / "build-web/web-player",
          program.parent_path() / "share/velmora/web-player"}) {
        std::error_code ignored;
        if (fs::is_regular_file(candidate / "index.html", ignored))
            return candidate.lexically_normal().string();
    }
    return {};
}

int RunWebExport(const std::string& output, const std::string& programPath,
                 const std::string& programDir) {
    const std::string name = ProgramFileName(programPath);
    const std::string player = FindWebPlayer(programDir);
    if (player.empty()) {
        std::cerr << name
                  << ": there is no web player beside this program: in a source tree, build it "
                     "with scripts/build-web, then export again\n";
        return 2;
    }
    ShellState shell;
    ComputeFolders(shell, currentDirectory(), programPath);
    // The game's name comes from the shell's ExeBaseName with ".exe" replaced, converted from code
    // page 1251 to UTF-8 for the export and the summary.
    const std::string game = cp1251ToUtf8(ReplaceAll(".exe", "", shell.ExeBaseName));
    if (!directoryExists(shell.DataDir)) {
        std::cerr << name << ": there is no game folder " << cp1251ToUtf8(shell.DataDir) << "\n";
        return 1;
    }
    // The first field is the current directory, the same one ComputeFolders was given above.
    WebExportRequest request{fs::current_path().string(), game, output, player, playerFonts()};
    WebExportResult result;
    try {
        ProgressBar bar(name);
        result = ExportWebSite(request, [&bar](const ExportStep& step) { bar.show(step); });
    } catch (const WebExportError& error) {
        std::cerr << name << ": " << error.what() << "\n";
        return 1;
    }
    // Problems do not stop the summary; they only make the exit code 1.
    for (const std::string& problem : result.problems) std::cerr << name << ": " << problem << "\n";
    std::string games;
    // Joins the exported games' names with ", ".
    for (const std::string& each : result.games) games += (games.empty() ? "" : ", ") + each;
    std::cout << "Exported " << games << " into " << output << ": " << result.files << " files, "
              << result.converted
              << " converted for the browser. Any web server can serve the folder, e.g. "
                 "python3 -m http.server -d "
              << output << "\n";
    return result.problems.empty() ? 0 : 1;
}

}  // namespace velmora
