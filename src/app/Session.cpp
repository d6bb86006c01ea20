#include "app/Session.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>

#include "app/Inspection.h"
#include "app/Keyboard.h"
#include "app/Shell.h"
#include "app/Walkthrough.h"
#include "interaction/ReadAloud.h"
#include "platform/Errors.h"
#include "platform/QtSupport.h"

namespace velmora {
namespace {

std::string sizeText(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The next game of a chain keeps the window sizes this run was given. A headless run is a tool's
// run, while the next game is for the player: it does not inherit the offscreen display and the
// silent audio output that --headless chose.
SelfProgram nextGameProgram(const Options& options) {
    SelfProgram self;
    if (options.client)
        self.arguments.insert(self.arguments.end(), {"--client", sizeText(*options.client)});
    if (options.screen)
        self.arguments.insert(self.arguments.end(), {"--screen", sizeText(*options.screen)});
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
    window_.setErrorSink([this, inspecting](const std::string& message) {
        log_.errors.push_back(message);
        if (!inspecting) QMessageBox::critical(window_.widget(), "Error", toQString(message));
    });
    ConnectKeyboard(*game_, window_);
    window_.setOnKey([this](Key key) {
        if (key == Key::F2) setReadingAloud(!game_->readingAloud);
    });
    // Switched on before the build, so the scene is read as soon as it stands.
    if (options_.speak) setReadingAloud(true);
    window_.setOnFirstActivation([this] { activate(); });
    window_.setOnClose([this] { FormClose(*game_); });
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
    media_ = createMediaSystem(window_.videoSurface(), notice);
    game_->attachMedia(*media_);
}

void Session::setReadingAloud(bool on) {
    if (on && !speech_) {
        speech_ = createSystemSpeech();
        game_->attachSpeech(*speech_);
        // Said once; the game goes on silently, and F2 still switches the reading on and off.
        if (!speech_->available())
            std::cerr << "No speech engine is available: the game goes on without reading aloud."
                      << std::endl;
    }
    SetReadingAloud(*game_, on);
}

void Session::FormDestroy() {
    // The media system frees the video before it closes the audio device; both go before the
    // window.
    media_.reset();
}

int Session::run() {
    QApplication::setQuitOnLastWindowClosed(!options_.inspecting());
    window_.show();
    return QApplication::exec();
}

void Session::activate() {
    try {
        FormActivate(*game_, programPath_);
    } catch (const ProgramEnding&) {
        if (options_.dump) WriteInspection(*options_.dump, *game_, window_, log_);
        end(0);
        return;
    }
    if (options_.inspecting()) finishInspection();
}

void Session::finishInspection() {
    if (options_.script) {
        const ScriptResult result = RunScript(*options_.script, *game_, window_, log_);
        if (!result.ok) {
            std::cerr << result.error << std::endl;
            end(3);
            return;
        }
        if (options_.dump) WriteInspection(*options_.dump, *game_, window_, log_);
        if (!result.closed) window_.close();
        end(0);
        return;
    }
    if (options_.dump && !WriteInspection(*options_.dump, *game_, window_, log_)) {
        std::cerr << "cannot write " << *options_.dump << std::endl;
        end(1);
        return;
    }
    end(0);
}

void Session::end(int exitCode) {
    if (ending_) return;
    ending_ = true;
    QTimer::singleShot(0, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace velmora
