#pragma once
// The words of walkthrough scripts: one table of the steps and one of the expectations. The
// script runner accepts exactly the words of these tables, its message for an unknown word lists
// them, and the tables of docs/inspection.md are generated from them, so none can drift apart.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class StepKind {
    Press,
    Release,
    Click,
    DoubleClick,
    Type,
    Key,
    Wait,
    Frame,
    Expect,
    Dump,
    Screenshot,
    Close,
};

enum class ExpectationKind {
    Visible,
    Hidden,
    Text,
    Color,
    Picture,
    Outcome,
    Mark,
    Sound,
    Video,
    Report,
    NoErrors,
};

// One word of the script language, as the documentation shows it.
template <typename Kind>
struct ScriptWord {
    Kind kind;
    std::string_view word;       // "click"
    std::string_view arguments;  // what follows the word: "NAME"
    std::string_view meaning;    // what the step does, or when the expectation holds
    std::string_view example;    // a whole script line
};

using StepWord = ScriptWord<StepKind>;
using ExpectationWord = ScriptWord<ExpectationKind>;

const std::vector<StepWord>& ScriptSteps();
const std::vector<ExpectationWord>& ScriptExpectations();

// The entry of the word, or nothing for a word the table does not hold.
const StepWord* FindStep(std::string_view word);
const ExpectationWord* FindExpectation(std::string_view word);

// "unknown step 'clik'; steps are: press, release, ...", for a script error.
std::string UnknownStepMessage(std::string_view word);
std::string UnknownExpectationMessage(std::string_view word);

}  // namespace velmora
