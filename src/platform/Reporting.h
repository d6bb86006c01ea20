#pragma once
// The missing-file report: the engine's one way of telling the player that a file the
// scenario names is not there. The player's window, the inspection run and tests each
// provide their own.
#include <string>

namespace velmora {

enum class Severity { NotFatal, Fatal };

class Reporter {
  public:
    virtual ~Reporter() = default;
    // Shows "Can't find file  " and the path; returns once the report is closed. A fatal
    // report ends the program instead of returning (it throws ProgramEnding).
    virtual void ReportMissingFile(const std::string& path, Severity severity) = 0;
};

inline std::string missingFileText(const std::string& path) {
    return "Can't find file  " + path;
}

}  // namespace velmora
