#pragma once
// The scenario check: reads every scenario file of a game and every file they name, without
// building a scene, and reports each mistake an author can make with its file and line.
//
// Pictures are decoded as the engine decodes them, so a QGuiApplication must exist (offscreen
// is enough); nothing is ever shown.
#include <iosfwd>
#include <string>
#include <vector>

#include "authoring/Diagnostics.h"
#include "scenario/Keys.h"

namespace velmora {

// dataDir is the scenario folder with a trailing separator (engine text).
DiagnosticList CheckGame(const std::string& dataDir);

// The values of the game's records of one kind of value, trimmed as the engine reads them, from
// every scenario file of the game: the records the check finds, without checking them. For
// ValueKind::FontName, every font a scene of the game names.
std::vector<std::string> RecordValuesOf(const std::string& dataDir, ValueKind kind);

// The findings that a click meets when it runs this line of a click script (file is the line's
// scenario file in the game folder, "allbuttons.txt"): those on the line itself and, when the
// line checks the answer in text window N, those on N's right answers. Positions in findings.
std::vector<std::size_t> FindingsOfClickLine(const DiagnosticList& findings,
                                             const std::string& file, int line,
                                             const std::string& record);

enum class CheckFormat { Text, Json };

// Prints the findings for the game folder dataDir, shown as gameFolder ("data_quiz"), and
// returns the exit code: 0 without errors, 1 with errors, 2 when there is no such folder.
int RunCheck(const std::string& dataDir, const std::string& gameFolder, CheckFormat format,
             std::ostream& out, std::ostream& err, CaretView caret);

}  // namespace velmora
