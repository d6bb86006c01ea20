/*
 * Carries out the commands of click scripts. RunCommand lower-cases a command, tests it against
 * each command word and hands the element reference to a helper. Element commands act on the
 * resolved control and, for a text, on its further lines in the text collections. Commands with an
 * argument read it from the original command, so file names keep their letter case. Only a failed
 * answer check makes the result false.
 */
#include "interaction/Commands.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "interaction/AnswerCheck.h"
#include "interaction/MediaPlayback.h"
#include "interaction/ReadAloud.h"
#include "outcome/OutcomeScreen.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Launcher.h"
#include "platform/Reporting.h"
#include "scenario/Convert.h"
#include "scenario/ScenarioFiles.h"
#include "scenario/Strings.h"

namespace velmora {
namespace {

bool contains(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

// The text after the command's first `length` characters, trimmed.
std::string argument(const std::string& command, std::size_t length) {
    // Assumes the command word fills the first `length` characters: "pause 20" with length 5 gives
    // "20". A command no longer than that gives an empty argument.
    return command.size() > length ? TrimSpaces(std::string_view(command).substr(length)) : "";
}

// The lines of a text after its first, which is the element itself.
void forEachFurtherLine(Game& game, const ElementRef& ref,
                        const std::function<void(LabelControl&)>& act) {
    if (ref.kind != ElementKind::Text) return;
    const Collections& c = game.collections;
    if (ref.index < 0 || ref.index >= static_cast<int>(c.TextIndex.size())) return;
    const TextEntry entry = c.TextIndex[ref.index];
    for (int p = entry.FirstLine + 1; p < entry.FirstLine + entry.LineCount; ++p) {
        if (p < 0 || p >= static_cast<int>(c.TextLines.size())) break;
        if (LabelControl* line = c.TextLines[p].get()) act(*line);
    }
}

void forEachLine(Game& game, const ElementRef& ref, const std::function<void(LabelControl&)>& act) {
    if (auto* first = dynamic_cast<LabelControl*>(ref.element.get())) act(*first);
    forEachFurtherLine(game, ref, act);
}

void setVisibility(Game& game, const ElementRef& ref, bool visible) {
    if (ref.kind == ElementKind::Video) {
        // A video reference does not show its window directly: playing opens VideoFileName and
        // shows the window, and stopping hides it.
        visible ? PlayVideo(game) : StopVideo(game);
        return;
    }
    Control* element = ref.element.get();
    // Taken before the change, so a text or picture is read aloud only when it was hidden and now
    // appears.
    const bool appears = visible && element && !element->visible();
    if (element) element->setVisible(visible);
    forEachFurtherLine(game, ref, [visible](LabelControl& line) { line.setVisible(visible); });
    // Read only after the further lines are shown, since the reader skips lines that are not
    // visible.
    if (appears) ReadShownElement(game, ref);
}

void bringToFront(Game& game, const ElementRef& ref) {
    if (Control* element = ref.element.get()) game.window.bringToFront(*element);
    forEachFurtherLine(game, ref, [&game](LabelControl& line) { game.window.bringToFront(line); });
}

void textColor(Game& game, const ElementRef& ref, const std::string& lower) {
    Control* element = ref.element.get();
    if (auto* field = dynamic_cast<EditControl*>(element)) {
        // An empty field keeps its colour, and its colour text is not even converted.
        if (TrimSpaces(field->text()).empty()) return;
        Font font = field->font();
        font.color = ColorFromText(CommandColorText(lower));
        field->setFont(font);
    } else if (auto* list = dynamic_cast<ListControl*>(element)) {
        Font font = list->font();
        font.color = ColorFromText(CommandColorText(lower));
        list->setFont(font);
    } else if (ref.kind == ElementKind::Text) {
        const Color color = ColorFromText(CommandColorText(lower));
        forEachLine(game, ref, [color](LabelControl& line) {
            Font font = line.font();
            font.color = color;
            line.setFont(font);
        });
    }
}

void backColor(Game& game, const ElementRef& ref, const std::string& lower) {
    Control* element = ref.element.get();
    if (auto* field = dynamic_cast<EditControl*>(element)) {
        field->setColor(ColorFromText(CommandColorText(lower)));
    } else if (auto* list = dynamic_cast<ListControl*>(element)) {
        list->setColor(ColorFromText(CommandColorText(lower)));
    } else if (ref.kind == ElementKind::Text) {
        const Color color = ColorFromText(CommandColorText(lower));
        forEachLine(game, ref, [color](LabelControl& line) { line.setColor(color); });
    }
}

// Tenths of a second in milliseconds. A number too large for a wait in milliseconds waits as
// long as a wait can, rather than overflowing into a short or negative one.
int pauseMilliseconds(std::int32_t tenths) {
    // Widened to 64 bits before multiplying. 25 tenths give 2500, while 30,000,000 tenths give
    // 3,000,000,000, above the int maximum 2,147,483,647, and are cut to that maximum.
    const std::int64_t milliseconds = std::int64_t{tenths} * 100;
    return static_cast<int>(std::min<std::int64_t>(milliseconds, std::numeric_limits<int>::max()));
}

void pause(Game& game, const std::string& command) {
    const std::int32_t tenths = IntOrZero(argument(command, 5));
    // What earlier commands changed is drawn first; a click made during the wait runs its
    // whole script in the second pass, before this script goes on, with the files as they are.
    const ScenarioSnapshotGap othersRunMeanwhile;
    game.window.processMessages();
    // Zero or negative tenths skip the sleep, but waiting messages are still processed.
    if (tenths > 0) game.window.sleep(pauseMilliseconds(tenths));
    game.window.processMessages();
}

void playSound(Game& game, const std::string& command) {
    const std::string name = argument(command, 9);
    // A missing sound file is skipped without a report, unlike a missing video.
    if (!name.empty() && fileExists(game.dataFile(name))) PlayAudio(game, game.dataFile(name));
}

void playVideo(Game& game, const std::string& command) {
    const std::string name = argument(command, 9);
    if (name.empty()) return;
    // Stored before the existence check, because PlayVideo opens whatever VideoFileName holds.
    game.VideoFileName = game.dataFile(name);
    if (!fileExists(game.VideoFileName)) {
        game.reporter.ReportMissingFile(game.VideoFileName, Severity::NotFatal);
        return;
    }
    PlayVideo(game);
}

void startProgram(Game& game, const std::string& command) {
    std::string path = argument(command, 12);
    // Paths are written relative to the scenario folder, whose parent is StartDir.
    if (path.starts_with("..\\") || path.starts_with("../"))
        path = game.shell.StartDir + path.substr(3);
    // A Windows program missing here still leads on when its game's scenario folder lies
    // beside it: that game is played next.
    if (!fileExists(path) && !nextGameName(path)) {
        game.reporter.ReportMissingFile(path, Severity::NotFatal);
        return;
    }
    // Splits at the last slash of either kind: "C:\games\run.exe" gives "run.exe" and "C:\games\".
    // A bare name leaves LaunchDir empty.
    const auto separator = path.find_last_of("\\/");
    game.shell.LaunchFileName = separator == std::string::npos ? path : path.substr(separator + 1);
    game.shell.LaunchDir = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    game.shell.LaunchOnClose = true;
    game.window.close();
}

bool checkText(Game& game, const ElementRef& ref) {
    if (ref.text.empty()) return true;
    auto* field = dynamic_cast<EditControl*>(ref.element.get());
    // Only a text window can be checked; the exception ends the click script.
    if (!field) throw TypecastError();
    return EditCheck(game, *field, ref.text);
}

}  // namespace

std::string CommandColorText(const std::string& lower) {
    std::string color;
    // When both markers appear, the "$" form wins because it is assigned last, and with neither
    // the result is empty. "textcolor clred" gives "clred".
    if (contains(lower, "cl")) color = "cl" + TextAfter(lower, "cl");
    if (contains(lower, "$")) color = "$" + TextAfter(lower, "$");
    return color;
}

bool RunCommand(Game& game, const ElementRef& ref, const std::string& command) {
    bool ok = true;
    // A reference that was written but names no live element stops even the commands that need no
    // element.
    if (!ref.text.empty() && !ref.element) return ok;
    const std::string lower = LowerAscii(command);
    const bool hasElement = !ref.text.empty();

    // The tests are independent rather than chained, so a command containing several words runs
    // each of them. Exact words must match the whole text; the rest match anywhere in it.
    if (hasElement && lower == "visible") setVisibility(game, ref, true);
    if (hasElement && lower == "invisible") setVisibility(game, ref, false);
    if (hasElement && lower == "bringtofront") bringToFront(game, ref);
    if (hasElement && contains(lower, "textcolor")) textColor(game, ref, lower);
    if (hasElement && contains(lower, "backcolor")) backColor(game, ref, lower);
    if (contains(lower, "pause")) pause(game, command);
    if (contains(lower, "playsound")) playSound(game, command);
    if (contains(lower, "playvideo ")) playVideo(game, command);
    if (contains(lower, "startprogram ")) startProgram(game, command);
    if (hasElement && lower == "checktext" && !checkText(game, ref)) ok = false;
    // The outcome screen takes the clicked control from the game, not from the reference.
    if (lower == "victory") {
        game.shell.OutcomeIsVictory = true;
        ShowOutcomeScreen(game, game.ClickedControl);
    } else if (lower == "lost") {
        game.shell.OutcomeIsVictory = false;
        ShowOutcomeScreen(game, game.ClickedControl);
    }
    return ok;
}

}  // namespace velmora
