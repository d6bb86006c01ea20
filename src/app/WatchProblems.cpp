/*
 * Gathers the problems of the game built last under --watch and turns them into lines for the
 * panel and standard error. startBuild clears everything; setFindings stores the check's findings
 * once per build. addError and addClickLine then add the errors raised while building or clicking,
 * and the findings whose lines a click reached. lines() lists raised errors first, then findings
 * met by clicks, then the rest of the findings, so a finding matched by an error or a click is not
 * repeated among the rest.
 */
#include "app/WatchProblems.h"

#include <algorithm>

#include "authoring/GameCheck.h"
#include "platform/Encoding.h"

namespace velmora {

namespace {

constexpr const char* BuildStopped = "build stopped: ";
constexpr const char* ClickStopped = "click stopped: ";
constexpr const char* ClickMet = "click ran into: ";

// A linear search; the index lists hold one entry per finding at most.
bool Contains(const std::vector<std::size_t>& positions, std::size_t position) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

// Also clears checked_, so the next showProblems runs the check again for the new build.
void WatchProblems::startBuild() {
    *this = WatchProblems{};
}

void WatchProblems::setFindings(std::string gameFolder, DiagnosticList findings) {
    gameFolder_ = std::move(gameFolder);
    findings_ = std::move(findings);
    checked_ = true;
    // Click findings are indexes into findings_, so they cannot outlive a new set of findings.
    clickFindings_.clear();
}

void WatchProblems::addError(ErrorSource source, const std::string& message,
                             const std::optional<ErrorPlace>& place) {
    errors_.push_back({source, message, place});
}

// Returns only the findings not met by an earlier click, so each is printed and listed once per
// build.
std::vector<ProblemLine> WatchProblems::addClickLine(const std::string& file, int line,
                                                     const std::string& record) {
    std::vector<ProblemLine> added;
    for (const std::size_t index : FindingsOfClickLine(findings_, file, line, record)) {
        if (Contains(clickFindings_, index)) continue;
        clickFindings_.push_back(index);
        added.push_back(FindingLine(index, ClickMet));
    }
    return added;
}

// index must lie within findings_. Error severity gives an error line, any other severity a
// warning; trailing line ends of the formatted finding are cut off.
ProblemLine WatchProblems::FindingLine(std::size_t index, const std::string& before) const {
    const Diagnostic& finding = findings_.All()[index];
    const ProblemKind kind =
        finding.severity() == DiagnosticSeverity::Error ? ProblemKind::Error : ProblemKind::Warning;
    return {before + WithoutLineEnd(FormatDiagnostic(finding, gameFolder_, CaretView::Off)),
            std::string(InfoOf(finding.finding).fix), kind};
}

std::optional<std::size_t> WatchProblems::FindingAt(const RaisedError& error) const {
    if (!error.place || error.place->line == 0) return std::nullopt;
    const std::vector<Diagnostic>& all = findings_.All();
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Diagnostic& finding = all[index];
        if (finding.severity() == DiagnosticSeverity::Error &&
            gameFolder_ + "/" + finding.file == error.place->file &&
            finding.line == error.place->line)
            return index;
    }
    return std::nullopt;
}

// Without a matching finding the line has no suggestion and is always an error.
ProblemLine WatchProblems::ErrorLine(const RaisedError& error) const {
    const std::string before = error.source == ErrorSource::Build ? BuildStopped : ClickStopped;
    // The check says more of the same mistake: what it found and what to write instead.
    if (const std::optional<std::size_t> finding = FindingAt(error))
        return FindingLine(*finding, before);
    const std::string text = error.place ? ErrorPlaceLine(*error.place) : error.message;
    return {before + cp1251ToUtf8(text), "", ProblemKind::Error};
}

std::vector<ProblemLine> WatchProblems::lines() const {
    std::vector<ProblemLine> lines;
    std::vector<std::size_t> shown;
    for (const RaisedError& error : errors_) {
        lines.push_back(ErrorLine(error));
        if (const std::optional<std::size_t> finding = FindingAt(error)) shown.push_back(*finding);
    }
    for (const std::size_t index : clickFindings_) {
        lines.push_back(FindingLine(index, ClickMet));
        shown.push_back(index);
    }
    for (std::size_t index = 0; index < findings_.All().size(); ++index)
        if (!Contains(shown, index)) lines.push_back(FindingLine(index, ""));
    return lines;
}

std::vector<ProblemLine> WatchProblems::findingLines() const {
    std::vector<ProblemLine> lines;
    for (std::size_t index = 0; index < findings_.All().size(); ++index)
        lines.push_back(FindingLine(index, ""));
    return lines;
}

// Everything that is not an error counts as a warning: three lines with one error give "1 error
// and 2 warnings".
std::string ProblemCount(const std::vector<ProblemLine>& lines) {
    const auto errors = std::count_if(lines.begin(), lines.end(), [](const ProblemLine& line) {
        return line.kind == ProblemKind::Error;
    });
    const auto warnings = static_cast<long>(lines.size()) - errors;
    if (lines.empty()) return "no problems";
    const auto plural = [](long count, const char* word) {
        return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
    };
    return plural(errors, "error") + " and " + plural(warnings, "warning");
}

// The suggestion, when there is one, follows on its own indented line.
std::string ProblemText(const ProblemLine& line) {
    std::string text = line.text + "\n";
    if (!line.suggestion.empty()) text += "    example fix: " + line.suggestion + "\n";
    return text;
}

}  // namespace velmora
