// --watch: a saved change to the game folder rebuilds the game from scratch on the same window,
// once per burst of saves, and never under a running click script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/Session.h"
#include "support/Fakes.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::TempDir;

// Handles events until the condition holds; false when it did not within ten seconds.
bool waitUntil(const std::function<bool()>& condition) {
    // Polls the condition between 20 ms slices of event handling, so timers, file notices and
    // queued reloads of the session get to run while the test waits.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Rewrites all three scene files; the colour is in 0x00BBGGRR form, so 0x0000FF is red.
void writeScene(const TempDir& dir, Color pictureColor, const std::string& title) {
    dir.writePicture("data_live/leaf.bmp", 40, 40, pictureColor);
    dir.writeLines("data_live/allbackpictures.txt", {"*picture1*name*leaf.bmp#"});
    dir.writeLines("data_live/allbacktexts.txt",
                   {"*text1*string1*" + title + "#", "*text1*topinpixels*100#"});
}

class WatchTest : public ::testing::Test {
  protected:
    // The program name "live" finds data_live in the current folder, so the test moves there; the
    // current folder is process-wide, hence TearDown puts it back.
    void SetUp() override {
        dir.makeDir("data_live");
        writeScene(dir, 0x00FF00, "Morning");
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(before); }

    // Watches on a 320 x 200 client and returns once the first build has produced its picture;
    // each test writes its own files before calling it, so that build reads them.
    std::unique_ptr<Session> start() {
        Options options;
        options.client = Size{320, 200};
        options.watch = true;
        auto session =
            std::make_unique<Session>(options, "live", std::make_unique<testing::FakeLauncher>());
        session->window().show();
        EXPECT_TRUE(waitUntil([&] { return !session->game().collections.Pictures.empty(); }));
        return session;
    }

    // The first text line's caption, or an empty string when that entry is null.
    static std::string title(Session& session) {
        const LabelControl* line = session.game().collections.TextLines.at(0).get();
        return line ? line->caption() : "";
    }
    // Samples the grabbed window at the centre of picture1 and masks off alpha; pixels read back
    // as 0xRRGGBB, so the file's 0x0000FF red reads 0xFF0000.
    static QRgb pictureColor(Session& session) {
        const ImageControl* picture = session.game().collections.Pictures.at(0).get();
        const QImage shot = session.window().widget()->grab().toImage();
        const Rect b = picture->bounds();
        return shot.pixel(b.left + b.width / 2, b.top + b.height / 2) & 0xFFFFFF;
    }

    TempDir dir;
    std::filesystem::path before;
};

TEST_F(WatchTest, ASavedPictureAndTextRecordShowInTheRebuiltScene) {
    auto session = start();
    EXPECT_EQ(title(*session), "Morning");
    EXPECT_EQ(pictureColor(*session), 0x00FF00u);

    writeScene(dir, 0x0000FF, "Evening");
    // reloadCount counts rebuilds; the wait gives up after waitUntil's ten seconds.
    ASSERT_TRUE(waitUntil([&] { return session->reloadCount() == 1; }));
    EXPECT_EQ(title(*session), "Evening");
    EXPECT_EQ(pictureColor(*session), 0xFF0000u) << "the new picture (0x00BBGGRR red) is drawn";
    EXPECT_TRUE(session->log().errors.empty()) << "the fresh build reuses no old control names";
}

TEST_F(WatchTest, ABurstOfSavesGivesOneRebuild) {
    auto session = start();
    // Five saves in a row, each rewriting every scene file, with no event handling between them.
    for (int save = 0; save < 5; ++save)
        writeScene(dir, 0x0000FF, "Evening " + std::to_string(save));
    ASSERT_TRUE(waitUntil([&] { return session->reloadCount() >= 1; }));
    // Every notice of the burst was queued before the settled burst rebuilt the game.
    ASSERT_TRUE(waitUntil([&] { return !session->watcherSettling(); }));
    // A few more passes give any late notice the chance to show as a second reload, which the
    // count must not show.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(session->reloadCount(), 1);
    // The single rebuild read the last save.
    EXPECT_EQ(title(*session), "Evening 4");
}

TEST_F(WatchTest, AReloadAskedForDuringAClickScriptWaitsUntilItHasEnded) {
    auto session = start();
    // A click script is running (it pauses and handles events meanwhile).
    session->game().busyButtons.push_back(session->game().collections.Pictures.at(0)->id());
    // With busyButtons non-empty the reload is only marked pending and reloadCount stays 0;
    // clearing the list lets the pending reload run on a later event pass.
    session->requestReload();
    EXPECT_EQ(session->reloadCount(), 0);
    EXPECT_TRUE(session->reloadPending());
    session->game().busyButtons.clear();
    ASSERT_TRUE(waitUntil([&] { return session->reloadCount() == 1; }));
    EXPECT_FALSE(session->reloadPending());
}

// Runs the program in its own process through a link named live, so it picks data_live;
// started.json tells the test the script has reached its 4000 ms wait, and the last expectation
// holds only if the save made during that wait was rebuilt.
TEST(Watch, AWalkthroughSeesAFileChangedDuringItsWait) {
    TempDir dir;
    dir.makeDir("data_live");
    writeScene(dir, 0x00FF00, "Morning");
    dir.write("steps.walk",
              "expect text text1 Morning\n"
              "dump " +
                  dir.file("started.json") +
                  "\n"
                  "wait 4000\n"
                  "expect text text1 Evening\n");
    QProcess run;
    const std::string link = dir.file("live");
    std::filesystem::create_symlink(VELMORA_BINARY, link);
    run.setWorkingDirectory(QString::fromStdString(dir.path()));
    run.start(QString::fromStdString(link), {"--headless", "--watch", "--script",
                                             QString::fromStdString(dir.file("steps.walk"))});
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(dir.file("started.json")); }));
    writeScene(dir, 0x0000FF, "Evening");
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
}

