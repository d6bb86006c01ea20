/*
 * Runs a walkthrough script line by line against a play window. Each non-blank, non-comment line
 * begins with a step word from the ScriptWords table, and ScriptRunner dispatches it to a handler
 * that drives the window (mouse, keys, typing, waiting), checks an expectation, or writes a dump
 * or screenshot. Handlers return whether the script goes on and report script errors through an
 * out-string. The first error stops the run with its line number; failed expectations only
 * accumulate in the result. The game is always fetched through the target's callback, since a wait
 * may rebuild it.
 */
#include "session/Walkthrough.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Encoding.h"
#include "scene/Game.h"
#include "session/Expectations.h"
#include "session/Inspection.h"
#include "session/ScriptWords.h"

namespace velmora {

namespace {

class ScriptRunner {
  public:
    explicit ScriptRunner(const ScriptTarget& target)
        : target_(target), window_(target.window), log_(target.log) {}

    // Line numbers count every line, blank and comment ones too, so an error's number matches the
    // file. A trailing carriage return is dropped, so Windows line ends parse the same. place_ is
    // set before each step so expectStep can prefix its failures with it.
    ScriptResult run(const std::string& path) {
        std::ifstream in(path);
        if (!in) return fail("script line 0: cannot read " + path);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            std::string error;
            place_ = path + ":" + std::to_string(number);
            const bool keepGoing = step(line.substr(first), error);
            // A script error ends the run at once. Failures gathered on earlier lines stay in the
            // returned result beside ok=false.
            if (!error.empty()) return fail("script line " + std::to_string(number) + ": " + error);
            // Only close returns false: the window is already closed, so the remaining lines are
            // never read.
            if (!keepGoing) {
                result_.closed = true;
                break;
            }
        }
        return result_;
    }

  private:
    // Returns false when the script ends (close); sets error for a script error.
    bool step(const std::string& line, std::string& error) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        // The verb is the first blank-separated word; the rest of the line stays in the stream for
        // the handler to parse.
        const StepWord* word = FindStep(verb);
        if (!word) {
            error = UnknownStepMessage(verb);
            return true;
        }
        switch (word->kind) {
            case StepKind::Press:
            case StepKind::Release:
            case StepKind::Click:
            case StepKind::DoubleClick:
                return mouseStep(verb, words, error);
            case StepKind::Type:
                return typeStep(words, error);
            case StepKind::Key:
                return keyStep(words, error);
            case StepKind::Wait:
                return waitStep(words, error);
            case StepKind::Frame:
                window_.waitUntilShown();
                return true;
            case StepKind::Expect:
                return expectStep(words, error);
            case StepKind::Dump:
            case StepKind::Screenshot:
                return writeStep(verb, words, error);
            case StepKind::Close:
                window_.close();
                return false;
        }
        return true;
    }

    // A missing or non-numeric count is a script error; words after the number are ignored. The
    // waiting flag brackets the message loop, so a pending reload can happen only inside it. This
    // is why game() is never cached across steps.
    bool waitStep(std::istringstream& words, std::string& error) {
        int milliseconds = 0;
        if (!(words >> milliseconds)) {
            error = "wait needs a number of milliseconds";
            return true;
        }
        target_.waiting(true);
        window_.processMessagesFor(milliseconds);
        target_.waiting(false);
        return true;
    }

    // The file name is the rest of the line after leading blanks, so names with spaces work. The
    // folder check runs before anything is written: with writableFolder set, "dump ../x.json" is
    // refused with WriteOutsideFolder's reason. The verb then picks the writer, so both steps
    // share the check.
    bool writeStep(const std::string& verb, std::istringstream& words, std::string& error) {
        std::string file;
        words >> std::ws;
        std::getline(words, file);
        if (file.empty()) {
            error = verb + " needs a file name";
        } else if (const std::string outside =
                       target_.writableFolder ? WriteOutsideFolder(file, *target_.writableFolder)
                                              : std::string();
                   !outside.empty()) {
            error = verb + " may not write " + file + ": " + outside;
        } else if (verb == "dump" ? !WriteInspection(file, game(), window_, log_)
                                  : !window_.saveScreenshot(file)) {
            error = "cannot write " + file;
        }
        return true;
    }

