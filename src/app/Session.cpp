#include "app/Session.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <iostream>

#include "authoring/GameCheck.h"
#include "desktop/QtSupport.h"
#include "interaction/ReadAloud.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "session/Inspection.h"
#include "session/InspectionRun.h"
#include "session/Keyboard.h"
#include "session/Shell.h"
#include "session/Walkthrough.h"

namespace velmora {
namespace {

// The next game of a chain keeps the window sizes this run was given. A headless run is a tool's
// run, while the next game is for the player: it does not inherit the offscreen display and the
// silent audio output that --headless chose.
SelfProgram nextGameProgram(const Options& options) {
    SelfProgram self;
    if (options.client)
        self.arguments.insert(self.arguments.end(), {"--client", SizeText(*options.client)});
    if (options.screen)
        self.arguments.insert(self.arguments.end(), {"--screen", SizeText(*options.screen)});
    // A player who needs the game read aloud needs the next one read aloud too.
    if (options.speak) self.arguments.push_back("--speak");
    if (options.headless) self.droppedVariables = {"QT_QPA_PLATFORM", "SDL_AUDIODRIVER"};
    return self;
}

}  // namespace

Session::Session(Options options, std::string programPath,
                 std::unique_ptr<ProgramLauncher> launcher)
    : options_(std::move(options)),
      programPath_(std::move(programPath)),
      window_(WindowGeometry{options_.client, options_.screen}),
      launcher_(launcher ? std::move(launcher) : createSystemLauncher(nextGameProgram(options_))) {
    if (options_.inspecting())
        reporter_ = std::make_unique<RecordingReporter>(log_);
    else
        reporter_ = std::make_unique<ReportWindow>(window_, log_);
    game_ = std::make_unique<Game>(window_, *reporter_, *launcher_);
    FormCreate();

    const bool inspecting = options_.inspecting();
    window_.setErrorSink([this, inspecting](const EngineError& error) {
        const std::string message = error.what();
        log_.errors.push_back(message);
        const std::optional<ErrorPlace> place = RecordErrorPlace(error);
        if (panel_) {
            // Shown before the error box, so the author reads it while the box waits.
            problems_.addError(building_ ? ErrorSource::Build : ErrorSource::Click, message, place);
            showProblems();
        }
        if (!inspecting) QMessageBox::critical(window_.widget(), "Error", toQString(message));
    });
    if (options_.watch) {
        watcher_ = std::make_unique<GameWatcher>([this] { requestReload(); });
        retry_.setSingleShot(true);
        retry_.setInterval(100);
        QObject::connect(&retry_, &QTimer::timeout, [this] { tryReload(); });
        panel_ = std::make_unique<ProblemsPanel>(window_.widget());
    }
    connectGame();
    window_.setOnKey([this](Key key) { onKey(key); });
    // Switched on before the build, so the scene is read as soon as it stands.
    if (options_.speak) setReadingAloud(true);
    window_.setOnFirstActivation([this] { activate(); });
    window_.setOnClose([this] { FormClose(*game_); });
}

// Standard error and the dump name the record an error came from; the box keeps the message.
std::optional<ErrorPlace> Session::RecordErrorPlace(const EngineError& error) {
    std::optional<ErrorPlace> place = PlaceOfError(error, game_->shell.StartDir);
    if (!place) return place;
    log_.errorPlaces.push_back(*place);
    std::cerr << cp1251ToUtf8(ErrorPlaceLine(*place)) << std::endl;
    return place;
}

Session::~Session() {
    FormDestroy();
}

void Session::FormCreate() {
    NoticeSink notice;
    if (options_.verbose)
        notice = [name = ProgramFileName(programPath_)](const std::string& text) {
            std::cerr << name << ": " << text << std::endl;
        };
    // A verbose run says at start what the sound falls back on; otherwise the media libraries
    // and the audio device are opened with the first sound or video, so a scene without them
    // starts sooner.
    media_ = notice ? createMediaSystem(window_.videoSurface(), notice)
                    : createMediaSystemOnFirstUse(window_.videoSurface());
    game_->attachMedia(*media_);
}

// The keyboard's and the reader's hooks into the game; a reload makes a new game.
void Session::connectGame() {
    ConnectKeyboard(*game_, window_);
    if (speech_) game_->attachSpeech(*speech_);
    if (panel_) game_->onClickLine = [this](const ScenarioPlace& line) { noteClickLine(line); };
}

// F2 reads aloud; F5 to F8 are the author's keys, and do nothing unless the game is watched.
void Session::onKey(Key key) {
    if (key == Key::F2) return setReadingAloud(!game_->readingAloud);
    if (!watcher_) return;
    switch (key) {
        case Key::F5:
            return requestReload();
        case Key::F6:
            return requestScreen(ShownScreen::Victory);
        case Key::F7:
            return requestScreen(ShownScreen::Lost);
        case Key::F8:
            return requestScreen(ShownScreen::Main);
        default:
            return;
    }
}

void Session::setReadingAloud(bool on) {
    SwitchReadingAloud(*game_, speech_, on);
}

void Session::FormDestroy() {
    // The media system frees the video before it closes the audio device; both go before the
    // window.
    media_.reset();
}

int Session::run() {
    QApplication::setQuitOnLastWindowClosed(!options_.inspecting());
    window_.show();
    const int exitCode = QApplication::exec();
    FormDestroy();
    return exitCode;
}

void Session::activate() {
    try {
        buildScene(ShownScreen::Main);
    } catch (const ProgramEnding&) {
        if (options_.dump) WriteInspection(*options_.dump, *game_, window_, log_);
        end(0);
        return;
    }
    if (options_.inspecting()) finishInspection();
}

void Session::buildScene(ShownScreen screen) {
    building_ = true;
    problems_.startBuild();
    try {
        ActivateScreen(*game_, programPath_, screen);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    if (!watcher_) return;
    watcher_->watch(game_->shell.DataDir);
    // The check runs once the new scene is on the screen (unless an error box ran it already).
    QTimer::singleShot(0, window_.widget(), [this, build = reloads_] {
        if (build == reloads_) showProblems();
    });
}

ShownScreen Session::shownScreen() const {
    if (!game_->outcomeShown) return ShownScreen::Main;
    return game_->shell.OutcomeIsVictory ? ShownScreen::Victory : ShownScreen::Lost;
}

std::string Session::gameFolder() const {
    const ShellState& shell = game_->shell;
    std::string folder =
        shell.DataDir.substr(std::min(shell.StartDir.size(), shell.DataDir.size()));
    if (!folder.empty() && folder.back() == PathSeparator) folder.pop_back();
    return folder;
}

void Session::showProblems() {
    if (!panel_ || game_->shell.DataDir.empty()) return;
    const std::string folder = gameFolder();
    if (!problems_.checked()) {
        DiagnosticList findings = CheckGame(game_->shell.DataDir);
        std::cerr << SummaryLine(findings, folder);
        problems_.setFindings(folder, std::move(findings));
        for (const ProblemLine& line : problems_.findingLines()) std::cerr << ProblemText(line);
        std::cerr.flush();
    }
    panel_->show(cp1251ToUtf8(folder), problems_.lines());
}

void Session::noteClickLine(const ScenarioPlace& line) {
    const std::string& dataDir = game_->shell.DataDir;
    if (!line.path.starts_with(dataDir)) return;
    const std::vector<ProblemLine> met =
        problems_.addClickLine(line.path.substr(dataDir.size()), line.line, line.record);
    if (met.empty()) return;
    for (const ProblemLine& problem : met) std::cerr << ProblemText(problem);
    std::cerr.flush();
    panel_->show(cp1251ToUtf8(gameFolder()), problems_.lines());
}

void Session::requestReload() {
    reloadPending_ = true;
    tryReload();
}

void Session::requestScreen(ShownScreen screen) {
    requestedScreen_ = screen;
    requestReload();
}

bool Session::canReloadNow() const {
    // A click script that pauses handles events meanwhile: its game must outlive it. A
    // walkthrough lets the game be rebuilt only during its wait steps.
    return !building_ && game_->busyButtons.empty() && (!scriptRunning_ || scriptWaiting_) &&
           !ending_;
}

void Session::tryReload() {
    if (!reloadPending_) return;
    if (!canReloadNow()) {
        // A walkthrough's next wait step reloads; a click script is asked again shortly.
        if (!scriptRunning_ && !ending_) retry_.start();
        return;
    }
    reload();
}

void Session::reload() {
    reloadPending_ = false;
    ++reloads_;
    const ShownScreen screen = requestedScreen_.value_or(shownScreen());
    requestedScreen_.reset();
    // Everything of the old game goes, as when the program ends: media, controls, colour,
    // and what was reported. The result file is left as it is.
    const bool readingAloud = game_->readingAloud;
    FormDestroy();
    game_.reset();
    window_.destroyAllExcept([](const Control&) { return false; });
    window_.setColor(colors::BtnFace);
    log_ = InspectionLog{};
    game_ = std::make_unique<Game>(window_, *reporter_, *launcher_);
    FormCreate();
    connectGame();
    if (readingAloud) SetReadingAloud(*game_, true);
    try {
        buildScene(screen);
    } catch (const ProgramEnding&) {
        if (options_.dump) WriteInspection(*options_.dump, *game_, window_, log_);
        end(0);
    }
}

void Session::finishInspection() {
    const ScriptTarget target{[this]() -> Game& { return *game_; }, window_, log_,
                              [this](bool waiting) {
                                  scriptWaiting_ = waiting;
                                  if (waiting) tryReload();
                              },
                              options_.writeOnlyIn};
    scriptRunning_ = options_.script.has_value();
    const int exitCode = FinishInspection(options_, target);
    scriptRunning_ = false;
    end(exitCode);
}

void Session::end(int exitCode) {
    if (ending_) return;
    ending_ = true;
    QTimer::singleShot(0, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace velmora