// The same run without --watch and with a shorter wait: the title must still read Morning after
// the save.
TEST(Watch, WithoutTheOptionNothingIsWatched) {
    TempDir dir;
    dir.makeDir("data_live");
    writeScene(dir, 0x00FF00, "Morning");
    dir.write("steps.walk", "dump " + dir.file("started.json") +
                                "\nwait 1500\n"
                                "expect text text1 Morning\n");
    QProcess run;
    const std::string link = dir.file("live");
    std::filesystem::create_symlink(VELMORA_BINARY, link);
    run.setWorkingDirectory(QString::fromStdString(dir.path()));
    run.start(QString::fromStdString(link),
              {"--headless", "--script", QString::fromStdString(dir.file("steps.walk"))});
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(dir.file("started.json")); }));
    writeScene(dir, 0x0000FF, "Evening");
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
}

// --- the problems panel and the author's keys ---

// Closes every error box as soon as it shows, as an author would: a build error's box waits
// for a person.
class ErrorBoxCloser {
  public:
    // Every 5 ms any visible QMessageBox among the top-level windows is accepted, so a build
    // error's modal box cannot hold up the session; the timer stops when the object is destroyed.
    ErrorBoxCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box && box->isVisible()) box->accept();
            }
        });
        timer_.start();
    }

  private:
    QTimer timer_;
};

// Standard error, kept while the object lives.
class StandardErrorCapture {
  public:
    // Swaps std::cerr's buffer for the string's and restores the old one on destruction; output
    // reaching standard error by other streams is not caught.
    StandardErrorCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~StandardErrorCapture() { std::cerr.rdbuf(old_); }
    std::string text() const { return text_.str(); }

  private:
    // Declared before old_, so it is constructed by the time old_'s initializer takes its buffer.
    std::ostringstream text_;
    std::streambuf* old_;
};

