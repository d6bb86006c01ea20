/*
 * Checks one expectation line against the live game. The first word picks the kind of check, and
 * the rest names an element or a value. Checker hands each kind to its own method. Each method
 * returns an ExpectationCheck that either carries a script error for a malformed line, or an
 * expected text, a found text and a pass flag. Element names go through FindScriptElement, which
 * accepts script references such as "picture3" as well as control names. Words arrive in UTF-8 and
 * are converted to the engine's single-byte code page for comparing, then back to UTF-8 for what
 * is reported.
 */
#include "session/Expectations.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "interaction/ElementRef.h"
#include "outcome/OutcomeScreen.h"
#include "platform/Encoding.h"
#include "platform/Media.h"
#include "scenario/Convert.h"
#include "scenario/Strings.h"
#include "scene/Game.h"
#include "session/InspectionLog.h"
#include "session/ScriptWords.h"

namespace velmora {
namespace {

// "picture3", "textwindow1", "video": the words click scripts use for elements.
bool isElementReference(const std::string& name) {
    // The loop returns on the first word that matches, so "textwindow" must come before "text".
    // Otherwise "textwindow1" would match "text" and fail on "window1".
    for (const std::string_view word :
         {"textwindow", "text", "picture", "list", "button", "shape"}) {
        // A bare word such as "picture" is skipped, while a matched word with anything but digits
        // after it, such as "picture3x", is no reference.
        if (!name.starts_with(word) || name.size() == word.size()) continue;
        return name.find_first_not_of("0123456789", word.size()) == std::string::npos;
    }
    // "video" is the only word accepted in any letter case; the numbered words are matched
    // case-sensitively.
    return LowerAscii(name) == "video";
}

// On an outcome screen "buttonN" is that screen's button N: the main scene's buttons are gone.
std::optional<int> outcomeButtonIndex(const Game& game, const std::string& name) {
    if (!game.outcomeShown || !name.starts_with("button")) return std::nullopt;
    const int number = IntOrZero(name.substr(6));
    // A number below 1 gives -1, which FindScriptElement treats as "not there" rather than as an
    // error.
    return number >= 1 ? std::optional<int>(number - 1) : std::optional<int>(-1);
}

std::string utf8(const std::string& cp1251) {
    return cp1251ToUtf8(cp1251);
}

// Every line of a text element, joined by blanks, as the player reads it.
std::string textOfTextElement(const Game& game, int index) {
    const Collections& c = game.collections;
    // An index out of range gives an empty text, not an absent one, so "expect text" compares
    // against ''.
    if (index < 0 || index >= static_cast<int>(c.TextIndex.size())) return "";
    const TextEntry& entry = c.TextIndex[index];
    std::string joined;
    for (int line = entry.FirstLine; line < entry.FirstLine + entry.LineCount; ++line) {
        // A range that runs past the stored labels ends the join instead of reading beyond them.
        if (line < 0 || line >= static_cast<int>(c.TextLines.size())) break;
        const LabelControl* label = c.TextLines[line].get();
        // An empty handle is skipped without adding a blank.
        if (!label) continue;
        if (!joined.empty()) joined += ' ';
        joined += label->caption();
    }
    return joined;
}

// A text button's caption, or null for any other control.
const ButtonCaption* buttonCaption(const Control& control) {
    return control.kind() == ControlKind::Image
               ? static_cast<const ImageControl&>(control).caption()
               : nullptr;
}

// The text a control shows: a label's or text button's caption, a field's text, a list's items
// one per "|".
std::optional<std::string> shownText(const Control& control) {
    // A text button is an image control, which the switch below does not cover, so it is checked
    // first.
    if (const ButtonCaption* caption = buttonCaption(control)) return caption->text;
    switch (control.kind()) {
        case ControlKind::Label:
            return static_cast<const LabelControl&>(control).caption();
        case ControlKind::Edit:
            return static_cast<const EditControl&>(control).text();
        case ControlKind::List: {
            std::string items;
            for (const std::string& item : static_cast<const ListControl&>(control).items())
                items += (items.empty() ? "" : "|") + item;
            return items;
        }
        default:
            return std::nullopt;
    }
}

// The colour an author gives an element: the text colour of texts, lists, fields and text
// buttons, the fill of a shape.
std::optional<Color> shownColor(const Control& control) {
    if (const ButtonCaption* caption = buttonCaption(control)) return caption->font.color;
    switch (control.kind()) {
        case ControlKind::Label:
            return static_cast<const LabelControl&>(control).font().color;
        case ControlKind::Edit:
            return static_cast<const EditControl&>(control).font().color;
        case ControlKind::List:
            return static_cast<const ListControl&>(control).font().color;
        case ControlKind::Shape:
            // A shape reports the colour of its fill brush.
            return static_cast<const ShapeControl&>(control).brush();
        default:
            return std::nullopt;
    }
}

// A file the engine formed from the scenario folder and a name matches the name the author
// wrote, in any letter case.
bool sameFile(const std::string& path, const std::string& written) {
    const std::string lowerPath = LowerAscii(path);
    const std::string lowerWritten = LowerAscii(written);
    if (lowerPath == lowerWritten) return true;
    // Otherwise the written name must be the whole last part of the path after a "/".
    // "data/star.png" matches "star.png", but "data/bigstar.png" does not.
    return lowerPath.size() > lowerWritten.size() && lowerPath.ends_with(lowerWritten) &&
           lowerPath[lowerPath.size() - lowerWritten.size() - 1] == '/';
}

std::string restOfLine(std::istringstream& words) {
    std::string rest;
    // Skips the blanks after the previous word, so the value is the rest of the line with its
    // inner blanks kept.
    words >> std::ws;
    std::getline(words, rest);
    return rest;
}

std::string colorText(Color color) {
    // Colours are compared and shown as their whole numeric value.
    return std::to_string(static_cast<std::int64_t>(color));
}

// The mark this run wrote: none until an outcome screen has been shown.
std::string writtenMark(const Game& game) {
    // Before any outcome screen the result file is not read at all, so a mark left by an earlier
    // run still gives "none".
    if (!game.outcomeShown) return "none";
    std::ifstream in(game.shell.StartDir + ResultFileName(game.shell.ExeBaseName));
    std::string mark;
    // A missing file or an empty file also gives "none".
    if (!in || !std::getline(in, mark)) return "none";
    // A CRLF line ending leaves "\r" behind, which is dropped so that "5\r" compares as "5".
    if (!mark.empty() && mark.back() == '\r') mark.pop_back();
    return mark;
}

class Checker {
  public:
    Checker(Game& game, const InspectionLog& log) : game_(game), log_(log) {}

