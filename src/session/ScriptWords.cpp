/*
 * Holds the two word tables of walkthrough scripts, steps and expectations. Each is built once, on
 * first call, as a function-local static and returned by reference, so the pointers FindStep and
 * FindExpectation hand out stay valid for the rest of the run. A lookup scans its table for an
 * exact, letter-case-sensitive match. An unknown-word message lists every word of the same table
 * in table order, so the runner's error text names exactly the words it accepts.
 */
#include "session/ScriptWords.h"

#include <algorithm>

namespace velmora {

// The entry's kind is what ScriptRunner::step switches on, and the entry order is the order an
// unknown-step message lists the words in. A new step word needs both an entry here and a case in
// that switch.
const std::vector<StepWord>& ScriptSteps() {
    using K = StepKind;
    static const std::vector<StepWord> steps = {
        {K::Press, "press", "NAME [left|right|middle]",
         "a mouse press at the centre of the element, with the left mouse button unless another "
         "is named",
         "press button1"},
        {K::Release, "release", "NAME [left|right|middle] [outside]",
         "a mouse release at the centre of the element, or outside it", "release button1 outside"},
        {K::Click, "click", "NAME", "a left press and release, as a player's click",
         "click button1"},
        {K::DoubleClick, "dblclick", "NAME",
         "a click, then a second press counted as a double click, then its release",
         "dblclick picture3"},
        {K::Type, "type", "NAME TEXT",
         "the text field's text becomes TEXT, the rest of the line, as if the player had typed it",
         "type textwindow1 a keyboard"},
        {K::Key, "key", "KEY",
         "a key press as the player gives it: Tab, Shift+Tab, Enter, Space, Escape, Left, Right, "
         "Up, Down or F2, or one of the author's keys F5 to F8, which do something only with "
         "--watch (any letter case)",
         "key Tab"},
        {K::Wait, "wait", "MS",
         "keep handling events for MS milliseconds: sounds, videos and pauses go on meanwhile",
         "wait 500"},
        {K::Frame, "frame", "",
         "wait until the window is on the screen (at most two seconds) and shows the scene as it "
         "is now",
         "frame"},
        {K::Expect, "expect", "WHAT ...",
         "say what the game must show at this point (see the expectations below); one that does "
         "not hold is printed with its file and line, the script goes on and ends with exit "
         "code 4",
         "expect outcome victory"},
        {K::Dump, "dump", "FILE", "write the JSON now (`-`: standard output)", "dump state.json"},
        {K::Screenshot, "screenshot", "FILE", "save the client area as a PNG picture",
         "screenshot after.png"},
        {K::Close, "close", "",
         "close the window now (a program asked for by `startprogram` is started) and stop the "
         "script",
         "close"},
    };
    return steps;
}

// The lookups here read only the word column. Arguments, meaning and example are descriptive text.
// Whether an expectation holds is decided by CheckExpectation from the text after "expect".
const std::vector<ExpectationWord>& ScriptExpectations() {
    using K = ExpectationKind;
    static const std::vector<ExpectationWord> expectations = {
        {K::Visible, "visible", "NAME", "the element is there and shown", "expect visible picture3"},
        {K::Hidden, "hidden", "NAME",
         "the element is hidden, or the screen has no such element",
         "expect hidden button2"},
        {K::Text, "text", "NAME TEXT",
         "the element shows TEXT, the rest of the line, letter case and blanks included: a "
         "text's lines joined by one blank, a list's items joined by `|`, a field's text",
         "expect text text1 The Riddle Room"},
        {K::Color, "color", "NAME COLOUR",
         "the colour of a text's, list's or field's letters, or of a shape's fill, is COLOUR, "
         "written as in the scenario (`clNavy`, `$00800000`)",
         "expect color text1 clNavy"},
        {K::Picture, "picture", "NAME FILE",
         "the picture shows FILE, named as the scenario names it (any letter case)",
         "expect picture picture1 trophy.png"},
        {K::Outcome, "outcome", "victory|lost|none", "that outcome screen is shown, or none",
         "expect outcome lost"},
        {K::Mark, "mark", "5|2|none",
         "the mark this run wrote: 5 for a victory, 2 for a loss, none before an outcome screen",
         "expect mark 5"},
        {K::Sound, "sound", "FILE|none",
         "the last sound the scene, a click or an outcome screen asked for is FILE, or there was "
         "none",
         "expect sound chime.wav"},
        {K::Video, "video", "FILE|none", "the video the scene or a click loaded is FILE, or none",
         "expect video sunrise.avi"},
        {K::Report, "report", "TEXT", "a missing-file report shown so far holds TEXT",
         "expect report cat.bmp"},
        {K::NoErrors, "no-errors", "",
         "no error message and no missing-file report has been shown so far", "expect no-errors"},
    };
    return expectations;
}

namespace {

// Linear search with exact comparison, so "Click" or "CLICK" finds nothing, unlike key names,
// which KeyNamed lowers first. The result points into the static table, or is null when no entry
// matches.
template <typename Word>
const Word* Find(const std::vector<Word>& words, std::string_view word) {
    const auto found = std::find_if(words.begin(), words.end(),
                                    [word](const Word& entry) { return entry.word == word; });
    return found == words.end() ? nullptr : &*found;
}

template <typename Word>
std::string UnknownWordMessage(const std::vector<Word>& words, std::string_view what,
                               std::string_view word) {
    // An empty word reads "no step" rather than quoting an empty name. For example, word "clik"
    // and what "step" give "unknown step 'clik'; steps are: press, release, ...".
    std::string message = word.empty() ? "no " + std::string(what)
                                       : "unknown " + std::string(what) + " '" + std::string(word) + "'";
    message += "; " + std::string(what) + "s are: ";
    for (const Word& entry : words) {
        // Comparing addresses with the first entry puts a comma before every word but the first,
        // so the list has no trailing separator.
        if (&entry != &words.front()) message += ", ";
        message += entry.word;
    }
    return message;
}

}  // namespace

// Table order matters only for messages: the words are distinct, so any match is the only one.
const StepWord* FindStep(std::string_view word) {
    return Find(ScriptSteps(), word);
}

const ExpectationWord* FindExpectation(std::string_view word) {
    return Find(ScriptExpectations(), word);
}

std::string UnknownStepMessage(std::string_view word) {
    return UnknownWordMessage(ScriptSteps(), "step", word);
}

std::string UnknownExpectationMessage(std::string_view word) {
    return UnknownWordMessage(ScriptExpectations(), "expectation", word);
}

}  // namespace velmora
