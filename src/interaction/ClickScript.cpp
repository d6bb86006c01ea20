#include "interaction/ClickScript.h"

#include "interaction/Commands.h"
#include "interaction/ElementRef.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "scenario/Lookup.h"
#include "scenario/ScenarioFiles.h"
#include "scenario/Strings.h"
#include "scene/Buttons.h"

namespace velmora {
namespace {

// The text between a line's first `from` marker and the first `to` after it, trimmed; empty
// unless the line holds both. Every marker is searched from the start of the line.
std::string linePart(const std::string& line, std::string_view from, std::string_view to) {
    if (line.find(from) == std::string::npos || line.find(to) == std::string::npos) return "";
    return TrimSpaces(TextBefore(TextAfter(line, from), to));
}

// Keeps a button alive while its click script runs, even if an outcome screen started by
// another click clears the scene meanwhile.
class BusyButton {
  public:
    BusyButton(Game& game, const ImageControl& button) : game_(game), id_(button.id()) {
        game_.busyButtons.push_back(id_);
    }
    ~BusyButton() {
        auto& busy = game_.busyButtons;
        for (auto it = busy.rbegin(); it != busy.rend(); ++it) {
            if (*it == id_) {
                busy.erase(std::next(it).base());
                break;
            }
        }
    }
    BusyButton(const BusyButton&) = delete;
    BusyButton& operator=(const BusyButton&) = delete;

  private:
    Game& game_;
    ControlId id_;
};

// Runs one line of a click script through run(line): the author's tools hear of the line first,
// and an error its commands raise names it.
template <class Run>
auto RunLine(Game& game, const ScenarioPlace& line, Run&& run) {
    if (game.onClickLine) game.onClickLine(line);
    return AtPlace(line, [&] { return run(line.record); });
}

void runGroup(Game& game, const std::string& file, const std::string& key) {
    const int count = CountLinesNoCase(file, key);
    for (int j = 1; j <= count; ++j) {
        const std::optional<ScenarioPlace> place = FindNthPlacedLineNoCase(file, key, j);
        if (!place) continue;
        RunLine(game, *place, [&](const std::string& line) {
            const ElementRef ref = ResolveElementRef(game, line, key, "#");
            const std::string command = linePart(line, "#", "^");
            if (!command.empty()) RunCommand(game, ref, command);
        });
    }
}

// The main command of a click line, then its success or failure branch; false when the main
// command failed.
bool RunClickLine(Game& game, const std::string& line, const std::string& clickKey) {
    bool ok = true;
    const ElementRef main = ResolveElementRef(game, line, clickKey, "#");
    const std::string command = linePart(line, "#", "^");
    if (!command.empty()) ok = RunCommand(game, main, command);

    const ElementRef branch =
        ok ? ResolveElementRef(game, line, "^", "&") : ResolveElementRef(game, line, "+", "=");
    const std::string branchCommand = ok ? linePart(line, "&", "+") : linePart(line, "=", "~");
    if (!branchCommand.empty()) RunCommand(game, branch, branchCommand);
    return ok;
}

bool ChecksField(Game& game, ImageControl& button, const EditControl& field) {
    const std::string file = ButtonRecordsFile(game, button.name());
    const std::string clickKey = "*button" + ButtonNumberText(button.name()) + "*click*";
    const int count = CountLinesNoCase(file, clickKey);
    for (int i = 1; i <= count; ++i) {
        const std::string line = FindNthLineNoCase(file, clickKey, i);
        if (LowerAscii(linePart(line, "#", "^")) != "checktext") continue;
        if (ResolveElementRef(game, line, clickKey, "#").element.get() == &field) return true;
    }
    return false;
}

}  // namespace

ImageControl* ButtonCheckingField(Game& game, const EditControl& field) {
    for (const Handle<ImageControl>& slot : game.collections.Buttons) {
        ImageControl* button = slot.get();
        if (button && button->visible() && ChecksField(game, *button, field)) return button;
    }
    return nullptr;
}

void AllButtonsClick(Game& game, ImageControl& button) {
    game.ClickedControl = game.window.handle(button);
    const BusyButton busy(game, button);
    // The file and the number are taken once, when the click begins.
    const std::string file = ButtonRecordsFile(game, button.name());
    const std::string prefix = "*button" + ButtonNumberText(button.name());
    const std::string clickKey = prefix + "*click*";
    bool allGood = true;
    if (!fileExists(file)) return;
    // One version of each file from one pause to the next: a script of thousands of commands
    // looks at its file on disk once, not at each line.
    const ScenarioSnapshot oneVersionOfEachFile;

    const int count = CountLinesNoCase(file, clickKey);
    for (int i = 1; i <= count; ++i) {
        const std::optional<ScenarioPlace> place = FindNthPlacedLineNoCase(file, clickKey, i);
        if (!place) continue;
        const bool ok = RunLine(game, *place, [&](const std::string& line) {
            return RunClickLine(game, line, clickKey);
        });
        if (!ok) allGood = false;
    }
    runGroup(game, file, prefix + (allGood ? "*clickALLGOOD*" : "*clickALLBAD*"));
}

}  // namespace velmora
