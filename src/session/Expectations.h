#pragma once
// The "expect" steps of a walkthrough script: what the author says the game must show or have
// done at that point, compared with what it does.
#include <string>

namespace velmora {

class Control;
class Game;
struct InspectionLog;

// An element a script names: as click scripts name it (picture3, button1, textwindow1, text2,
// list1, shape1, video), or by its control name.
struct ScriptElement {
    Control* control = nullptr;  // none: a reference word whose element is not there
    bool isText = false;         // "textN": a group of lines; control is its first line
    int textIndex = -1;
    std::string error;  // a control name that no control has
};
ScriptElement FindScriptElement(Game& game, const std::string& name);

struct ExpectationCheck {
    std::string scriptError;  // the step itself is wrong (unknown kind, no such control)
    bool passed = true;
    std::string expected;  // UTF-8, for the failure line
    std::string found;
};

// Checks one "expect" step; `words` is the rest of the line after "expect" (UTF-8).
ExpectationCheck CheckExpectation(const std::string& words, Game& game, const InspectionLog& log);

}  // namespace velmora