// True when any entry contains part.
bool HasEntry(const ProblemsPanel& panel, const std::string& part) {
    for (const std::string& entry : panel.entries())
        if (entry.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(WatchTest, ThePanelListsTheBuildsErrorAndTheChecksFindingsUntilTheyAreFixed) {
    // A colour name without its cl prefix and a misspelled command: the first stops the build, the
    // second is a check finding.
    dir.writeLines("data_live/allbacktexts.txt",
                   {"*text1*string1*Morning#", "*text1fontcolor*navy#"});
    dir.writeLines("data_live/allbuttons.txt",
                   {"*button1*name*leaf.bmp#", "*button1*click*picture1#visibel^"});
    // Both objects exist before start(), so the first build's error box is closed and its report
    // captured.
    const ErrorBoxCloser boxes;
    const StandardErrorCapture err;
    auto session = start();
    const ProblemsPanel* panel = session->problemsPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panel->shown(); }));

    // The error box keeps the engine's words; the panel names the place, with the check's advice.
    EXPECT_EQ(session->log().errors,
              std::vector<std::string>{"'navy' is not a valid integer value"});
    const std::vector<std::string> entries = panel->entries();
    // At least the build error line and the command finding; the build error, matched to its
    // place, comes first.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind("build stopped: data_live/allbacktexts.txt:2:", 0), 0u)
        << entries[0];
    EXPECT_TRUE(
        HasEntry(*panel, "did you mean \"clNavy\"? [VC203]\n    example fix: write a colour"));
    EXPECT_TRUE(HasEntry(*panel, "data_live/allbuttons.txt:2:"));
    EXPECT_TRUE(HasEntry(*panel, "visibel"));
    EXPECT_TRUE(HasEntry(*panel, "example fix: use a command of the reference: visible"));
    // The same lines on standard error.
    EXPECT_NE(err.text().find("data_live/allbacktexts.txt:2: 'navy' is not a valid integer value"
                              " (record *text1fontcolor*navy#)"),
              std::string::npos)
        << err.text();
    // Standard error carries the same lines, with the suggestion four blanks in.
    EXPECT_NE(err.text().find("data_live/allbuttons.txt:2:"), std::string::npos) << err.text();
    EXPECT_NE(err.text().find("    example fix: use a command of the reference: visible"),
              std::string::npos)
        << err.text();
    // A separate window: the scene keeps its client area.
    EXPECT_TRUE(panel->window()->isWindow());
    // The panel is its own top-level window, so the scene's client size stays as set.
    EXPECT_EQ(session->window().clientSize(), (Size{320, 200}));

    // Fixing both files triggers one rebuild; with nothing left the panel hides and empties.
    dir.writeLines("data_live/allbacktexts.txt",
                   {"*text1*string1*Morning#", "*text1fontcolor*clNavy#"});
    dir.writeLines("data_live/allbuttons.txt",
                   {"*button1*name*leaf.bmp#", "*button1*click*picture1#visible^"});
    ASSERT_TRUE(waitUntil([&] { return session->reloadCount() == 1 && !panel->shown(); }))
        << "nothing is left, so the panel goes";
    EXPECT_TRUE(panel->entries().empty());
}

TEST_F(WatchTest, AClickThatRunsIntoAMistakeAddsItsLineAndOpensAClosedPanel) {
    // A right answer with a blank at its end: the child typing "cow" is told it is wrong.
    dir.writeLines("data_live/alltextwindows.txt",
                   {"*textwindow1*rightanswer*cow #", "*textwindow1*topinpixels*10#"});
    // The click runs checktext on textwindow1, whose answer "cow " can never match.
    dir.writeLines("data_live/allbuttons.txt",
                   {"*button1*name*leaf.bmp#", "*button1*click*textwindow1#checktext^"});
    auto session = start();
    const ProblemsPanel* panel = session->problemsPanel();
    ASSERT_TRUE(waitUntil([&] { return panel->shown(); }));
    // The first build lists the answer finding, but no click has met it yet.
    EXPECT_FALSE(HasEntry(*panel, "click ran into"));
    panel->window()->close();
    ASSERT_FALSE(panel->shown());

    ImageControl* button = session->game().collections.Buttons.at(0).get();
    ASSERT_TRUE(button);
    // The panel is checked right after pressButton, with no event pass in between, so the click
    // reopens it directly.
    session->window().pressButton(*button);
    EXPECT_TRUE(panel->shown());
    const std::vector<std::string> entries = panel->entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].rfind("click ran into: data_live/alltextwindows.txt:1:", 0), 0u)
        << entries[0];
    EXPECT_NE(entries[0].find("[VC501]"), std::string::npos) << entries[0];

    // A second click meets nothing new: the line is listed once.
    session->window().pressButton(*button);
    // A second click meets no new finding, so the number of entries is unchanged.
    EXPECT_EQ(panel->entries().size(), entries.size());
}

