// The demo game played with the keyboard alone, through the program and its walkthrough
// steps, and read aloud: what the dump says was read, in order.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Fixtures.h"

namespace velmora {
namespace {
using testing::TempDir;

struct DemoRun {
    int exitCode;
    QJsonObject dump;
    std::string errors;
    std::string mark;  // the result file's contents, empty when none was written
};

// Plays the demo game under its own name from a temporary working folder, with the script's
// steps; the dump comes at the end.
DemoRun playDemo(const std::string& script, QStringList extra = {}) {
    TempDir dir;
    std::filesystem::create_directory_symlink(VELMORA_DEMO, dir.file("data_demo"));
    std::filesystem::create_symlink(VELMORA_BINARY, dir.file("demo"));
    dir.write("steps.txt", script);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
    QStringList arguments{"--headless",
                          "--client",
                          "1024x740",
                          "--screen",
                          "1280x1024",
                          "--script",
                          QString::fromStdString(dir.file("steps.txt")),
                          "--dump",
                          "-"};
    arguments << extra;
    process.start(QString::fromStdString(dir.file("demo")), arguments);
    process.waitForFinished(60000);
    std::ifstream markFile(dir.file("mark for demo.txt"));
    std::stringstream mark;
    mark << markFile.rdbuf();
    return {process.exitCode(), QJsonDocument::fromJson(process.readAllStandardOutput()).object(),
            process.readAllStandardError().toStdString(), mark.str()};
}

TEST(KeyboardDemo, TheAnswerAndEnterInTheFieldWinTheGame) {
    const DemoRun run = playDemo(
        "key Tab\n"  // the answer field comes first
        "type TW0 a keyboard\n"
        "key Enter\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.dump["outcome"]["shown"].toBool());
    EXPECT_TRUE(run.dump["outcome"]["victory"].toBool());
    EXPECT_EQ(run.mark, "5\r\n");
    EXPECT_TRUE(run.dump["focus"].isNull()) << "the victory screen starts without a focus";
}

TEST(KeyboardDemo, AWrongAnswerThenTheGiveUpButtonLoseIt) {
    const DemoRun run = playDemo(
        "key Tab\n"
        "type TW0 a piano\n"
        "key Tab\n"  // the check button
        "key Space\n"
        "key Right\n"  // the hint button
        "key Right\n"  // the give-up button
        "key Enter\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.dump["outcome"]["shown"].toBool());
    EXPECT_FALSE(run.dump["outcome"]["victory"].toBool());
    EXPECT_EQ(run.mark, "2\r\n");
}

TEST(KeyboardDemo, ShiftTabReachesTheLastButtonAndTheLossScreenIsKeyboardPlayableToo) {
    const DemoRun run = playDemo(
        "key Shift+Tab\n"  // from nothing back to the last button: give up
        "key Enter\n"
        "key Tab\n"  // the loss screen's question mark
        "key Enter\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(run.dump["outcome"]["victory"].toBool());
    EXPECT_EQ(run.dump["focus"].toString(), "URANazhimalka1");
    bool answerShown = false;
    for (const QJsonValue& control : run.dump["controls"].toArray())
        if (control["caption"].toString() == "The answer was: a keyboard.")
            answerShown = control["visible"].toBool();
    EXPECT_TRUE(answerShown);
}

TEST(KeyboardDemo, ReadAloudTheTextsTopToBottomThenTheNamesOfWhatTakesTheFocus) {
    const DemoRun run = playDemo("key Tab\nkey Tab\nkey Tab\nkey Tab\n", {"--speak"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    QStringList said;
    for (const QJsonValue& text : run.dump["speech"]["said"].toArray()) said << text.toString();
    // The keyboard hint stands at the top of the demo, so it is read first.
    const QStringList expected{
        "Tab moves between the field and the buttons, Enter presses a button, F2 reads aloud.",
        "The Riddle Room",
        "I have keys but open no locks, I have space but no room.",
        "Type what I am into the field and press the green button.",
        "Your answer",
        "Check the answer",
        "Show the hints",
        "Give up"};
    EXPECT_EQ(said, expected);
    EXPECT_TRUE(run.dump["speech"]["on"].toBool());
}

TEST(KeyboardDemo, F2SwitchesReadingAloudOnAndOff) {
    const DemoRun run = playDemo("key F2\nkey F2\nkey Tab\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(run.dump["speech"]["on"].toBool());
    EXPECT_EQ(run.dump["speech"]["said"].toArray().size(), 4) << "the scene's texts, once";
}

TEST(KeyboardDemo, AKeyStepNamingNoKeyIsAScriptError) {
    const DemoRun run = playDemo("key Tab\nkey Ctrl\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.errors.find("script line 2: key needs one of Tab"), std::string::npos)
        << run.errors;
}

}  // namespace
}  // namespace velmora
