#pragma once
// What an author watching a game (--watch) is told of its problems: the scenario check's
// findings at every build, the errors the build and the clicks raise, and the findings on the
// lines a click ran. The problems panel shows them; standard error gets the same lines.
#include <optional>
#include <string>
#include <vector>

#include "authoring/Diagnostics.h"
#include "session/ErrorPlace.h"

namespace velmora {

enum class ProblemKind { Error, Warning };

// One problem as the author reads it, in UTF-8.
struct ProblemLine {
    std::string text;        // "data_quiz/allbacktexts.txt:3:13: error: ... [VC203]"
    std::string suggestion;  // the check's advice on what to write instead; may be empty
    ProblemKind kind = ProblemKind::Error;
};

enum class ErrorSource { Build, Click };

class WatchProblems {
  public:
    // A new build begins: nothing of the previous build stays.
    void startBuild();
    // The check's findings for this build of the game in gameFolder ("data_quiz", engine
    // text, the folder as places name it).
    void setFindings(std::string gameFolder, DiagnosticList findings);
    bool checked() const { return checked_; }
    // An error the build or a click raised, with its place when it names one.
    void addError(ErrorSource source, const std::string& message,
                  const std::optional<ErrorPlace>& place);
    // A click ran this line of a click script (file in the game folder, "allbuttons.txt");
    // the lines of the findings it met that were not shown for a click before.
    std::vector<ProblemLine> addClickLine(const std::string& file, int line,
                                          const std::string& record);

    // Everything to show, in order: the errors raised, the findings clicks met, then the rest
    // of the check's findings in the check's order.
    std::vector<ProblemLine> lines() const;
    // The check's findings alone, as lines.
    std::vector<ProblemLine> findingLines() const;

  private:
    struct RaisedError {
        ErrorSource source;
        std::string message;
        std::optional<ErrorPlace> place;
    };

    ProblemLine FindingLine(std::size_t index, const std::string& before) const;
    ProblemLine ErrorLine(const RaisedError& error) const;
    // The error finding at the error's place, if the check found one there.
    std::optional<std::size_t> FindingAt(const RaisedError& error) const;

    std::string gameFolder_;
    DiagnosticList findings_;
    bool checked_ = false;
    std::vector<RaisedError> errors_;
    std::vector<std::size_t> clickFindings_;  // positions in findings_, in the order met
};

// "3 errors and 1 warning" or "no problems".
std::string ProblemCount(const std::vector<ProblemLine>& lines);

// The line and, indented below it, the suggestion, each ended by a line feed: as standard
// error and the panel show a problem.
std::string ProblemText(const ProblemLine& line);

}  // namespace velmora
