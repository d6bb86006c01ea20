/*
 * Sets up the Game's design-time children in the main window and gives access to the media
 * services; audio() and video() work only after attachMedia.
 */
#include "scene/Game.h"

#include "platform/Errors.h"
#include "platform/Media.h"

namespace velmora {

Game::Game(MainWindow& window, Reporter& reporter, ProgramLauncher& launcher)
    : window(window),
      reporter(reporter),
      launcher(launcher),
      ImageServant(window.createImage("ImageServant")),
      LabelServant(window.createLabel("LabelServant")),
      VideoWindow1(window.createVideo("VideoWindow1")) {
    ImageServant.setVisible(false);
    ImageServant.setAutoSize(true);
    ImageServant.setTransparent(true);
    LabelServant.setVisible(false);
    // Fixed font and auto-size, so the label takes the size of whatever text it is given.
    LabelServant.setFont(Font{"Arial", 14, false, colors::WindowText});
    LabelServant.setAutoSize(true);
    VideoWindow1.setVisible(false);
}

AudioOutput& Game::audio() {
    if (!media_) throw EngineError("No media system is attached");
    return media_->audio();
}

VideoPlayer& Game::video() {
    if (!media_) throw EngineError("No media system is attached");
    return media_->video();
}

}  // namespace velmora
