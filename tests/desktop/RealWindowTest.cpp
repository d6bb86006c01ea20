// The program in a real window under an X server with a window manager: the scene is laid out on
// the client area the player sees, a pause shows what the click changed, real clicks and key
// presses reach the game, a quiz of text buttons is won by mouse and by keyboard, lists show
// their items in the first frame, and the report of a missing folder stands in the middle of the
// screen, and a walkthrough's frame step returns once the screen shows the scene.
// These prove that the real window behaves as the offscreen one that the other tests use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <iostream>

#include "desktop/Desktop.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using namespace std::chrono_literals;
using testing::Desktop;
using testing::TempDir;
using testing::waitUntil;

// Colours of the generated pictures, as the scenario writes them (0x00BBGGRR) and on the screen.
constexpr Color kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kDarkGreen = 0x008000,
                kWhite = 0xFFFFFF, kYellow = 0x00FFFF;
QRgb onScreen(Color color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

bool shows(const QImage& screen, QPoint at, Color color) {
    return screen.rect().contains(at) &&
           (screen.pixel(at) & 0xFFFFFF) == (onScreen(color) & 0xFFFFFF);
}

// The program started as a player starts it, as "quiz" in the folder dir, on the test display.
class Game {
  public:
    Game(const TempDir& dir, const std::string& display, QStringList arguments = {}) {
        const std::string link = dir.path() + "quiz";
        if (!std::filesystem::exists(link)) std::filesystem::create_symlink(VELMORA_BINARY, link);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("DISPLAY", QString::fromStdString(display));
        environment.insert("SDL_AUDIODRIVER", "dummy");
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(dir.path()));
        process_.start(QString::fromStdString(link), arguments);
        process_.waitForStarted();
    }
    ~Game() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    qint64 pid() const { return process_.processId(); }
    // The exit code once the program has ended within the bound; -1 while it still runs.
    int exitCode(int boundMs = 10000) {
        if (!process_.waitForFinished(boundMs)) return -1;
        return process_.exitCode();
    }
    std::string errors() { return process_.readAllStandardError().toStdString(); }

  private:
    QProcess process_;
};

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto display = testing::testDisplay();
        if (!display)
            GTEST_SKIP() << "no X server for real-window tests: run them through scripts/test";
        desktop_ = std::make_unique<Desktop>(*display);
        if (!desktop_->connected())
            GTEST_SKIP() << "the X server " << *display << " does not answer";
    }

    // Waits for the main window of game and the first picture of its scene: the build is done.
    QRect sceneShown(Game& game, QPoint clientPoint, Color color) {
        const auto window = desktop_->waitForWindow(game.pid(), "VELMORA");
        if (!window) return {};
        QRect client;
        const bool shown = waitUntil([&] {
            client = desktop_->clientArea(*window);
            return shows(desktop_->grabScreen(), client.topLeft() + clientPoint, color);
        });
        return shown ? client : QRect();
    }

    std::unique_ptr<Desktop> desktop_;
};

// Frame strips 20 pixels thick (red along the top and bottom, blue along the sides) and 40 x 40
// green corners at the bottom: the bottom row of the window shows whether the scene was laid out
// for the window's real client area.
void writeFramedScene(const TempDir& dir) {
    dir.makeDir("data_quiz");
    dir.writeLines("data_quiz/allbackpictures.txt", {"*screencolor*clWhite#"});
    dir.writePicture("data_quiz/ramkahor.bmp", 100, 20, kRed);
    dir.writePicture("data_quiz/ramkavert.bmp", 20, 100, kBlue);
    dir.writePicture("data_quiz/cornerbottomleft.bmp", 40, 40, kGreen);
    dir.writePicture("data_quiz/cornerbottomright.bmp", 40, 40, kGreen);
}

