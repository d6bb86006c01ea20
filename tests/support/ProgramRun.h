#pragma once
// Runs the built program as an author or a tool does: under a chosen program name (a link in a
// test's folder) from a chosen working folder, and collects what it printed. Header only: the
// program's path is known to the test programs, not to the support library.
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>

#include "support/Fixtures.h"

namespace velmora::testing {

struct ProgramOutput {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

inline ProgramOutput RunProgramAs(const TempDir& dir, const std::string& name,
                                  const std::string& cwd, const QStringList& arguments) {
    const std::string link = dir.path() + name;
    if (!std::filesystem::exists(link)) std::filesystem::create_symlink(VELMORA_BINARY, link);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(cwd));
    process.start(QString::fromStdString(link), arguments);
    // Bounded: a hung program fails the test instead of stopping the run.
    if (!process.waitForFinished(120000)) process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

}  // namespace velmora::testing
