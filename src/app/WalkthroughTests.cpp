/*
 * Runs each walkthrough script as a separate headless run of this same program and reports which
 * passed. RunWalkthroughTests finds the game folder, picks the scripts, turns each into an
 * absolute path and hands it to runOne, then prints the totals. runOne gives the run a temporary
 * folder holding two links, one to this executable and one to the game folder, and starts it
 * there. It then turns the exit code into a pass, the lines of the run's results file, or the
 * script errors found on its standard error.
 */
#include "app/WalkthroughTests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "scene/Game.h"
#include "session/Shell.h"

namespace velmora {
namespace {

// A script that has not ended after this long is stopped and counted as failed.
constexpr int ScriptTimeLimitMilliseconds = 120000;

// A passed script has no lines to print.
struct ScriptOutcome {
    bool passed = false;
    std::vector<std::string> lines;  // what to print for a failed script
};

QString qPath(const std::string& native) {
    return QString::fromStdString(native);
}

// A file that cannot be opened gives no lines; each line is trimmed, and blank lines are dropped.
std::vector<std::string> readLines(const QString& file) {
    std::vector<std::string> lines;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return lines;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        if (!line.isEmpty()) lines.push_back(line.toStdString());
    }
    return lines;
}

// The arguments of the headless run of one script; the screen options are passed on.
// The run may write only inside its own folder.
QStringList childArguments(const Options& options, const QString& script, const QString& folder,
                           const QString& results) {
    // --write-only-in keeps the dump and screenshot steps of the run inside its temporary folder.
    QStringList arguments{"--headless", "--script",        script, "--results",
                          results,      "--write-only-in", folder};
    if (options.client) arguments << "--client" << qPath(SizeText(*options.client));
    if (options.screen) arguments << "--screen" << qPath(SizeText(*options.screen));
    return arguments;
}

// script: as the author named it; absoluteScript: where it is.
ScriptOutcome runOne(const Options& options, const ShellState& shell, const std::string& script,
                     const QString& absoluteScript) {
    // The temporary folder and its links are removed when folder goes out of scope, after the run
    // has ended.
    QTemporaryDir folder;
    if (!folder.isValid()) return {false, {script + ": cannot make a temporary folder"}};
    // The run plays under the same program name, from a folder holding only a link to the
    // game folder: its mark file is written there.
    const QString program = folder.filePath(qPath(cp1251ToUtf8(shell.ExeBaseName)));
    // The game folder's name relative to the start folder: for example, a start folder "/games/"
    // and a data folder "/games/castle/" give "castle" once the trailing separator is dropped.
    std::string dataName = shell.DataDir.substr(shell.StartDir.size());
    if (!dataName.empty() && dataName.back() == PathSeparator) dataName.pop_back();
    const QString dataLink = folder.filePath(qPath(cp1251ToUtf8(dataName)));
    // The program link takes the game's program name and the data link the game folder's name, so
    // the run finds its game folder beside its program as a normal start would.
    if (!QFile::link(QCoreApplication::applicationFilePath(), program) ||
        !QFile::link(qPath(nativePath(shell.DataDir)), dataLink))
        return {false, {script + ": cannot prepare a temporary folder"}};

    const QString results = folder.filePath("results.txt");
    QProcess run;
    run.setWorkingDirectory(folder.path());
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(program, childArguments(options, absoluteScript, folder.path(), results));
    // The run is killed and waited for, so it has ended before the temporary folder is removed.
    if (!run.waitForStarted() || !run.waitForFinished(ScriptTimeLimitMilliseconds)) {
        run.kill();
        run.waitForFinished();
        return {false,
                {script + ": did not finish within " +
                 std::to_string(ScriptTimeLimitMilliseconds / 1000) + " s"}};
    }
    // A run that crashed counts as exit code -1, so it never passes.
    const int code = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
    if (code == 0) return {true, {}};
    ScriptOutcome outcome;
    // With exit code 4 the failed expectations are read from the run's results file.
    if (code == 4) {
        // Lines name the script as the run saw it; show it as the author named it.
        const std::string absolute = absoluteScript.toStdString();
        for (std::string line : readLines(results)) {
            // For example, "/home/me/tests/door.walk: ..." becomes "tests/door.walk: ..." when the
            // author named the script "tests/door.walk".
            if (line.starts_with(absolute)) line = script + line.substr(absolute.size());
            outcome.lines.push_back(line);
        }
        return outcome;
    }
    // For any other code, only the standard-error lines starting "script line " are kept, each
    // prefixed with the script's name; with none, the exit code itself is reported.
    const QList<QByteArray> errors = run.readAllStandardError().trimmed().split('\n');
    for (const QByteArray& error : errors)
        if (error.startsWith("script line "))
            outcome.lines.push_back(script + ": " + error.toStdString());
    if (outcome.lines.empty())
        outcome.lines.push_back(script + ": the game ended with exit code " + std::to_string(code));
    return outcome;
}

}  // namespace

// Appends "tests" directly to dataDir, so dataDir must end with a separator; a missing folder
// gives no scripts.
std::vector<std::string> DefaultWalkthroughs(const std::string& dataDir) {
    std::vector<std::string> scripts;
    const QDir folder(qPath(nativePath(dataDir + "tests")));
    for (const QString& name : folder.entryList({"*.walk"}, QDir::Files, QDir::Name))
        scripts.push_back(QDir::current().relativeFilePath(folder.filePath(name)).toStdString());
    return scripts;
}

int RunWalkthroughTests(const Options& options, const std::string& programPath,
                        const std::string& launchDir) {
    ShellState shell;
    ComputeFolders(shell, currentDirectory(), programPath);
    // Exit codes: 2 when the game folder is missing, 1 when there are no scripts or any script
    // failed, 0 otherwise.
    if (!directoryExists(shell.DataDir)) {
        std::cerr << "cannot find the game folder " << cp1251ToUtf8(shell.DataDir) << std::endl;
        return 2;
    }
    const std::vector<std::string> scripts =
        options.testScripts.empty() ? DefaultWalkthroughs(shell.DataDir) : options.testScripts;
    if (scripts.empty()) {
        std::cerr << "no walkthrough scripts (*.walk) in " << cp1251ToUtf8(shell.DataDir) << "tests"
                  << std::endl;
        std::cout << "0 passed, 0 failed" << std::endl;
        return 1;
    }
    int passed = 0;
    int failed = 0;
    // Default scripts are listed relative to the current directory, scripts named on the command
    // line relative to launchDir; both are resolved from the same folder they were named from.
    const QDir from(
        qPath(options.testScripts.empty() ? nativePath(currentDirectory()) : launchDir));
    for (const std::string& script : scripts) {
        const ScriptOutcome outcome =
            runOne(options, shell, script, from.absoluteFilePath(qPath(script)));
        // Adds one to whichever counter fits this outcome.
        ++(outcome.passed ? passed : failed);
        for (const std::string& line : outcome.lines) std::cout << line << "\n";
        std::cout.flush();
    }
    std::cout << passed << " passed, " << failed << " failed" << std::endl;
    return failed == 0 ? 0 : 1;
}

}  // namespace velmora