TEST_F(RealWindow, TheSceneIsLaidOutOnTheClientAreaThePlayerSees) {
    TempDir dir;
    writeFramedScene(dir);
    // The dump tells the client area the scene was built on; the wait keeps the window open.
    dir.write("steps.txt", "dump " + dir.path() + "scene.json\nwait 60000\n");
    Game game(dir, desktop_->display(),
              {"--script", QString::fromStdString(dir.file("steps.txt"))});

    QJsonObject dump;
    ASSERT_TRUE(waitUntil([&] {
        QFile file(QString::fromStdString(dir.file("scene.json")));
        if (!file.open(QIODevice::ReadOnly)) return false;
        dump = QJsonDocument::fromJson(file.readAll()).object();
        return !dump.isEmpty();
    })) << game.errors();
    const auto window = desktop_->waitForWindow(game.pid(), "VELMORA");
    ASSERT_TRUE(window);
    const QRect client = desktop_->clientArea(*window);
    ASSERT_LT(client.height(), desktop_->screenSize().height())
        << "the window manager gives the maximised window a title bar";
    EXPECT_EQ(dump["client"].toArray(), (QJsonArray{client.width(), client.height()}));

    // The whole bottom strip and both bottom corners are on the screen.
    const int bottom = client.bottom();
    const int middle = client.center().x();
    const struct {
        QPoint at;
        Color color;
        const char* what;
    } probes[] = {
        {{middle, bottom}, kRed, "the bottom strip's last row"},
        {{middle, bottom - 19}, kRed, "the bottom strip's first row"},
        {{middle, bottom - 20}, kWhite, "the screen colour above the strip"},
        {{client.left() + 5, bottom}, kGreen, "the bottom left corner's last row"},
        {{client.left() + 5, bottom - 39}, kGreen, "the bottom left corner's first row"},
        {{client.left() + 5, bottom - 40}, kBlue, "the left strip above the corner"},
        {{client.right() - 5, bottom - 39}, kGreen, "the bottom right corner's first row"},
        {{client.right() - 5, bottom - 40}, kBlue, "the right strip above the corner"},
    };
    QImage screen;
    const bool whole = waitUntil(
        [&] {
            screen = desktop_->grabScreen();
            for (const auto& probe : probes)
                if (!shows(screen, probe.at, probe.color)) return false;
            return true;
        },
        5s);
    for (const auto& probe : probes)
        EXPECT_TRUE(shows(screen, probe.at, probe.color))
            << probe.what << " at " << probe.at.x() << "," << probe.at.y() << " shows "
            << QColor(screen.pixel(probe.at)).name().toStdString();
    EXPECT_TRUE(whole);
}

// A button at 100, 100 (green, dark green while pressed) and a star at 300, 100 that starts
// hidden; the button's script is given. The victory screen is purple.
void writeButtonScene(const TempDir& dir, const std::vector<std::string>& clickLines) {
    dir.makeDir("data_quiz");
    dir.writePicture("data_quiz/up.bmp", 80, 40, kGreen);
    dir.writePicture("data_quiz/down.bmp", 80, 40, kDarkGreen);
    dir.writePicture("data_quiz/star.bmp", 30, 30, kYellow);
    dir.writeLines(
        "data_quiz/allbackpictures.txt",
        {"*screencolor*clWhite#", "*picture1*name*star.bmp#", "*picture1*leftinpixels*300#",
         "*picture1*topinpixels*100#", "*picture1visible*no# "});
    std::vector<std::string> buttons{"*button1*name*up.bmp#", "*button1*pressedname*down.bmp#",
                                     "*button1*leftinpixels*100#", "*button1*topinpixels*100#"};
    buttons.insert(buttons.end(), clickLines.begin(), clickLines.end());
    dir.writeLines("data_quiz/allbuttons.txt", buttons);
    dir.writeLines("data_quiz/victorypictures.txt", {"*screencolor*clPurple#"});
}

constexpr QPoint kButton{140, 120};  // the button's centre in the client area
constexpr QPoint kStar{315, 115};
constexpr Color kPurple = 0x800080;

TEST_F(RealWindow, APauseShowsThePressedButtonAndWhatTheClickChangedBeforeIt) {
    TempDir dir;
    // One second's pause between showing the star and the victory screen.
    writeButtonScene(dir, {"*button1*click*picture1#visible^", "*button1*click*#pause 10^",
                           "*button1*click*#victory^"});
    Game game(dir, desktop_->display());
    const QRect client = sceneShown(game, kButton, kGreen);
    ASSERT_TRUE(client.isValid()) << game.errors();

    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(desktop_->clickAt(client.topLeft() + kButton));
    // Screenshots one after another until the victory screen: the ones taken during the pause
    // show the pressed picture and the star.
    std::optional<std::chrono::milliseconds> seenAfter;
    const bool victory = waitUntil([&] {
        const QImage screen = desktop_->grabScreen();
        if (!seenAfter && shows(screen, client.topLeft() + kButton, kDarkGreen) &&
            shows(screen, client.topLeft() + kStar, kYellow))
            seenAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - clicked);
        return shows(screen, client.topLeft() + QPoint(5, 5), kPurple);
    });
    EXPECT_TRUE(victory) << "the real click runs the button's script to its end";
    ASSERT_TRUE(seenAfter)
        << "no screenshot during the pause showed the pressed button and the star";
    std::cout << "pressed button and star on the screen " << seenAfter->count()
              << " ms after the click (the pause lasts 1000 ms)" << std::endl;
}

