#pragma once
// One run of the web player: the window on the page, the media and speech services and the
// game, put together as the command line asks (as the desktop program's session does).
#include <memory>
#include <string>

#include "platform/Launcher.h"
#include "platform/Media.h"
#include "platform/Speech.h"
#include "scene/Game.h"
#include "session/InspectionLog.h"
#include "session/Options.h"
#include "web/WebWindow.h"

namespace velmora {

class WebSession {
  public:
    // start()'s answer while the game goes on.
    static constexpr int StillPlaying = -1;

    WebSession(Options options, std::string programPath);
    ~WebSession();

    // Builds the main scene and runs the inspection asked for; returns its exit code, or
    // StillPlaying when the player plays on.
    int start();
    WebWindow& window() { return window_; }
    // Writes the inspection dump of the game as it is now; false when it cannot be written.
    bool inspect(const std::string& file);

  private:
    void setReadingAloud(bool on);

    Options options_;
    std::string programPath_;
    WebWindow window_;
    InspectionLog log_;
    std::unique_ptr<Reporter> reporter_;
    std::unique_ptr<ProgramLauncher> launcher_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<MediaSystem> media_;
    std::unique_ptr<SpeechOutput> speech_;
};

}  // namespace velmora
