#include "app/Session.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>

#include "app/Inspection.h"
#include "app/Shell.h"
#include "app/Walkthrough.h"
#include "platform/Encoding.h"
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
        RecordErrorPlace(message);
        if (!inspecting) QMessageBox::critical(window_.widget(), "Error", toQString(message));
    });
    window_.setOnFirstActivation([this] { activate(); });
    window_.setOnClose([this] { FormClose(*game_); });
}

// Standard error and the dump name the record an error came from; the box keeps the message.
void Session::RecordErrorPlace(const std::string& message) {
    const std::optional<ErrorPlace> place = PlaceOfError(message, game_->shell.StartDir);
    if (!place) return;
    log_.errorPlaces.push_back(*place);
    std::cerr << cp1251ToUtf8(ErrorPlaceLine(*place)) << std::endl;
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