    ExpectationCheck check(const std::string& words) {
        std::istringstream in(words);
        std::string what;
        in >> what;
        const ExpectationWord* word = FindExpectation(what);
        // An unknown first word is a script error, not a failed check.
        if (!word) return error(UnknownExpectationMessage(what));
        switch (word->kind) {
            case ExpectationKind::Visible:
            case ExpectationKind::Hidden:
                return visibility(what, restOfLine(in));
            case ExpectationKind::Text:
            case ExpectationKind::Color:
            case ExpectationKind::Picture: {
                std::string name;
                in >> name;
                return elementValue(what, name, restOfLine(in));
            }
            case ExpectationKind::Outcome:
                return outcome(restOfLine(in));
            case ExpectationKind::Mark:
                return mark(restOfLine(in));
            case ExpectationKind::Sound:
            case ExpectationKind::Video:
                return media(what, restOfLine(in));
            case ExpectationKind::Report:
                return report(restOfLine(in));
            case ExpectationKind::NoErrors:
                return noErrors();
        }
        // This is reached only for a kind value outside the cases listed above.
        return error(UnknownExpectationMessage(what));
    }

  private:
    static ExpectationCheck compare(std::string expected, std::string found, bool passed) {
        ExpectationCheck result;
        result.passed = passed;
        result.expected = std::move(expected);
        result.found = std::move(found);
        return result;
    }
    // Only scriptError is set here; passed and the texts keep whatever ExpectationCheck defaults
    // them to.
    static ExpectationCheck error(std::string message) {
        ExpectationCheck result;
        result.scriptError = std::move(message);
        return result;
    }

    ExpectationCheck visibility(const std::string& what, const std::string& name) {
        const ScriptElement element = FindScriptElement(game_, name);
        if (!element.error.empty()) return error(element.error);
        const std::string found = !element.control             ? "not there"
                                  : element.control->visible() ? "visible"
                                                               : "hidden";
        // An element that is not there is hidden from the player.
        const bool shown = found == "visible";
        // The check passes when the shown state matches the word, so "hidden x" passes both for a
        // hidden element and for a missing one.
        return compare(what + " " + name, found + " " + name, shown == (what == "visible"));
    }

    ExpectationCheck elementValue(const std::string& what, const std::string& name,
                                  const std::string& value) {
        if (name.empty()) return error("expect " + what + " needs an element");
        const ScriptElement element = FindScriptElement(game_, name);
        if (!element.error.empty()) return error(element.error);
        const std::string expected = what + " of " + name + " '" + value + "'";
        if (!element.control) return compare(expected, name + " is not there", false);
        if (what == "text") {
            // A text element is read across all its lines, joined; any other element is read
            // through shownText.
            const std::optional<std::string> text =
                element.isText ? textOfTextElement(game_, element.textIndex)
                               : shownText(*element.control);
            if (!text) return compare(expected, name + " shows no text", false);
            // The texts are compared in the engine's code page, and the found text is reported in
            // UTF-8.
            return compare(expected, "'" + utf8(*text) + "'", *text == utf8ToCp1251(value));
        }
        if (what == "color") {
            Color wanted = 0;
            try {
                wanted = ColorFromText(value);
            } catch (const std::exception&) {
                // A value that ColorFromText rejects is a script error, not a failed check.
                return error("'" + value + "' is no colour");
            }
            const std::optional<Color> color = shownColor(*element.control);
            if (!color) return compare(expected, name + " has no colour", false);
            // Both colours are shown as numbers, so this expected text replaces the colour as
            // written with its numeric value.
            return compare(what + " of " + name + " " + colorText(wanted), colorText(*color),
                           *color == wanted);
        }
        // Only a picture check is left at this point, and only image controls carry a picture
        // path.
        if (element.control->kind() != ControlKind::Image)
            return compare(expected, name + " is no picture", false);
        const std::string path = static_cast<ImageControl*>(element.control)->picturePath();
        return compare(expected, "'" + utf8(path) + "'", sameFile(path, utf8ToCp1251(value)));
    }

