#pragma once
// Findings of the scenario check: one diagnostic for each mistake, with the scenario file, the
// line and column of the record, a stable code and a message that names the key and the value.
// Every check reports into one DiagnosticList; the text and JSON views only read it.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class DiagnosticSeverity {
    Error,    // the scene or a click fails or shows a report
    Warning,  // something is silently ignored or can never happen
};

// Every kind of finding, with its stable code. The reference page lists them all.
enum class Finding {
    UnknownKey,
    KeyLetterCase,
    NumberBeyondLimit,
    DuplicateRecord,
    NoClosingMark,
    SwitchWithoutBlank,
    SwitchNotFound,
    KeyInOtherFile,
    RecordOfOtherButtonKind,
    BadNumber,
    BadDivision,
    BadColor,
    UnknownShape,
    MissingFile,
    UndecodableFile,
    IgnoredMissingFile,
    UnplayableSound,
    TransparentWithAlpha,
    LineWithoutCaret,
    UnknownCommand,
    MissingElement,
    MarkerInText,
    MissingProgram,
    CheckOnNonField,
    MissingOutcomeFile,
    CommandWithoutElement,
    UnclosedBranch,
    AnswerNeverMatches,
    FieldWithoutAnswer,
    ByteOrderMark,
    MixedEncoding,
    ControlCharacter,
    TextAfterEndOfFile,
    TrailingBlanks,
    UnmappableCharacter,
};

struct FindingInfo {
    Finding finding;
    std::string_view code;  // "VC101"
    DiagnosticSeverity severity;
    std::string_view title;    // what was found
    std::string_view example;  // a record that has it
    std::string_view fix;      // what to write instead
};

const std::vector<FindingInfo>& Findings();
const FindingInfo& InfoOf(Finding finding);

// A code no longer reported. It stays listed, so that no other finding ever takes it.
struct RetiredFinding {
    std::string_view code;
    std::string_view title;  // what it found
    std::string_view why;    // why it is no longer a finding
};
const std::vector<RetiredFinding>& RetiredFindings();

struct Diagnostic {
    std::string file;  // the scenario file's name in the game folder ("allbuttons.txt")
    int line = 0;      // from 1; 0 for the file as a whole
    int column = 0;    // from 1, in bytes of the line
    Finding finding = Finding::UnknownKey;
    std::string message;  // engine text (code page 1251)
    // The line as written, for the caret view; of a long line only the part around the column,
    // so a line of thousands of records does not make each finding as long as the line.
    std::string record;
    int recordColumn = 1;  // the column of the line at which `record` starts

    DiagnosticSeverity severity() const { return InfoOf(finding).severity; }
    std::string_view code() const { return InfoOf(finding).code; }
};

// The place of a record: where in which file it stands. `record` views the whole line in the
// checked file, which outlives every place; a diagnostic copies only what it shows of it.
struct RecordPlace {
    std::string file;
    int line = 0;
    int column = 0;
    std::string_view record;
};

// The longest line a diagnostic keeps whole; of a longer one it keeps this many bytes around
// its column.
inline constexpr std::size_t MaxRecordExcerpt = 240;

class DiagnosticList {
  public:
    void Report(const RecordPlace& place, Finding finding, std::string message);
    const std::vector<Diagnostic>& All() const { return diagnostics_; }
    // Sorted by file (in the order given), line and column.
    void SortByPlace(const std::vector<std::string>& fileOrder);
    int Count(DiagnosticSeverity severity) const;

  private:
    std::vector<Diagnostic> diagnostics_;
};

enum class CaretView { Off, On };

// "data_quiz/allbuttons.txt:12:5: warning: message [VC101]", in UTF-8; with the caret view the
// record and a caret under the column follow on two more lines.
std::string FormatDiagnostic(const Diagnostic& diagnostic, const std::string& gameFolder,
                             CaretView caret);
// "2 errors and 1 warning in data_quiz" or "data_quiz: no problems found".
std::string SummaryLine(const DiagnosticList& list, const std::string& gameFolder);
// The whole list as a JSON document, in UTF-8.
std::string DiagnosticsJson(const DiagnosticList& list, const std::string& gameFolder);

}  // namespace velmora
