// Walkthrough scripts that say how the game must behave: each expectation that holds passes,
// and its near miss fails with the script's file and line, what was expected and what was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::TempDir;

// A riddle with a two-line text, a list, a red ellipse, a hidden picture, a picture whose file
// is missing and a check button that wins the game.
void writeQuiz(const TempDir& dir) {
    dir.makeDir("data_quiz");
    dir.writePicture("data_quiz/ok.bmp", 40, 20, 0x00FF00);
    dir.writePicture("data_quiz/star.bmp", 30, 30, 0x00FFFF);
    dir.writeLines(
        "data_quiz/allbackpictures.txt",
        {"*picture1*name*star.bmp#", "*picture1*leftinpixels*200#", "*picture2*name*star.bmp#",
         "*picture2visible*no# ", "*picture3*name*missing.bmp#", "*shape1*form*ellipse#",
         "*shape1*widthinpixels*40#", "*shape1color*clRed#"});
    dir.writeLines("data_quiz/allbacktexts.txt",
                   {"*text1*string1*Hello#", "*text1*string2*World#", "*text1fontcolor*clNavy#",
                    "*list1*string1*one#", "*list1*string2*two#", "*list1*topinpixels*300#"});
    dir.writeLines("data_quiz/alltextwindows.txt",
                   {"*textwindow1*topinpixels*200#", "*textwindow1*rightanswer*echo#"});
    dir.writeLines(
        "data_quiz/allbuttons.txt",
        {"*button1*name*ok.bmp#", "*button1*topinpixels*100#", "*button1*leftinpixels*100#",
         "*button1*click*textwindow1#checktext^", "*button1*clickALLGOOD*#victory^"});
    dir.writeLines("data_quiz/victorytexts.txt", {"*text1*string1*Well done#"});
}

struct Row {
    const char* holds;     // an expectation that holds at that point of the game
    const char* nearMiss;  // the same expectation, slightly wrong: it must fail
};

// Before the player answers.
const std::vector<Row> kBeforeAnswer = {
    {"expect visible picture1", "expect hidden picture1"},
    {"expect hidden picture2", "expect visible picture2"},
    {"expect visible RIS0", "expect hidden RIS0"},          // by control name
    {"expect hidden picture9", "expect visible picture9"},  // never built: not shown
    {"expect text text1 Hello World", "expect text text1 Hello"},
    {"expect text list1 one|two", "expect text list1 one"},
    {"expect text textwindow1 ", "expect text textwindow1 echo"},
    {"expect color text1 clNavy", "expect color text1 clBlue"},
    {"expect color shape1 255", "expect color shape1 clMaroon"},
    {"expect picture picture1 star.bmp", "expect picture picture1 tar.bmp"},
    {"expect report missing.bmp", "expect no-errors"},
    {"expect outcome none", "expect outcome victory"},
    {"expect mark none", "expect mark 5"},
    {"expect sound none", "expect sound ding.wav"},
    {"expect video none", "expect video intro.avi"},
};
const std::vector<std::string> kAnswer = {"type textwindow1 echo", "click button1"};
// After the right answer: the victory screen.
const std::vector<Row> kAfterAnswer = {
    {"expect outcome victory", "expect outcome lost"},
    {"expect mark 5", "expect mark 2"},
    {"expect text text1 Well done", "expect text text1 Well done!"},
    {"expect hidden picture1", "expect visible picture1"},
};

// Writes the script of one column of the table; returns the line number of each row.
std::vector<int> writeScript(const TempDir& dir, const std::string& name, bool nearMisses) {
    std::ostringstream script;
    std::vector<int> lines;
    int line = 0;
    const auto add = [&](const std::string& text) {
        script << text << "\n";
        return ++line;
    };
    add("# one column of the table");
    for (const Row& row : kBeforeAnswer)
        lines.push_back(add(nearMisses ? row.nearMiss : row.holds));
    for (const std::string& step : kAnswer) add(step);
    for (const Row& row : kAfterAnswer) lines.push_back(add(nearMisses ? row.nearMiss : row.holds));
    dir.write(name, script.str());
    return lines;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(Expectations, EveryExpectationThatHoldsPasses) {
    TempDir dir;
    writeQuiz(dir);
    writeScript(dir, "holds.walk", false);
    const auto run = testing::runProgramAs(dir, "quiz", dir.path(),
                                           {"--headless", "--client", "640x480", "--script",
                                            QString::fromStdString(dir.file("holds.walk"))});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST(Expectations, EveryNearMissFailsNamingItsLineAndTheScriptGoesOn) {
    TempDir dir;
    writeQuiz(dir);
    const std::vector<int> lines = writeScript(dir, "misses.walk", true);
    const std::string script = dir.file("misses.walk");
    const auto run = testing::runProgramAs(
        dir, "quiz", dir.path(),
        {"--headless", "--client", "640x480", "--script", QString::fromStdString(script),
         "--results", QString::fromStdString(dir.file("results.txt"))});
    EXPECT_EQ(run.exitCode, 4) << "a failed expectation makes the exit code 4\n" << run.errors;
    std::ifstream in(dir.file("results.txt"));
    std::stringstream results;
    results << in.rdbuf();
    const std::vector<std::string> failures = linesOf(results.str());
    ASSERT_EQ(failures.size(), lines.size()) << results.str();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string place = script + ":" + std::to_string(lines[i]) + ": expected ";
        EXPECT_EQ(failures[i].rfind(place, 0), 0u) << failures[i];
        EXPECT_NE(failures[i].find(", found "), std::string::npos) << failures[i];
    }
    // The answer steps between the rows still ran: the victory screen came.
    EXPECT_TRUE(std::filesystem::exists(dir.file("mark for quiz.txt")));
}

TEST(Expectations, AFailureSaysWhatWasExpectedAndWhatWasFound) {
    TempDir dir;
    writeQuiz(dir);
    dir.write("one.walk", "expect text text1 Goodbye\n");
    const auto run = testing::runProgramAs(
        dir, "quiz", dir.path(),
        {"--headless", "--script", QString::fromStdString(dir.file("one.walk"))});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.errors.find(dir.file("one.walk") +
                              ":1: expected text of text1 'Goodbye', found 'Hello World'"),
              std::string::npos)
        << run.errors;
}

TEST(Expectations, AMalformedExpectationIsAScriptError) {
    const std::vector<std::string> steps = {
        "expect visible Nobody",        // no control of that name
        "expect frobnicate picture1",   // no such expectation
        "expect outcome maybe",         // victory, lost or none
        "expect mark 3",                // 5, 2 or none
        "expect color text1 navyblue",  // no colour
        "expect sound",                 // a file or none
    };
    for (const std::string& step : steps) {
        TempDir dir;
        writeQuiz(dir);
        dir.write("bad.walk", "wait 1\n" + step + "\n");
        const auto run = testing::runProgramAs(
            dir, "quiz", dir.path(),
            {"--headless", "--script", QString::fromStdString(dir.file("bad.walk"))});
        EXPECT_EQ(run.exitCode, 3) << step;
        EXPECT_NE(run.errors.find("script line 2: "), std::string::npos) << step << run.errors;
    }
}

TEST(Expectations, MouseStepsNameElementsAsClickScriptsDo) {
    TempDir dir;
    writeQuiz(dir);
    dir.write("gone.walk", "click picture7\n");
    const auto run = testing::runProgramAs(
        dir, "quiz", dir.path(),
        {"--headless", "--script", QString::fromStdString(dir.file("gone.walk"))});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.errors.find("script line 1: no element picture7"), std::string::npos)
        << run.errors;
}

}  // namespace
}  // namespace velmora