    // Keeps the failures gathered so far and the closed flag; only ok and error change.
    ScriptResult fail(std::string error) {
        result_.ok = false;
        result_.error = std::move(error);
        return result_;
    }

    // Asked anew on every call, because a wait step may have rebuilt the game behind the callback.
    Game& game() { return target_.game(); }

    // A failed expectation is counted and printed; the script goes on.
    bool expectStep(std::istringstream& words, std::string& error) {
        std::string rest;
        words >> std::ws;
        std::getline(words, rest);
        // The whole remainder goes to CheckExpectation. A malformed expectation comes back as a
        // script error and ends the run; one that merely does not hold adds a line such as
        // "walk.txt:12: expected ..., found ...".
        const ExpectationCheck check = CheckExpectation(rest, game(), log_);
        if (!check.scriptError.empty()) {
            error = check.scriptError;
            return true;
        }
        if (!check.passed)
            result_.failures.push_back(place_ + ": expected " + check.expected + ", found " +
                                       check.found);
        return true;
    }

    // An error from FindScriptElement takes precedence over the plain "no element" text. Whenever
    // null is returned, error has been set, and callers treat null as the end of the step.
    Control* namedControl(const std::string& name, std::string& error) {
        const ScriptElement element = FindScriptElement(game(), name);
        if (!element.error.empty())
            error = element.error;
        else if (!element.control)
            error = "no element " + name + " on the screen";
        return element.control;
    }

    // Options after the name may come in any order and may repeat; the last button named wins.
    // "outside" is accepted only for release, so "press b outside" is a script error. All options
    // are parsed before the control is looked up.
    bool mouseStep(const std::string& verb, std::istringstream& words, std::string& error) {
        std::string name, word;
        words >> name;
        MouseButton button = MouseButton::Left;
        bool outside = false;
        while (words >> word) {
            if (word == "left")
                button = MouseButton::Left;
            else if (word == "right")
                button = MouseButton::Right;
            else if (word == "middle")
                button = MouseButton::Middle;
            else if (word == "outside" && verb == "release")
                outside = true;
            else {
                error = "unexpected '" + word + "'";
                return true;
            }
        }
        Control* control = namedControl(name, error);
        if (!control) return true;
        if (!control->visible()) {
            error = "control '" + name + "' is hidden";
            return true;
        }
        // Aims at the centre with integer division: left 10, top 20, width 101, height 40 give
        // (60, 40).
        const Rect b = control->bounds();
        const int x = b.left + b.width / 2;
        const int y = b.top + b.height / 2;
        if (verb == "press") {
            window_.mousePress(x, y, button);
        } else if (verb == "release") {
            // Outside: a point off the client area, so no control lies under it.
            outside ? window_.mouseRelease(-1, -1, button) : window_.mouseRelease(x, y, button);
        } else {
            // Click and dblclick always use the left button, whatever button option was given. The
            // fourth argument true marks the second press as the double click.
            window_.mousePress(x, y, MouseButton::Left);
            window_.mouseRelease(x, y, MouseButton::Left);
            if (verb == "dblclick") {
                window_.mousePress(x, y, MouseButton::Left, true);
                window_.mouseRelease(x, y, MouseButton::Left);
            }
        }
        // Handles the events these calls queued, so their effects take place before the next step
        // runs.
        window_.processMessages();
        return true;
    }

