/*
 * Builds the test game on an offscreen window with recording services, sets the temporary folder
 * as its start and data folder, and collects window errors.
 */
#include "support/SceneFixture.h"

#include "platform/Files.h"

namespace velmora::testing {

Size FakeVideo::open(const std::string& path) {
    // Stopping first clears the previous file, so a failed open leaves none opened.
    stop();
    if (!fileExists(path)) throw MediaError("No such file or directory (0xFFFFFFFE)");
    opened = path;
    return naturalSize;
}

SceneFixture::SceneFixture(Size client, Size screen)
    : window(WindowGeometry{client, screen}), game(window, reporter, launcher) {
    game.attachMedia(media);
    game.shell.StartDir = dir.path();
    game.shell.DataDir = dir.path();
    game.shell.ExeBaseName = "game";
    window.setErrorSink([this](const std::string& message) { errors.push_back(message); });
}

}  // namespace velmora::testing
