// What an author watching a game is told: the check's findings, the errors raised, and the
// findings a click runs into, each once, with the check's advice.
#include <gtest/gtest.h>

#include "app/WatchProblems.h"

namespace velmora {
namespace {

// Findings as the check reports them for a small quiz.
DiagnosticList QuizFindings() {
    // Each finding carries the file, line, column and record it was found at; the expected texts
    // below show BadColor as VC203, UnknownCommand as VC402 and AnswerNeverMatches as VC501.
    DiagnosticList findings;
    findings.Report({"allbacktexts.txt", 2, 17, "*text1fontcolor*navy#"}, Finding::BadColor,
                    "colour of \"*text1fontcolor*\": 'navy' is not a valid integer value");
    findings.Report({"allbuttons.txt", 3, 24, "*button1*click*picture1#visibel^"},
                    Finding::UnknownCommand, "unknown command \"visibel\"");
    findings.Report({"alltextwindows.txt", 1, 1, "*textwindow1*rightanswer*cow #"},
                    Finding::AnswerNeverMatches, "right answer \"cow \" can never match");
    findings.Report({"alltextwindows.txt", 4, 1, "*textwindow2*rightanswer*cat #"},
                    Finding::AnswerNeverMatches, "right answer \"cat \" can never match");
    return findings;
}

// Keeps only the text of each line, dropping kind and suggestion, for whole-list comparisons.
std::vector<std::string> Texts(const std::vector<ProblemLine>& lines) {
    std::vector<std::string> texts;
    for (const ProblemLine& line : lines) texts.push_back(line.text);
    return texts;
}

TEST(WatchProblems, AnErrorWhereTheCheckFoundTheMistakeIsListedOnceWithTheChecksAdvice) {
    WatchProblems problems;
    problems.startBuild();
    // The error's place matches the BadColor finding by file and line once the folder prefix
    // data_quiz is joined to the finding's file name.
    problems.addError(ErrorSource::Build, "'navy' is not a valid integer value",
                      ErrorPlace{"'navy' is not a valid integer value",
                                 "data_quiz/allbacktexts.txt", 2, "*text1fontcolor*navy#"});
    problems.setFindings("data_quiz", QuizFindings());
    const std::vector<ProblemLine> lines = problems.lines();
    // Four, not five: the matched finding is folded into the error line, which takes the finding's
    // column 17, message and code and comes first.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text,
              "build stopped: data_quiz/allbacktexts.txt:2:17: error: colour of "
              "\"*text1fontcolor*\": 'navy' is not a valid integer value [VC203]");
    EXPECT_EQ(lines[0].suggestion, "write a colour name or $00BBGGRR: *screencolor*clNavy#");
    EXPECT_EQ(lines[0].kind, ProblemKind::Error);
    EXPECT_EQ(lines[1].text,
              "data_quiz/allbuttons.txt:3:24: warning: unknown command \"visibel\" [VC402]");
    EXPECT_EQ(lines[1].kind, ProblemKind::Warning);
    // ProblemText adds the suggestion on a second line, four blanks in, after "example fix:".
    EXPECT_EQ(ProblemText(lines[1]),
              "data_quiz/allbuttons.txt:3:24: warning: unknown command \"visibel\" [VC402]\n"
              "    example fix: use a command of the reference: visible\n");
}

TEST(WatchProblems, AnErrorTheCheckDidNotFindKeepsItsPlaceOrItsMessage) {
    WatchProblems problems;
    problems.startBuild();
    problems.addError(ErrorSource::Build, "Bitmap image is not valid",
                      ErrorPlace{"Bitmap image is not valid", "data_quiz/fon.bmp", 0, ""});
    problems.addError(ErrorSource::Click, "Access denied", std::nullopt);
    problems.setFindings("data_quiz", DiagnosticList{});
    EXPECT_EQ(
        Texts(problems.lines()),
        (std::vector<std::string>{"build stopped: data_quiz/fon.bmp: Bitmap image is not valid",
                                  "click stopped: Access denied"}));
}

TEST(WatchProblems, AClickMeetsTheFindingsOfItsLineAndOfTheAnswersItChecks) {
    WatchProblems problems;
    problems.startBuild();
    problems.setFindings("data_quiz", QuizFindings());
    struct Row {
        std::string file;
        int line;
        std::string record;
        std::vector<std::string> met;
    };
    // addClickLine returns only the findings newly met by that line; lines() then lists them first
    // with the "click ran into:" prefix.
    const Row rows[] = {
        {"allbuttons.txt",
         3,
         "*button1*click*picture1#visibel^",
         {"click ran into: data_quiz/allbuttons.txt:3:24: warning: unknown command \"visibel\" "
          "[VC402]"}},
        // Met once: a second click on the same line adds nothing.
        {"allbuttons.txt", 3, "*button1*click*picture1#visibel^", {}},
        // The check of text window 1 meets its answer, not text window 2's.
        {"allbuttons.txt",
         5,
         "*button2*click*textwindow1#checktext^picture1&visible+=~",
         {"click ran into: data_quiz/alltextwindows.txt:1:1: warning: right answer \"cow \" can "
          "never match [VC501]"}},
        {"allbuttons.txt", 6, "*button3*click*picture1#visible^", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Texts(problems.addClickLine(row.file, row.line, row.record)), row.met)
            << row.record;
    // The click's findings come before the rest, each listed once.
    const std::vector<std::string> texts = Texts(problems.lines());
    // Four findings stay four lines: the two met by clicks move to the front and are not repeated
    // among the rest, which keep their report order.
    ASSERT_EQ(texts.size(), 4u);
    // rfind from position 0 returning 0 is a starts-with check.
    EXPECT_EQ(texts[0].rfind("click ran into: data_quiz/allbuttons.txt:3:", 0), 0u);
    EXPECT_EQ(texts[1].rfind("click ran into: data_quiz/alltextwindows.txt:1:", 0), 0u);
    EXPECT_EQ(texts[2].rfind("data_quiz/allbacktexts.txt:2:", 0), 0u);
    EXPECT_EQ(texts[3].rfind("data_quiz/alltextwindows.txt:4:", 0), 0u);
}

TEST(WatchProblems, ANewBuildStartsWithNothingAndACleanGameHasNoProblems) {
    WatchProblems problems;
    problems.addError(ErrorSource::Build, "'navy' is not a valid integer value", std::nullopt);
    problems.setFindings("data_quiz", QuizFindings());
    // startBuild drops the earlier error and findings, and checked() stays false until the new
    // build's findings are set.
    problems.startBuild();
    EXPECT_FALSE(problems.checked());
    problems.setFindings("data_quiz", DiagnosticList{});
    EXPECT_TRUE(problems.lines().empty());
    // An empty list counts as "no problems".
    EXPECT_EQ(ProblemCount(problems.lines()), "no problems");
}

}  // namespace
}  // namespace velmora