TEST_F(RealWindow, KeysTypedIntoAFieldAreTheAnswerARealClickChecks) {
    TempDir dir;
    writeButtonScene(dir, {"*button1*click*textwindow1#checktext^picture1&visible+=~"});
    dir.writeLines("data_quiz/alltextwindows.txt",
                   {"*textwindow1*leftinpixels*100#", "*textwindow1*topinpixels*200#",
                    "*textwindow1*widthinpixels*200#", "*textwindow1*rightanswer*cat#"});
    Game game(dir, desktop_->display());
    const QRect client = sceneShown(game, kButton, kGreen);
    ASSERT_TRUE(client.isValid()) << game.errors();

    ASSERT_TRUE(desktop_->clickAt(client.topLeft() + QPoint(120, 205)));  // into the field
    ASSERT_TRUE(desktop_->typeText("cat"));
    ASSERT_TRUE(desktop_->clickAt(client.topLeft() + kButton));
    EXPECT_TRUE(waitUntil([&] {
        return shows(desktop_->grabScreen(), client.topLeft() + kStar, kYellow);
    })) << "the typed answer was checked as right and the star shown";
}

// A quiz of text buttons: an answer field at 100, 200, the text button "Check" at 100, 100
// (120 x 40) that checks it and ends the game with the purple victory screen, and a green
// square at 400, 100 that tells the scene is built.
void writeTextButtonQuiz(const TempDir& dir) {
    dir.makeDir("data_quiz");
    dir.writePicture("data_quiz/green.bmp", 30, 30, kGreen);
    dir.writeLines("data_quiz/allbackpictures.txt",
                   {"*screencolor*clWhite#", "*picture1*name*green.bmp#",
                    "*picture1*leftinpixels*400#", "*picture1*topinpixels*100#"});
    dir.writeLines("data_quiz/alltextwindows.txt",
                   {"*textwindow1*leftinpixels*100#", "*textwindow1*topinpixels*200#",
                    "*textwindow1*widthinpixels*200#", "*textwindow1*rightanswer*cat#"});
    dir.writeLines("data_quiz/allbuttons.txt",
                   {"*button1*caption*Check#", "*button1*leftinpixels*100#",
                    "*button1*topinpixels*100#", "*button1*widthinpixels*120#",
                    "*button1*heightinpixels*40#", "*button1color*clYellow#",
                    "*button1*click*textwindow1#checktext^", "*button1*clickALLGOOD*#victory^"});
    dir.writeLines("data_quiz/victorypictures.txt", {"*screencolor*clPurple#"});
}

constexpr QPoint kTextButton{160, 120};   // the centre of "Check" in the client area
constexpr QPoint kTextButtonRing{101, 120};  // on its left edge, where the focus ring lies
constexpr QPoint kMarker{415, 115};

// A way of answering the quiz and pressing "Check", as a player does it.
struct TextButtonPlay {
    const char* way;
    std::function<void(const Desktop&, QRect client)> play;
};

void PrintTo(const TextButtonPlay& row, std::ostream* out) {
    *out << row.way;
}

class TextButtonQuiz : public RealWindow, public ::testing::WithParamInterface<TextButtonPlay> {};

TEST_P(TextButtonQuiz, IsWon) {
    TempDir dir;
    writeTextButtonQuiz(dir);
    Game game(dir, desktop_->display());
    const QRect client = sceneShown(game, kMarker, kGreen);
    ASSERT_TRUE(client.isValid()) << game.errors();

    GetParam().play(*desktop_, client);
    EXPECT_TRUE(waitUntil([&] {
        return shows(desktop_->grabScreen(), client.topLeft() + QPoint(5, 5), kPurple);
    })) << "the text button checked the answer and won the game";
}

