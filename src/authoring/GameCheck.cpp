/*
 * Runs the whole scenario check and prints it: CheckGame reads each scenario file from the
 * ScenarioFileNames table into a CheckContext, then checks in two passes, and RunCheck formats the
 * sorted list and turns it into an exit code. The first pass works file by file: encoding checks
 * on the raw lines, then the lines are re-split from the decoded text so the unmappable-character
 * and record checks see what the engine reads. The second pass starts only after every file's
 * records are found, and CheckAnswers runs last over the whole context. RecordValuesOf reuses the
 * reading and record finding but discards every finding.
 */
#include "authoring/GameCheck.h"

#include <ostream>

#include "authoring/CheckContext.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "scenario/Lookup.h"
#include "scenario/ScenarioFiles.h"
#include "scenario/ScenarioText.h"
#include "scenario/Strings.h"

namespace velmora {

// Linear search by exact name; nullptr when the file was not read, as happens when it is missing
// or unreadable.
const CheckedFile* CheckContext::File(std::string_view name) const {
    for (const CheckedFile& file : files) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

namespace {

// Trailing separators are stripped first, then the path is cut after the last remaining one:
// "games/data_quiz/" gives "games/"; a path with no other separator gives an empty string.
std::string ParentFolder(const std::string& dataDir) {
    const std::string withoutSeparator = dataDir.substr(0, dataDir.find_last_not_of("/\\") + 1);
    const std::size_t separator = withoutSeparator.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : dataDir.substr(0, separator + 1);
}

// A scenario file's name taken by something else: the game plays as if the file were missing.
void ReportNotAFile(CheckContext& context, const CheckedFile& file) {
    // An empty answer gives no finding, so only a name held by something other than a file is
    // reported here.
    const std::string notAFile = notAFileKind(file.path);
    if (notAFile.empty()) return;
    context.diagnostics.Report(
        {file.name, 0, 0, ""}, Finding::UndecodableFile,
        "cannot be read: it is " + notAFile + ", not a file; the game plays as if it were missing");
}

// Names are tried in table order; when readWholeFile throws, its error is reported and bytes stays
// empty, so ReportNotAFile runs as well; an unread file is left out of context.files and no later
// check sees it.
void ReadScenarioFiles(CheckContext& context) {
    for (const ScenarioFileName& entry : ScenarioFileNames()) {
        CheckedFile file;
        file.name = std::string(entry.name);
        file.path = context.DataFile(file.name);
        file.kind = entry.file;
        std::optional<std::string> bytes;
        try {
            bytes = readWholeFile(file.path);
        } catch (const InOutError& error) {
            context.diagnostics.Report({file.name, 0, 0, ""}, Finding::UndecodableFile,
                                       std::string("cannot be read: ") + error.what());
        }
        if (!bytes) {
            ReportNotAFile(context, file);
            continue;
        }
        file.bytes = std::move(*bytes);
        // Split from the raw bytes for CheckEncoding; ReadAsTheEngineReads re-splits them later.
        file.lines = SplitScenarioLines(file.bytes);
        context.files.push_back(std::move(file));
    }
}

// The records are read as the engine reads the lines: a UTF-8 file converted.
void ReadAsTheEngineReads(CheckedFile& file) {
    // Only the lines change; file.bytes keeps the file as written, which the Ctrl-Z and unmappable
    // checks read.
    file.lines = SplitScenarioLines(DecodeScenarioText(file.bytes).bytes);
}

}  // namespace

DiagnosticList CheckGame(const std::string& dataDir) {
    const QuietLostCharacters reportedAsFindings;
    DiagnosticList diagnostics;
    CheckContext context{dataDir, ParentFolder(dataDir), {}, diagnostics};
    ReadScenarioFiles(context);
    // The order per file matters: CheckEncoding needs the raw lines, FindRecords the decoded ones,
    // and the second-pass checks read the records FindRecords stores in file.records.
    for (CheckedFile& file : context.files) {
        CheckEncoding(context, file);
        ReadAsTheEngineReads(file);
        CheckUnmappableCharacters(context, file);
        FindRecords(context, file);
    }
    for (const CheckedFile& file : context.files) {
        CheckValues(context, file);
        CheckNamedFiles(context, file);
        CheckButtonFaces(context, file);
        CheckScripts(context, file);
    }
    CheckAnswers(context);
    std::vector<std::string> order;
    // Sorting by the table order of file names, then line and column, gives one output order
    // whatever order the checks reported in.
    for (const ScenarioFileName& entry : ScenarioFileNames()) order.emplace_back(entry.name);
    diagnostics.SortByPlace(order);
    return diagnostics;
}

std::vector<std::string> RecordValuesOf(const std::string& dataDir, ValueKind kind) {
    const QuietLostCharacters notReported;
    DiagnosticList unused;
    // Reads as CheckGame does without the encoding or value checks; FindRecords still reports,
    // into a list that is dropped on return.
    CheckContext context{dataDir, ParentFolder(dataDir), {}, unused};
    ReadScenarioFiles(context);
    std::vector<std::string> values;
    for (CheckedFile& file : context.files) {
        ReadAsTheEngineReads(file);
        FindRecords(context, file);
        for (const FoundRecord& record : file.records)
            if (record.spec->kind == kind) values.push_back(TrimSpaces(record.value));
    }
    return values;
}

int RunCheck(const std::string& dataDir, const std::string& gameFolder, CheckFormat format,
             std::ostream& out, std::ostream& err, CaretView caret) {
    // Exit code 2 for a missing folder, before any file is read or anything written to out.
    if (!directoryExists(dataDir)) {
        err << "no game folder " << gameFolder << " to check\n";
        return 2;
    }
    const DiagnosticList diagnostics = CheckGame(dataDir);
    if (format == CheckFormat::Json) {
        out << DiagnosticsJson(diagnostics, gameFolder);
    } else {
        for (const Diagnostic& diagnostic : diagnostics.All())
            out << FormatDiagnostic(diagnostic, gameFolder, caret);
        out << SummaryLine(diagnostics, gameFolder);
    }
    // Warnings alone still give exit code 0.
    return diagnostics.Count(DiagnosticSeverity::Error) > 0 ? 1 : 0;
}

}  // namespace velmora
