#include "session/InspectionRun.h"

#include <fstream>
#include <iostream>

#include "session/Inspection.h"

namespace velmora {
namespace {

// Standard error, or the results file a test runner asked for (written also when empty).
bool ReportFailures(const std::vector<std::string>& failures,
                    const std::optional<std::string>& resultsFile) {
    if (!resultsFile) {
        for (const std::string& failure : failures) std::cerr << failure << "\n";
        std::cerr.flush();
        return true;
    }
    std::ofstream out(*resultsFile, std::ios::trunc);
    for (const std::string& failure : failures) out << failure << "\n";
    return static_cast<bool>(out.flush());
}

}  // namespace

int FinishInspection(const Options& options, const ScriptTarget& target) {
    if (options.script) {
        const ScriptResult result = RunScript(*options.script, target);
        if (!result.ok) {
            std::cerr << result.error << std::endl;
            return 3;
        }
        if (options.dump) WriteInspection(*options.dump, target.game(), target.window, target.log);
        if (!ReportFailures(result.failures, options.results)) return 1;
        if (!result.closed) target.window.close();
        // A failed expectation does not stop the script; it makes the exit code 4.
        return result.failures.empty() ? 0 : 4;
    }
    if (options.dump && !WriteInspection(*options.dump, target.game(), target.window, target.log)) {
        std::cerr << "cannot write " << *options.dump << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace velmora