INSTANTIATE_TEST_SUITE_P(
    ByMouseAndByKeys, TextButtonQuiz,
    ::testing::Values(
        TextButtonPlay{"by mouse",
                       [](const Desktop& desktop, QRect client) {
                           ASSERT_TRUE(desktop.clickAt(client.topLeft() + QPoint(120, 205)));
                           ASSERT_TRUE(desktop.typeText("cat"));
                           ASSERT_TRUE(desktop.clickAt(client.topLeft() + kTextButton));
                       }},
        TextButtonPlay{"by keys",
                       [](const Desktop& desktop, QRect client) {
                           ASSERT_TRUE(desktop.pressKey("Tab"));  // the field comes first
                           ASSERT_TRUE(desktop.typeText("cat"));
                           ASSERT_TRUE(desktop.pressKey("Tab"));
                           EXPECT_TRUE(waitUntil([&] {
                               return shows(desktop.grabScreen(),
                                            client.topLeft() + kTextButtonRing, 0x000000);
                           })) << "the focused text button wears the focus ring";
                           ASSERT_TRUE(desktop.pressKey("Return"));
                       }}),
    [](const ::testing::TestParamInfo<TextButtonPlay>& info) {
        return std::string(info.param.way == std::string("by mouse") ? "ByMouse" : "ByKeys");
    });

// --watch on a desktop: the problems panel is a window of its own that stands beside a scene
// which leaves it room, the game keeps the keyboard, and F6 shows the victory screen.
TEST_F(RealWindow, AWatchedGameListsItsProblemsBesideTheSceneAndKeepsTheKeys) {
    TempDir dir;
    writeButtonScene(dir, {"*button1*click*picture1#visibel^"});
    Game game(dir, desktop_->display(), {"--watch", "--client", "400x300"});
    const QRect client = sceneShown(game, kButton, kGreen);
    ASSERT_TRUE(client.isValid()) << game.errors();

    const auto panel = desktop_->waitForWindow(game.pid(), "Problems in data_quiz");
    ASSERT_TRUE(panel) << game.errors();
    const QRect panelArea = desktop_->frameArea(*panel);
    EXPECT_FALSE(panelArea.intersects(client))
        << "the panel stands beside the scene, at " << panelArea.x() << "," << panelArea.y();

    ASSERT_TRUE(desktop_->pressKey("F6"));
    EXPECT_TRUE(waitUntil([&] {
        return shows(desktop_->grabScreen(), client.topLeft() + QPoint(10, 10), kPurple);
    })) << "the key reached the game, which shows the victory screen";
    EXPECT_FALSE(std::filesystem::exists(dir.file("mark for quiz.txt")));
}

// A silver scene with a yellow star at 300, 100 and a list of four items (black letters on
// white) at 100, 200, 200 x 150.
void writeListScene(const TempDir& dir) {
    dir.makeDir("data_quiz");
    dir.writePicture("data_quiz/star.bmp", 30, 30, kYellow);
    dir.writeLines("data_quiz/allbackpictures.txt",
                   {"*screencolor*clSilver#", "*picture1*name*star.bmp#",
                    "*picture1*leftinpixels*300#", "*picture1*topinpixels*100#"});
    dir.writeLines("data_quiz/allbacktexts.txt",
                   {"*list1*string1*apple#", "*list1*string2*pear#", "*list1*string3*plum#",
                    "*list1*string4*cherry#", "*list1*leftinpixels*100#", "*list1*topinpixels*200#",
                    "*list1*widthinpixels*200#", "*list1*heightinpixels*150#",
                    "*list1*fontsize*80#1#", "*list1color*clWhite#"});
}

constexpr QRect kList{100, 200, 200, 150};  // in the client area

// Pixels dark enough to be letters, inside the list and clear of its frame.
int letterPixels(const QImage& picture, QRect list) {
    int dark = 0;
    const QRect inside = list.adjusted(4, 4, -4, -4);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.rect().contains(x, y) && qGray(picture.pixel(x, y)) < 100) ++dark;
    return dark;
}

