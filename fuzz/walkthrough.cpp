// Walkthrough scripts and their "expect" steps, run against the demo game on an offscreen
// window: the input is the script. Steps that would wait or write are made harmless first:
// "wait N" waits 0 ms, and "dump" and "screenshot" write into the scratch folder whatever file
// they name.
#include <sstream>

#include "FuzzSupport.h"
#include "scene/Builders.h"
#include "session/InspectionLog.h"
#include "session/Keyboard.h"
#include "session/Walkthrough.h"

namespace velmora::fuzz {
namespace {

const std::string& DemoFolder() {
    static const std::string folder = [] {
        const std::string made = ScratchFolder("demo");
        CopyDemoGame(made, {});
        return made;
    }();
    return folder;
}

// The line with its waits shortened and its files redirected; an incomplete step stays as it
// is, so its error is still found.
std::string Harmless(const std::string& line) {
    std::istringstream words(line);
    std::string verb, argument;
    words >> verb >> argument;
    if (argument.empty()) return line;
    if (verb == "wait") return "wait 0";
    if (verb == "dump") return "dump " + Scratch().file("dump.json");
    if (verb == "screenshot") return "screenshot " + Scratch().file("screenshot.png");
    return line;
}

std::string HarmlessScript(std::string_view input) {
    std::string script;
    for (const std::string_view line : SplitInput(input, '\n', input.size() + 1))
        script += Harmless(std::string(line)) + "\n";
    return script;
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    const std::string& folder = DemoFolder();
    Scratch().write("script.walk", HarmlessScript(AsText(data, size)));

    InspectionLog log;
    RecordingReporter reporter(log);
    FuzzGame fx(folder, &reporter);
    fx.window.setErrorSink([&log](const std::string& message) { log.errors.push_back(message); });
    ConnectKeyboard(fx.game, fx.window);
    fx.window.show();
    fx.window.runHandler([&] { BuildMainScene(fx.game); });
    const ScriptTarget target{[&fx]() -> Game& { return fx.game; }, fx.window, log};
    RunScript(Scratch().file("script.walk"), target);
    return 0;
}
