#pragma once
// What the fuzz targets share. Every target runs headless (Qt's offscreen platform, SDL's dummy
// audio), writes only into the temporary folder of its process (removed when the process ends)
// and takes the same time for the same input: no pause of a scenario or a script really waits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/QtWindow.h"
#include "scene/Game.h"
#include "support/Fakes.h"
#include "support/Fixtures.h"

namespace velmora::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The parts of text between separators; the last of maxParts parts takes the rest.
std::vector<std::string_view> SplitInput(std::string_view text, char separator,
                                         std::size_t maxParts);

// The folder every file of this process goes to, made on first use.
const testing::TempDir& Scratch();

// A folder inside Scratch() (name without separators), made on first use; with a trailing
// separator.
std::string ScratchFolder(const std::string& name);

// Copies the demo game's files into the folder (with a trailing separator), its walkthroughs
// and the files named in `except` left out.
void CopyDemoGame(const std::string& folder, const std::vector<std::string>& except);

// A property that every input must keep; a broken one stops the fuzzer with this message, and
// libFuzzer keeps the input as a crash.
void Require(bool holds, const char* what);

// A main window whose pauses return at once, so a "pause 600" costs no minute of fuzzing.
class FuzzWindow : public QtMainWindow {
  public:
    using QtMainWindow::QtMainWindow;
    void sleep(int) override {}
};

// A game on a fresh offscreen window of 1024 x 740 with recording services, playing the
// scenario folder `folder` under the program name "game", with no mark left by an earlier
// input. Errors of handlers are collected; reports go to `reporter`, or to fakeReporter.
struct FuzzGame {
    explicit FuzzGame(const std::string& folder, Reporter* reporter = nullptr);

    // Deletes the widgets that Qt was asked to delete later, after everything else here is gone:
    // no event loop runs between inputs to do it, and each input would leave them behind.
    struct DeferredDeletes {
        ~DeferredDeletes();
    } deferredDeletes;
    FuzzWindow window;
    testing::FakeReporter fakeReporter;
    testing::FakeLauncher launcher;
    testing::FakeMedia media;
    Game game;
    std::vector<std::string> errors;
};

}  // namespace velmora::fuzz
