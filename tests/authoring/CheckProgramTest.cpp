// `velmora --check` as an author runs it: one line a finding in the compilers' form, a summary,
// the exit code, and the same findings as JSON.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "authoring/Diagnostics.h"
#include "authoring/Reference.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

// Exit code and both output streams of one finished run; the tests compare `out` byte for byte, so
// the check's whole report goes to standard output.
struct CheckRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the program under the name "quiz" in dir, so it checks dir/data_quiz.
CheckRun RunCheck(const TempDir& dir, QStringList arguments) {
    // The link is made only once per folder, so calling RunCheck several times on one TempDir
    // reuses it.
    const std::string link = dir.path() + "quiz";
    if (!std::filesystem::exists(link)) std::filesystem::create_symlink(VELMORA_BINARY, link);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
    process.start(QString::fromStdString(link), arguments);
    // Waits up to 60 seconds; the exit code and output are read afterwards either way.
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

void WriteBrokenQuiz(const TempDir& dir) {
    dir.writePicture("data_quiz/dog.bmp", 4, 4, 0x0000FF);
    dir.writeLines("data_quiz/allbackpictures.txt",
                   {"The room.", "*picture1*name*dgo.bmp#", "*picutre2*name*dog.bmp#"});
}

TEST(CheckProgram, PrintsEachFindingWithFileAndLineAndFailsOnErrors) {
    TempDir dir;
    WriteBrokenQuiz(dir);
    const CheckRun run = RunCheck(dir, {"--check"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Column 16 is the first character of the value: "*picture1*name*" is 15 characters. The
    // unknown key is reported at column 1, where the record starts. The error comes before the
    // warning because it is on an earlier line, and the summary counts both.
    EXPECT_EQ(run.out,
              "data_quiz/allbackpictures.txt:2:16: error: picture \"dgo.bmp\" does not exist in "
              "the game folder; did you mean \"dog.bmp\"? [VC301]\n"
              "data_quiz/allbackpictures.txt:3:1: warning: unknown key \"*picutre2*name*\"; did "
              "you mean \"*picture2*name*\"? [VC101]\n"
              "1 error and 1 warning in data_quiz\n");
}

// The duplicated record is at most a warning, so the first run still ends with 0.
TEST(CheckProgram, EndsWithZeroWhenThereAreOnlyWarningsOrNothing) {
    TempDir dir;
    dir.writeLines("data_quiz/allbackpictures.txt", {"*screencolor*clRed#", "*screencolor*clRed#"});
    EXPECT_EQ(RunCheck(dir, {"--check"}).exitCode, 0);
    // The file is written again with one record, reusing the same folder and link; no finding at
    // all gives the one-line summary.
    dir.writeLines("data_quiz/allbackpictures.txt", {"*screencolor*clRed#"});
    const CheckRun clean = RunCheck(dir, {"--check"});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "data_quiz: no problems found\n");
}

TEST(CheckProgram, WritesTheFindingsAsJson) {
    TempDir dir;
    WriteBrokenQuiz(dir);
    const CheckRun run = RunCheck(dir, {"--check", "--format=json"});
    EXPECT_EQ(run.exitCode, 1);
    // The whole of standard output must parse as one JSON object, so no summary line may follow it
    // in this format.
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(json["errors"].toInt(), 1);
    EXPECT_EQ(json["warnings"].toInt(), 1);
    const QJsonObject first = json["diagnostics"][0].toObject();
    EXPECT_EQ(first["file"].toString(), "data_quiz/allbackpictures.txt");
    EXPECT_EQ(first["line"].toInt(), 2);
    EXPECT_EQ(first["column"].toInt(), 16);
    EXPECT_EQ(first["severity"].toString(), "error");
    EXPECT_EQ(first["code"].toString(), "VC301");
    EXPECT_EQ(first["record"].toString(), "*picture1*name*dgo.bmp#");
}

// Named "velmora", the program has no game of its own, so the folder is given as a path and the
// places it prints start with that path, relative to the working folder.
TEST(CheckProgram, ChecksAGameNamedByItsPathAndShowsPlacesFromWhereItStarted) {
    TempDir dir;
    dir.writeLines("games/data_castle/allbackpictures.txt", {"*picutre1*name*a.bmp#"});
    dir.makeDir("elsewhere");
    const std::string link = dir.path() + "velmora";
    std::filesystem::create_symlink(VELMORA_BINARY, link);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir.path() + "elsewhere"));
    process.start(QString::fromStdString(link), {"--check", "../games/data_castle"});
    process.waitForFinished(60000);
    // The only finding is a warning, so the exit code is 0.
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith(
        "../games/data_castle/allbackpictures.txt:1:1: warning: unknown key"));

    // The same QProcess is started again and keeps "elsewhere" as its working folder.
    process.start(QString::fromStdString(link), {"--check", "../games/data_nothing"});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 2) << "a game that is not there";
}

// Exit code 2 marks a call that cannot be checked at all, as opposed to 1 for a game with errors.
TEST(CheckProgram, UsageErrorsEndWithTwo) {
    TempDir dir;
    EXPECT_EQ(RunCheck(dir, {"--check"}).exitCode, 2) << "no game folder";
    dir.makeDir("data_quiz");
    // The folder exists here, so only the unknown format makes this a usage error.
    EXPECT_EQ(RunCheck(dir, {"--check", "--format=xml"}).exitCode, 2);
    EXPECT_EQ(RunCheck(dir, {"--format=json"}).exitCode, 2) << "--format without --check";
}

// A set insert fails on a code it has already seen, so a code given to two findings, or a retired
// code given again, fails the test.
TEST(Findings, EveryCodeBelongsToOneFindingRetiredCodesIncluded) {
    std::set<std::string_view> codes;
    for (const FindingInfo& info : Findings())
        EXPECT_TRUE(codes.insert(info.code).second) << info.code << " is given twice";
    for (const RetiredFinding& retired : RetiredFindings())
        EXPECT_TRUE(codes.insert(retired.code).second) << retired.code << " was retired";
}

// Binary mode keeps the page's bytes exactly as written, so line endings must match the generated
// text too.
TEST(ScenarioReferencePage, IsUpToDate) {
    std::ifstream page(std::string(VELMORA_SOURCE_DIR) + "/docs/scenario-reference.md",
                       std::ios::binary);
    std::stringstream written;
    written << page.rdbuf();
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both whole pages; the
    // message says how to regenerate the page.
    EXPECT_TRUE(written.str() == ScenarioReference())
        << "docs/scenario-reference.md is out of date; regenerate it with "
           "build/velmora-reference > docs/scenario-reference.md";
}

}  // namespace
}  // namespace velmora
