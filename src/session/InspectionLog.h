#pragma once
// What a played game reported and showed, for the inspection dump and the walkthrough's
// expectations, and the reporter that records without showing anything.
#include <string>
#include <vector>

#include "platform/Reporting.h"
#include "session/ErrorPlace.h"

namespace velmora {

// What was reported and shown so far, in order, for the inspection dump.
struct InspectionLog {
    std::vector<std::string> reports;
    std::vector<std::string> errors;
    std::vector<ErrorPlace> errorPlaces;  // where each error came from, when that is known
};

// Records each report and goes on at once; a fatal report still ends the program.
class RecordingReporter : public Reporter {
  public:
    explicit RecordingReporter(InspectionLog& log) : log_(log) {}
    void ReportMissingFile(const std::string& path, Severity severity) override;

  private:
    InspectionLog& log_;
};

}  // namespace velmora