// Victory and lost screens, each with its own text1, and a button whose click ends the game in
// victory.
void writeOutcomeScreens(const TempDir& dir, const std::string& victoryTitle) {
    dir.writeLines("data_live/victorytexts.txt", {"*text1*string1*" + victoryTitle + "#"});
    dir.writeLines("data_live/losttexts.txt", {"*text1*string1*Try again#"});
    dir.writeLines("data_live/allbuttons.txt",
                   {"*button1*name*leaf.bmp#", "*button1*click*#victory^"});
}

TEST_F(WatchTest, F6AndF7ShowTheOutcomeScreensWithoutAMarkAndF8TheSceneAgain) {
    writeOutcomeScreens(dir, "Well done");
    auto session = start();
    struct Step {
        Key key;
        bool outcome;
        bool victory;
        std::string title;
    };
    // Each author key rebuilds the game, so reloadCount rises by one per key: F6 shows the victory
    // screen, F7 the lost screen, and F8 the scene, whose title Morning comes from
    // allbacktexts.txt.
    const Step steps[] = {{Key::F6, true, true, "Well done"},
                          {Key::F7, true, false, "Try again"},
                          {Key::F8, false, false, "Morning"}};
    int reloads = 0;
    for (const Step& step : steps) {
        session->window().keyPress(step.key);
        ASSERT_TRUE(waitUntil([&] { return session->reloadCount() == reloads + 1; }));
        ++reloads;
        EXPECT_EQ(session->game().outcomeShown, step.outcome) << step.title;
        if (step.outcome) {
            // OutcomeIsVictory is checked only while an outcome screen is shown.
            EXPECT_EQ(session->game().shell.OutcomeIsVictory, step.victory);
        }
        EXPECT_EQ(title(*session), step.title);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("mark for live.txt")))
        << "the author's keys write no mark";
}

TEST_F(WatchTest, ASaveWhileTheVictoryScreenIsShownRebuildsThatScreen) {
    writeOutcomeScreens(dir, "Well done");
    auto session = start();
    // Played to the end: the mark is written as for a player.
    session->window().pressButton(*session->game().collections.Buttons.at(0).get());
    // A real victory writes the mark file named after the program, unlike the author's keys.
    ASSERT_TRUE(session->game().outcomeShown);
    EXPECT_TRUE(std::filesystem::exists(dir.file("mark for live.txt")));

    // A save while the victory screen is up rebuilds that screen, not the scene, and the game
    // stays on the victory.
    writeOutcomeScreens(dir, "Hooray");
    ASSERT_TRUE(waitUntil([&] { return session->reloadCount() == 1; }));
    EXPECT_TRUE(session->game().outcomeShown);
    EXPECT_TRUE(session->game().shell.OutcomeIsVictory);
    EXPECT_EQ(title(*session), "Hooray");
}

// Without --watch, F6, F7 and F5 change nothing: the script still finds no outcome and the scene's
// title.
TEST(Watch, WithoutTheOptionTheAuthorsKeysAndThePanelDoNothing) {
    TempDir dir;
    dir.makeDir("data_live");
    writeScene(dir, 0x00FF00, "Morning");
    writeOutcomeScreens(dir, "Well done");
    dir.write("steps.walk",
              "key F6\nwait 0\nkey F7\nwait 0\nkey F5\nwait 0\nexpect outcome none\n"
              "expect text text1 Morning\n");
    const testing::ProgramRun run = testing::runProgram(
        dir, "live", dir.path(),
        {"--headless", "--script", QString::fromStdString(dir.file("steps.walk"))});
    // Exit code 0 means every expectation of the walkthrough held.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

// Under --watch a walkthrough's key steps reach the author's keys; wait 0 lets the rebuild run
// before the next expectation, and F6's victory screen leaves no mark.
TEST(Watch, AWalkthroughCanPressTheAuthorsKeys) {
    TempDir dir;
    dir.makeDir("data_live");
    writeScene(dir, 0x00FF00, "Morning");
    writeOutcomeScreens(dir, "Well done");
    dir.write("steps.walk",
              "key F7\nwait 0\nexpect outcome lost\nexpect text text1 Try again\n"
              "key F6\nwait 0\nexpect outcome victory\nexpect mark none\n"
              "key F8\nwait 0\nexpect outcome none\nexpect text text1 Morning\n");
    const testing::ProgramRun run = testing::runProgram(
        dir, "live", dir.path(),
        {"--headless", "--watch", "--script", QString::fromStdString(dir.file("steps.walk"))});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
}

}  // namespace
}  // namespace velmora