// A list shows its items from the first frame on, not an empty box that fills in once the
// program has gone back to waiting for events. The walkthrough's first step takes that frame:
// the screenshot is made right after the build, before the program has handled any event.
TEST_F(RealWindow, AListShowsItsItemsInTheFirstFrame) {
    TempDir dir;
    writeListScene(dir);
    const std::string shot = dir.file("first.png");
    dir.write("steps.txt", "screenshot " + shot + "\nwait 60000\n");
    Game game(dir, desktop_->display(),
              {"--script", QString::fromStdString(dir.file("steps.txt"))});
    const QRect client = sceneShown(game, kStar, kYellow);
    ASSERT_TRUE(client.isValid()) << game.errors();

    const QImage first(QString::fromStdString(shot));
    ASSERT_FALSE(first.isNull()) << "the screenshot step wrote " << shot;
    EXPECT_EQ(first.pixel(kList.bottomRight() - QPoint(20, 10)) & 0xFFFFFF, 0xFFFFFFu)
        << "the list is in the picture (white on the silver scene)";
    EXPECT_GT(letterPixels(first, kList), 50) << "the list's items are in the first frame";
    // And on the screen, as the player sees it.
    EXPECT_GT(letterPixels(desktop_->grabScreen(), kList.translated(client.topLeft())), 50);
}

// Reads what the program writes into the named pipe at path, opened without waiting for it.
class PipeReader {
  public:
    explicit PipeReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~PipeReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool opened() const { return fd_ >= 0; }
    // True when something was read now. A pipe no writer has opened yet reads as empty.
    bool readSome() {
        char buffer[65536];
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }
    // True once the writer has closed the pipe, all it wrote read.
    bool atEnd() {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
        }
        return got == 0;
    }

  private:
    int fd_;
};

TEST_F(RealWindow, AFrameStepReturnsOnceTheScreenShowsTheScene) {
    TempDir dir;
    dir.makeDir("data_quiz");
    // Thousands of tiles: their dump is far more than a pipe holds.
    dir.writePicture("data_quiz/tile.bmp", 10, 10, kGreen);
    dir.writeLines("data_quiz/allbackpictures.txt", {"*fon*name*tile.bmp#"});
    const std::string pipe = dir.file("dump.json");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    dir.write("steps.txt", "frame\ndump " + pipe + "\nclose\n");
    PipeReader dump(pipe);
    ASSERT_TRUE(dump.opened());
    Game game(dir, desktop_->display(),
              {"--script", QString::fromStdString(dir.file("steps.txt"))});
    const auto window = desktop_->waitForWindow(game.pid(), "VELMORA");
    ASSERT_TRUE(window) << game.errors();

    // Once the dump has begun, the program is held in its dump step until the pipe is read:
    // it handles no events and paints nothing, so the screen shows what the frame step left.
    ASSERT_TRUE(waitUntil([&] { return dump.readSome(); })) << game.errors();
    const QRect client = desktop_->clientArea(*window);
    const QImage screen = desktop_->grabScreen();
    EXPECT_TRUE(shows(screen, client.center(), kGreen)) << "the tiles are on the screen";
    EXPECT_TRUE(shows(screen, client.bottomRight() - QPoint(3, 3), kGreen));

    EXPECT_TRUE(waitUntil([&] { return dump.atEnd(); }));
    EXPECT_EQ(game.exitCode(), 0) << game.errors();
}

TEST_F(RealWindow, TheReportOfAMissingFolderStandsInTheMiddleOfTheScreen) {
    TempDir dir;  // no data_quiz in it
    Game game(dir, desktop_->display());
    const auto report = desktop_->waitForWindow(game.pid(), "ERROR");
    ASSERT_TRUE(report) << game.errors();

    // The report and its frame take the middle quarter of the maximised main window, which
    // fills the screen.
    const QSize screen = desktop_->screenSize();
    QRect outer;
    EXPECT_TRUE(waitUntil(
        [&] {
            outer = desktop_->frameArea(*report);
            return outer == QRect(QPoint(screen.width() / 4, screen.height() / 4), screen / 2);
        },
        5s))
        << "the report's frame is at " << outer.x() << "," << outer.y() << " " << outer.width()
        << "x" << outer.height();

    // Closing it, as the player does with the window manager's key, ends the program.
    ASSERT_TRUE(desktop_->pressKey("alt+F4"));
    EXPECT_EQ(game.exitCode(), 0) << game.errors();
}

}  // namespace
}  // namespace velmora
