// The words of walkthrough scripts: every step and expectation the documentation shows runs as
// shown, and a word the runner does not know is answered with the list of those it knows.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/ScriptWords.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::TempDir;

// Runs the script on the demo game, from a temporary folder that gets its mark and files.
testing::ProgramOutput runOnDemo(const TempDir& dir, const std::string& script) {
    std::filesystem::create_directory_symlink(VELMORA_DEMO, dir.file("data_demo"));
    dir.write("steps.walk", script);
    return testing::runProgramAs(dir, "demo", dir.path(),
                                 {"--headless", "--client", "1024x740", "--script",
                                  QString::fromStdString(dir.file("steps.walk"))});
}

TEST(ScriptWords, EveryDocumentedExampleRunsOnTheDemoGame) {
    // The expectations first, on the scene as built; then the steps, which end with close.
    std::string script;
    for (const ExpectationWord& expectation : ScriptExpectations())
        script += std::string(expectation.example) + "\n";
    for (const StepWord& step : ScriptSteps()) script += std::string(step.example) + "\n";
    TempDir dir;
    const auto run = runOnDemo(dir, script);
    // Expectations may fail (4) at this point of the game; none may be a script error (3).
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 4) << run.exitCode << "\n" << run.errors;
    EXPECT_EQ(run.errors.find("script line"), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(dir.file("state.json"))) << "the dump example wrote";
    EXPECT_TRUE(std::filesystem::exists(dir.file("after.png"))) << "the screenshot example wrote";
}

TEST(ScriptWords, AnUnknownWordIsAScriptErrorListingTheKnownOnes) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"clik button1",
         "script line 2: unknown step 'clik'; steps are: press, release, click, dblclick, type, "
         "key, wait, frame, expect, dump, screenshot, close\n"},
        {"expect shown picture1",
         "script line 2: unknown expectation 'shown'; expectations are: visible, hidden, text, "
         "color, picture, outcome, mark, sound, video, report, no-errors\n"},
        {"expect",
         "script line 2: no expectation; expectations are: visible, hidden, text, color, "
         "picture, outcome, mark, sound, video, report, no-errors\n"},
        // Words are matched in exact letter case, as the table writes them.
        {"Click button1", "script line 2: unknown step 'Click'; steps are: press, release, "},
    };
    for (const auto& example : cases) {
        TempDir dir;
        const auto run = runOnDemo(dir, std::string("wait 0\n") + example.line + "\n");
        EXPECT_EQ(run.exitCode, 3) << example.line;
        EXPECT_NE(run.errors.find(example.error), std::string::npos)
            << example.line << "\n"
            << run.errors;
    }
}

}  // namespace
}  // namespace velmora