    ExpectationCheck outcome(const std::string& value) {
        if (value != "victory" && value != "lost" && value != "none")
            return error("expect outcome needs victory, lost or none");
        // Before any outcome screen the answer is "none", whatever OutcomeIsVictory holds.
        const std::string found = !game_.outcomeShown            ? "none"
                                  : game_.shell.OutcomeIsVictory ? "victory"
                                                                 : "lost";
        return compare("outcome " + value, "outcome " + found, found == value);
    }

    ExpectationCheck mark(const std::string& value) {
        if (value != "5" && value != "2" && value != "none")
            return error("expect mark needs 5, 2 or none");
        const std::string found = writtenMark(game_);
        return compare("mark " + value, "mark " + found, found == value);
    }

    ExpectationCheck media(const std::string& what, const std::string& value) {
        if (value.empty()) return error("expect " + what + " needs a file name or none");
        std::string found;
        if (what == "sound")
            found = game_.lastSoundRequested.value_or("");
        else
            found = game_.VideoFileName;
        // "none" passes only when nothing was requested, and any other value needs a sameFile
        // match.
        const bool passed = value == "none"
                                ? found.empty()
                                : !found.empty() && sameFile(found, utf8ToCp1251(value));
        return compare(what + " " + value, what + " " + (found.empty() ? "none" : utf8(found)),
                       passed);
    }

    ExpectationCheck report(const std::string& value) {
        if (value.empty()) return error("expect report needs a text");
        const std::string wanted = utf8ToCp1251(value);
        // The check passes when any report contains the text; on failure the latest report is
        // shown.
        for (const std::string& shown : log_.reports)
            if (shown.find(wanted) != std::string::npos) return compare("", "", true);
        return compare("a report with '" + value + "'",
                       log_.reports.empty() ? "no report" : "'" + utf8(log_.reports.back()) + "'",
                       false);
    }

    ExpectationCheck noErrors() {
        // Errors are looked at before reports. Either one fails the check, and the first one found
        // is shown.
        if (!log_.errors.empty())
            return compare("no errors", "error '" + utf8(log_.errors.front()) + "'", false);
        if (!log_.reports.empty())
            return compare("no errors", "report '" + utf8(log_.reports.front()) + "'", false);
        return compare("no errors", "no errors", true);
    }

    Game& game_;
    const InspectionLog& log_;
};

}  // namespace

ScriptElement FindScriptElement(Game& game, const std::string& name) {
    ScriptElement found;
    const std::string engineName = utf8ToCp1251(name);
    // Script words are resolved as element references, and anything else is looked up by control
    // name.
    if (isElementReference(name)) {
        const std::optional<int> outcomeButton = outcomeButtonIndex(game, name);
        // On an outcome screen, an index outside OutcomeButtons leaves the control null without an
        // error, so the element counts as not there.
        if (outcomeButton) {
            const auto& buttons = game.collections.OutcomeButtons;
            if (*outcomeButton >= 0 && *outcomeButton < static_cast<int>(buttons.size()))
                found.control = buttons[*outcomeButton].get();
            return found;
        }
        // The name is passed with "*" and "#" around it, the same marks given as the delimiters.
        const ElementRef ref = ResolveElementRef(game, "*" + engineName + "#", "*", "#");
        found.control = ref.element.get();
        // "text3" is a text element whose lines are joined for checking, while "textwindow3" is
        // not.
        found.isText = name.starts_with("text") && !name.starts_with("textwindow");
        found.textIndex = ref.index;
        return found;
    }
    Control* control = name.empty() ? nullptr : game.window.find(engineName);
    // The two measuring servants and an empty name are all reported as no such control.
    if (!control || control == &game.ImageServant || control == &game.LabelServant)
        found.error = "no control named '" + name + "'";
    else
        found.control = control;
    return found;
}

ExpectationCheck CheckExpectation(const std::string& words, Game& game, const InspectionLog& log) {
    // A fresh Checker is made for each line; it holds only references to the game and the log.
    return Checker(game, log).check(words);
}

}  // namespace velmora
