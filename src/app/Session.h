#pragma once
// One run of the program: the main window, the report window, the media and launch services
// and the game, put together as the command line asks.
#include <QTimer>
#include <memory>
#include <string>

#include "app/GameWatcher.h"
#include "app/ProblemsPanel.h"
#include "app/ReportWindow.h"
#include "app/WatchProblems.h"
#include "desktop/QtWindow.h"
#include "platform/Launcher.h"
#include "platform/Media.h"
#include "platform/Speech.h"
#include "scene/Game.h"
#include "session/Options.h"
#include "session/Shell.h"

namespace velmora {

class Session {
  public:
    // programPath is the program file as it was started (argv[0]). Without a launcher the
    // system's is used, set up to start the next game of a chain as this run was started.
    Session(Options options, std::string programPath,
            std::unique_ptr<ProgramLauncher> launcher = nullptr);
    ~Session();

    // Shows the window and runs the event loop; returns the exit code, the media closed.
    int run();

    QtMainWindow& window() { return window_; }
    // Whether reading aloud was switched on, which opened a speech engine.
    bool openedSpeech() const { return speech_ != nullptr; }
    Game& game() { return *game_; }
    const InspectionLog& log() const { return log_; }

    // With --watch: a fresh start of the game on the same window, as soon as no click script
    // and no build is running (F5 and a settled burst of saves ask for it). The screen shown
    // is built again: the main scene, or the victory or loss screen without writing a mark.
    void requestReload();
    // With --watch: the same, to show this screen (F6, F7 and F8 ask for it).
    void requestScreen(ShownScreen screen);
    int reloadCount() const { return reloads_; }
    // With --watch: the panel of the problems the check and the game found; null otherwise.
    const ProblemsPanel* problemsPanel() const { return panel_.get(); }
    bool reloadPending() const { return reloadPending_; }
    bool watcherSettling() const { return watcher_ && watcher_->settling(); }

  private:
    // The main window's creation and destruction steps: the media system (audio device and
    // video) lives between them.
    void FormCreate();
    void FormDestroy();
    void activate();
    void finishInspection();
    std::optional<ErrorPlace> RecordErrorPlace(const EngineError& error);
    void end(int exitCode);
    void buildScene(ShownScreen screen);
    ShownScreen shownScreen() const;
    void onKey(Key key);
    // With --watch: the check of the game just built, once, and the problems panel.
    void showProblems();
    void noteClickLine(const ScenarioPlace& line);
    std::string gameFolder() const;
    bool canReloadNow() const;
    void tryReload();
    void reload();
    void connectGame();
    // Reading aloud on or off (F2); the speech service starts the first time it is needed.
    void setReadingAloud(bool on);

    Options options_;
    std::string programPath_;
    QtMainWindow window_;
    InspectionLog log_;
    std::unique_ptr<Reporter> reporter_;
    std::unique_ptr<ProgramLauncher> launcher_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<MediaSystem> media_;
    std::unique_ptr<SpeechOutput> speech_;
    bool ending_ = false;

    std::unique_ptr<GameWatcher> watcher_;
    QTimer retry_;  // asks again for a reload that had to wait for a click script
    int reloads_ = 0;
    bool reloadPending_ = false;
    bool building_ = false;
    bool scriptRunning_ = false;
    bool scriptWaiting_ = false;
    std::optional<ShownScreen> requestedScreen_;
    WatchProblems problems_;
    std::unique_ptr<ProblemsPanel> panel_;
};

}  // namespace velmora
