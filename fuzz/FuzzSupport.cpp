#include "FuzzSupport.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "outcome/OutcomeScreen.h"

namespace velmora::fuzz {

std::vector<std::string_view> SplitInput(std::string_view text, char separator,
                                         std::size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) break;
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

const testing::TempDir& Scratch() {
    static const testing::TempDir folder;
    return folder;
}

std::string ScratchFolder(const std::string& name) {
    Scratch().makeDir(name);
    return Scratch().file(name) + "/";
}

void CopyDemoGame(const std::string& folder, const std::vector<std::string>& except) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "examples" / "data_demo")) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || std::find(except.begin(), except.end(), name) != except.end())
            continue;
        fs::copy_file(entry.path(), fs::path(folder) / name,
                      fs::copy_options::overwrite_existing);
    }
}

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

FuzzGame::FuzzGame(const std::string& folder, Reporter* reporter)
    : window(WindowGeometry{Size{1024, 740}, Size{1280, 1024}}),
      game(window, reporter ? *reporter : fakeReporter, launcher) {
    std::filesystem::remove(folder + ResultFileName("game"));
    game.attachMedia(media);
    game.shell.StartDir = folder;
    game.shell.DataDir = folder;
    game.shell.ExeBaseName = "game";
    window.setErrorSink([this](const std::string& message) { errors.push_back(message); });
}

FuzzGame::DeferredDeletes::~DeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace velmora::fuzz

// libFuzzer calls this once, before the first input: the Qt application every target needs for
// pictures, fonts and windows. It lives as long as the process; windows come and go per input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The scratch folder in memory where the system has a memory file system: a file written
    // again at every input waits for the disk on ext4, which writes it out on each truncation.
    if (!std::getenv("TMPDIR") && access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static int argc = 1;
    static char name[] = "velmora-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    return 0;
}
