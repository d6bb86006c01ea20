/*
 * Sets up a browser play session and starts it. The constructor makes the window, a reporter, the
 * game, the media, the keyboard and read-aloud hooks, and the close and resize handlers. When
 * inspecting, the reporter and errors go to a log; otherwise they show in the browser's alert box.
 * start() activates the main screen and waits until it is shown, then either returns StillPlaying
 * or runs the inspection.
 */
#include "web/player/WebSession.h"

#include <emscripten.h>

#include <iostream>

#include "interaction/ReadAloud.h"
#include "platform/Encoding.h"
#include "session/Inspection.h"
#include "session/InspectionRun.h"
#include "session/Keyboard.h"
#include "session/SceneRelayout.h"
#include "session/Shell.h"
#include "session/Walkthrough.h"

namespace velmora {
namespace {

// clang-format off
EM_JS(void, js_alert, (const char* text), { alert(UTF8ToString(text)); });
// clang-format on

// The missing-file report in the browser's message box.
class PageReporter : public Reporter {
  public:
    // A fatal missing file ends the program by throwing ProgramEnding once the alert is dismissed;
    // start() catches it.
    void ReportMissingFile(const std::string& path, Severity severity) override {
        js_alert(cp1251ToUtf8(missingFileText(path)).c_str());
        if (severity == Severity::Fatal) throw ProgramEnding{};
    }
};

}  // namespace

WebSession::WebSession(Options options, std::string programPath)
    : options_(std::move(options)),
      programPath_(std::move(programPath)),
      window_(options_.client, options_.screen),
      launcher_(createSystemLauncher()) {
    // The reporter is made before game_, which is given it by reference.
    if (options_.inspecting())
        reporter_ = std::make_unique<RecordingReporter>(log_);
    else
        reporter_ = std::make_unique<PageReporter>();
    game_ = std::make_unique<Game>(window_, *reporter_, *launcher_);
    media_ = createMediaSystem(nullptr);
    game_->attachMedia(*media_);
    const bool inspecting = options_.inspecting();
    // Every error is logged. Its place, when PlaceOfError finds one, is logged and printed to
    // standard error. Only a session that is not inspecting alerts the player.
    window_.setErrorSink([this, inspecting](const EngineError& error) {
        const std::string message = error.what();
        log_.errors.push_back(message);
        if (const std::optional<ErrorPlace> place = PlaceOfError(error, game_->shell.StartDir)) {
            log_.errorPlaces.push_back(*place);
            std::cerr << cp1251ToUtf8(ErrorPlaceLine(*place)) << std::endl;
        }
        if (!inspecting) js_alert(("Error\n\n" + cp1251ToUtf8(message)).c_str());
    });
    ConnectKeyboard(*game_, window_);
    window_.setOnKey([this](Key key) {
        if (key == Key::F2) setReadingAloud(!game_->readingAloud);
    });
    if (options_.speak) setReadingAloud(true);
    window_.setOnClose([this] { FormClose(*game_); });
    window_.setOnResize([this] { window_.runHandler([this] { RelayOutScene(*game_); }); });
}

WebSession::~WebSession() {
    // The media go before the window.
    media_.reset();
}

void WebSession::setReadingAloud(bool on) {
    SwitchReadingAloud(*game_, speech_, on);
}

bool WebSession::inspect(const std::string& file) {
    return WriteInspection(file, *game_, window_, log_);
}

// A program that ends while its first screen is activated returns 0, after writing the dump if one
// was asked for.
int WebSession::start() {
    try {
        ActivateScreen(*game_, programPath_, ShownScreen::Main);
    } catch (const ProgramEnding&) {
        if (options_.dump) WriteInspection(*options_.dump, *game_, window_, log_);
        return 0;
    }
    window_.waitUntilShown();
    // A playing session returns here with its first screen shown; only an inspecting one goes on
    // to FinishInspection.
    if (!options_.inspecting()) return StillPlaying;
    const ScriptTarget target{[this]() -> Game& { return *game_; }, window_, log_, [](bool) {},
                              options_.writeOnlyIn};
    return FinishInspection(options_, target);
}

}  // namespace velmora