    // Exactly one blank after the name is dropped, so any further blanks belong to the typed text:
    // "type f  ab" types " ab". A name with nothing after it types empty text.
    bool typeStep(std::istringstream& words, std::string& error) {
        std::string name, typed;
        words >> name;
        if (words.peek() == ' ') words.get();
        std::getline(words, typed);
        Control* control = namedControl(name, error);
        if (!control) return true;
        // The kind check is what makes the static_cast to EditControl below valid.
        if (control->kind() != ControlKind::Edit) {
            error = "control '" + name + "' is not a text field";
            return true;
        }
        window_.typeText(static_cast<EditControl&>(*control), typed);
        return true;
    }

    // Exactly one key name is allowed; a second word is an error too.
    bool keyStep(std::istringstream& words, std::string& error) {
        std::string name, extra;
        words >> name;
        const std::optional<Key> key = KeyNamed(name);
        if (!key || (words >> extra)) {
            error =
                "key needs one of Tab, Shift+Tab, Enter, Space, Escape, Left, Right, Up, "
                "Down, F2, F5, F6, F7, F8";
            return true;
        }
        window_.keyPress(*key);
        window_.processMessages();
        return true;
    }

    const ScriptTarget& target_;
    PlayWindow& window_;
    const InspectionLog& log_;
    ScriptResult result_;
    std::string place_;  // "FILE:LINE" of the step being run
};

}  // namespace

// The name is lowered first, so "TAB", "Shift+Tab" and "ESC" all match. "backtab", "return" and
// "esc" are extra spellings of keys already listed.
std::optional<Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, Key> names[] = {{"tab", Key::Tab},
                                                        {"shift+tab", Key::BackTab},
                                                        {"backtab", Key::BackTab},
                                                        {"enter", Key::Enter},
                                                        {"return", Key::Enter},
                                                        {"space", Key::Space},
                                                        {"escape", Key::Escape},
                                                        {"esc", Key::Escape},
                                                        {"left", Key::Left},
                                                        {"right", Key::Right},
                                                        {"up", Key::Up},
                                                        {"down", Key::Down},
                                                        {"f2", Key::F2},
                                                        {"f5", Key::F5},
                                                        {"f6", Key::F6},
                                                        {"f7", Key::F7},
                                                        {"f8", Key::F8}};
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [word, key] : names)
        if (lower == word) return key;
    return std::nullopt;
}

// Checks run cheapest first. "-" passes at once; absolute paths and any ".." part are refused
// without touching the disk. Then the folder and the file's parent are resolved through links:
// with folder /g and file "out/a.png" whose "out" links to /tmp, the relative path starts with
// "..", and the file is refused.
std::string WriteOutsideFolder(const std::string& file, const std::string& folder) {
    namespace fs = std::filesystem;
    if (file == "-") return {};
    const std::string onlyInside = "only files inside " + folder + " may be written";
    const fs::path written(file);
    if (written.is_absolute()) return onlyInside;
    for (const fs::path& part : written)
        if (part == "..") return onlyInside;
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    // A folder that cannot be resolved refuses every file.
    if (error) return onlyInside;
    const fs::path target = fs::absolute(written, error);
    const fs::path parent = fs::canonical(target.parent_path(), error);
    // canonical needs the parent to exist, so a dump into a missing subfolder is refused here.
    if (error) return "its folder does not exist";
    const fs::path inside = parent.lexically_relative(root);
    // The result is empty when parent and root cannot be related, and starts with ".." when the
    // resolved parent lies outside. The folder itself gives ".", which is accepted.
    if (inside.empty() || *inside.begin() == "..") return "a link leads out of " + folder;
    // For a file not yet there, symlink_status reports not-found, which is not a link, so a new
    // file passes.
    if (fs::is_symlink(fs::symlink_status(target, error))) return "it is a link";
    return {};
}

// The runner holds references into target, which must live through this call. A fresh runner per
// call starts with an empty result.
ScriptResult RunScript(const std::string& path, const ScriptTarget& target) {
    return ScriptRunner(target).run(path);
}

}  // namespace velmora
