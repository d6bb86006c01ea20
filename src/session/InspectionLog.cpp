/*
 * Logs the text of each missing-file report; a fatal one then throws ProgramEnding.
 */
#include "session/InspectionLog.h"

#include "platform/Errors.h"

namespace velmora {

void RecordingReporter::ReportMissingFile(const std::string& path, Severity severity) {
    log_.reports.push_back(missingFileText(path));
    if (severity == Severity::Fatal) throw ProgramEnding{};
}

}  // namespace velmora
