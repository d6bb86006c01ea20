#pragma once
// Runs the real program as a player or a tool starts it, and collects what it said. Header
// only: the program's path, VELMORA_BINARY, is known to each test program.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "support/Fixtures.h"

namespace velmora::testing {

struct ProgramRun {
    int exitCode;
    QJsonObject dump;  // what the program wrote on standard output, as JSON
    std::string errors;
};

// Starts the program file `program` from the working folder `cwd`; waits for it to end.
inline ProgramRun runProgramFile(
    const std::string& program, const std::string& cwd, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(cwd));
    process.start(QString::fromStdString(program), arguments);
    process.waitForFinished(30000);
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitCode(), QJsonDocument::fromJson(out).object(),
            process.readAllStandardError().toStdString()};
}

// Starts the program under the name `as` (a link in dir) from the working folder `cwd`.
inline ProgramRun runProgram(
    const TempDir& dir, const std::string& as, const std::string& cwd, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    const std::string link = dir.path() + as;
    if (!std::filesystem::exists(link)) std::filesystem::create_symlink(VELMORA_BINARY, link);
    return runProgramFile(link, cwd, arguments, environment);
}

}  // namespace velmora::testing
