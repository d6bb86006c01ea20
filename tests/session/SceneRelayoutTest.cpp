// A scene laid out again for a new client size equals the scene built for that size and played
// the same way: the geometry of a build, the player's progress of the game played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/ClickScript.h"
#include "platform/PlayWindow.h"
#include "scene/Builders.h"
#include "session/Inspection.h"
#include "session/InspectionLog.h"
#include "session/SceneRelayout.h"
#include "support/Fakes.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::FakeLauncher;
using testing::FakeMedia;
using testing::FakeReporter;
using testing::TempDir;

// A window whose client area and screen change size as a page's and a phone's do. Text measures
// a point's width a character and two points' height a line, wrapped into as many lines as the
// width needs.
class ResizableWindow : public PlayWindow {
  public:
    ResizableWindow(Size client, Size screen) : client_(client), screen_(screen) {}
    void resize(Size client, Size screen) {
        client_ = client;
        screen_ = screen;
    }

    Size clientSize() const override { return client_; }
    Size screenSize() const override { return screen_; }
    Size measureText(const Font& font, const std::string& text, int wrapWidth) const override {
        const int width = static_cast<int>(text.size()) * font.size;
        const int lineHeight = 2 * font.size;
        if (wrapWidth <= 0 || width <= wrapWidth) return {width, lineHeight};
        return {wrapWidth, (width + wrapWidth - 1) / wrapWidth * lineHeight};
    }
    void processMessages() override {}
    void sleep(int /*milliseconds*/) override {}
    void close() override {}
    std::string title() const override { return "game"; }
    void waitUntilShown() override {}
    void processMessagesFor(int /*milliseconds*/) override {}
    void typeText(EditControl& field, const std::string& utf8) override {
        field.takeTypedText(utf8);
    }
    bool saveScreenshot(const std::string& /*file*/) const override { return false; }

  protected:
    Forwarded forwardToWindowed(MouseEvent, int, int, MouseButton) override { return {}; }

  private:
    Size client_;
    Size screen_;
};

void WriteLines(const TempDir& dir, const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    dir.write(name, bytes);
}

// Every layer whose size or number follows the client or the screen, placed in divisions: tiles
// and frame strips, a big background, corners, pictures, a shape, a two-line text, a list, a
// field, a text button and the video window. Button 1 hides picture 1, colours text 1, raises
// the shape and plays a video; button 2 wins the game, whose screen has its own tiles, frames,
// picture, text and a video window of a given width only.
void WriteGame(const TempDir& dir) {
    dir.writePicture("fon.bmp", 64, 48, 0x808080);
    dir.writePicture("bigfon.bmp", 300, 200, 0x406080);
    dir.writePicture("ramkahor.bmp", 100, 20, 0x00FFFF);
    dir.writePicture("ramkavert.bmp", 20, 100, 0x00FFFF);
    dir.writePicture("cornerupleft.bmp", 40, 40, 0xFF0000);
    dir.writePicture("cornerbottomright.bmp", 40, 40, 0xFF0000);
    dir.writePicture("sun.bmp", 90, 60, 0x00C0FF);
    dir.writePicture("star.bmp", 50, 50, 0xFFFFFF);
    dir.write("clip.avi", "a video");
    WriteLines(dir, "allbackpictures.txt",
               {"*corner*heightindivision*12#1#",
                "*picture1*name*sun.bmp#", "*picture1*widthindivision*5#1#",
                "*picture1*leftindivision*1#center#", "*picture1*topindivision*10#2#",
                "*picture2*name*star.bmp#", "*picture2*heightindivision*8#1#",
                "*picture2*leftindivision*10#7#", "*picture2*topindivision*10#6#",
                "*shape1*form*circle#", "*shape1*widthindivision*10#1#",
                "*shape1*heightindivision*10#2#", "*shape1*leftindivision*10#1#",
                "*shape1*topindivision*10#7#",
                "*videoscreen*widthindivision*4#1#", "*videoscreen*heightindivision*6#1#",
                "*videoscreen*leftindivision*10#6#", "*videoscreen*topindivision*10#1#"});
    WriteLines(dir, "allbacktexts.txt",
               {"*text1*string1*A title that wraps on a narrow page#",
                "*text1*string2*and a second line#", "*text1*topindivision*20#1#",
                "*text1*leftindivision*1#center#", "*text1*widthindivision*10#6#",
                "*text1*fontsize*60#1#",
                "*list1*string1*First item#", "*list1*string2*Second item#",
                "*list1*topindivision*10#4#", "*list1*leftindivision*10#1#",
                "*list1*widthindivision*10#3#", "*list1*heightindivision*10#2#",
                "*list1*fontsize*70#1#"});
    WriteLines(dir, "alltextwindows.txt",
               {"*textwindow1*topindivision*10#8#", "*textwindow1*leftindivision*10#5#",
                "*textwindow1*widthindivision*10#3#", "*textwindow1*fontsize*50#1#"});
    WriteLines(dir, "allbuttons.txt",
               {"*button1*caption*Play#", "*button1*leftindivision*10#8#",
                "*button1*topindivision*10#8#", "*button1*fontsize*60#1#",
                "*button1*click*picture1#invisible^", "*button1*click*text1#textcolor clRed^",
                "*button1*click*shape1#bringtofront^", "*button1*click*#playvideo clip.avi^",
                "*button2*caption*Win#", "*button2*leftindivision*10#8#",
                "*button2*topindivision*10#9#", "*button2*click*#victory^"});
    WriteLines(dir, "victorypictures.txt",
               {"*fon*name*star.bmp#", "*framehoriz*name*ramkahor.bmp#",
                "*framehoriz*heightindivision*30#1#", "*picture1*name*sun.bmp#",
                "*picture1*widthindivision*3#1#", "*picture1*leftindivision*1#center#",
                "*picture1*topindivision*1#center#", "*video*clip.avi#",
                "*videoscreen*widthindivision*3#1#", "*videoscreen*leftindivision*1#center#",
                "*videoscreen*topindivision*10#1#"});
    WriteLines(dir, "victorytexts.txt",
               {"*text1*string1*Well done#", "*text1*topindivision*10#8#",
                "*text1*leftindivision*1#center#", "*text1*fontsize*40#1#"});
}

// The game on a resizable window, built at a size.
struct PlayedGame {
    PlayedGame(const TempDir& dir, Size client, Size screen)
        : window(client, screen), game(window, reporter, launcher) {
        game.attachMedia(media);
        game.shell.StartDir = dir.path();
        game.shell.DataDir = dir.path();
        game.shell.ExeBaseName = "game";
        window.setErrorSink([this](const std::string& message) { errors.push_back(message); });
        window.runHandler([this] { BuildMainScene(game); });
    }
    ImageControl& button(int number) { return *game.collections.Buttons[number - 1].get(); }
    Control& control(const std::string& name) {
        Control* found = window.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // What the player did: button 1 clicked, a text typed in the field, which keeps the focus.
    void play() {
        window.runHandler([this] { AllButtonsClick(game, button(1)); });
        auto& field = static_cast<EditControl&>(control("TW0"));
        window.typeText(field, "typed");
        window.setFocus(&field);
    }
    void win() {
        window.runHandler([this] { AllButtonsClick(game, button(2)); });
        winner = game.ClickedControl;
    }
    void clickOutcomeButton(int number) {
        ImageControl& clicked = *game.collections.OutcomeButtons[number - 1].get();
        window.runHandler([&] { AllButtonsClick(game, clicked); });
    }
    // The button that won stays behind from the scene before, hidden and without its name, as
    // it was placed there: it is no part of the outcome screen.
    void forgetWinningButton() {
        if (ImageControl* kept = winner.get()) window.destroy(*kept);
    }
    std::string dump() { return InspectionText(game, window, InspectionLog{}); }

    ResizableWindow window;
    FakeReporter reporter;
    FakeLauncher launcher;
    FakeMedia media;
    Game game;
    std::vector<std::string> errors;
    Handle<ImageControl> winner;
};

struct SizeChange {
    const char* what;
    Size client, screen;        // as the game was built and played
    Size newClient, newScreen;  // as it is laid out again
};

class SceneRelayoutTest : public ::testing::TestWithParam<SizeChange> {};

TEST_P(SceneRelayoutTest, MainSceneEqualsTheSceneBuiltForTheNewSizeAndPlayedAlike) {
    const SizeChange& change = GetParam();
    TempDir dir;
    WriteGame(dir);
    PlayedGame played(dir, change.client, change.screen);
    played.play();
    played.window.resize(change.newClient, change.newScreen);
    RelayOutScene(played.game);

    PlayedGame built(dir, change.newClient, change.newScreen);
    built.play();
    EXPECT_EQ(played.dump(), built.dump()) << change.what;
    EXPECT_TRUE(played.errors.empty() && built.errors.empty()) << change.what;
    // What the player changed is still there: the equality above holds for it.
    EXPECT_FALSE(played.control("RIS0").visible());
    EXPECT_EQ(static_cast<EditControl&>(played.control("TW0")).text(), "typed");
    EXPECT_EQ(played.window.focused(), &played.control("TW0"));
    EXPECT_TRUE(played.game.VideoWindow1.visible());
}

TEST_P(SceneRelayoutTest, OutcomeScreenEqualsTheScreenBuiltForTheNewSize) {
    const SizeChange& change = GetParam();
    TempDir dir;
    WriteGame(dir);
    PlayedGame played(dir, change.client, change.screen);
    played.win();
    played.window.resize(change.newClient, change.newScreen);
    RelayOutScene(played.game);

    PlayedGame built(dir, change.newClient, change.newScreen);
    built.win();
    played.forgetWinningButton();
    built.forgetWinningButton();
    EXPECT_EQ(played.dump(), built.dump()) << change.what;
    ASSERT_TRUE(played.game.outcomeShown);
    // The outcome's video window was given its width only; the video's size completed it.
    EXPECT_GT(played.game.VideoWindow1.bounds().height, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SceneRelayoutTest,
    ::testing::Values(
        SizeChange{"a phone turned: the screen turns with the page", {800, 600}, {800, 600},
                   {600, 800}, {600, 800}},
        SizeChange{"a page made smaller on a screen that stays", {1024, 740}, {1280, 1024},
                   {640, 480}, {1280, 1024}},
        SizeChange{"a page made larger: more tiles and frame pieces", {640, 480}, {1280, 1024},
                   {1270, 1000}, {1280, 1024}},
        SizeChange{"the same size: nothing moves", {800, 600}, {800, 600}, {800, 600},
                   {800, 600}}));

// A video that the outcome screen holds back until a click shows it: its window, given a width
// only, was completed from the video's size when it opened, and is completed so again.
TEST(SceneRelayoutVideo, AVideoShownByAClickKeepsItsWindowCompleted) {
    TempDir dir;
    WriteGame(dir);
    WriteLines(dir, "victorypictures.txt",
               {"*video*clip.avi#", "*videoscreenvisible*no#", "*videoscreen*widthindivision*3#1#",
                "*videoscreen*leftindivision*1#center#", "*videoscreen*topindivision*1#center#",
                "*button1*caption*Show#", "*button1*click*video#visible^"});
    PlayedGame played(dir, {800, 600}, {800, 600});
    played.win();
    played.clickOutcomeButton(1);
    played.window.resize({600, 800}, {600, 800});
    RelayOutScene(played.game);

    PlayedGame built(dir, {600, 800}, {600, 800});
    built.win();
    built.clickOutcomeButton(1);
    played.forgetWinningButton();
    built.forgetWinningButton();
    EXPECT_EQ(played.dump(), built.dump());
    EXPECT_EQ(played.game.VideoWindow1.bounds(), (Rect{200, 325, 200, 150}));
}

// The scene laid out again at its first size is the scene it was: nothing of the player's
// progress is lost on the way through another size, and nothing is made twice.
TEST(SceneRelayoutRoundTrip, TurningBackGivesTheSceneAsItWas) {
    TempDir dir;
    WriteGame(dir);
    PlayedGame played(dir, {800, 600}, {800, 600});
    played.play();
    const std::string before = played.dump();
    const std::size_t controls = played.window.controlCount();
    played.window.resize({600, 800}, {600, 800});
    RelayOutScene(played.game);
    ASSERT_NE(played.dump(), before);
    played.window.resize({800, 600}, {800, 600});
    RelayOutScene(played.game);
    EXPECT_EQ(played.dump(), before);
    EXPECT_EQ(played.window.controlCount(), controls);
}

// A build that an error stopped is laid out as far as it went, with no second error shown.
TEST(SceneRelayoutErrors, AStoppedBuildIsLaidOutAsFarAsItWent) {
    TempDir dir;
    WriteGame(dir);
    WriteLines(dir, "allbacktexts.txt",
               {"*text1*string1*Shown#", "*text1*topindivision*10#1#", "*text2*string1*Bad#",
                "*text2color*nocolour#", "*text3*string1*Never built#"});
    PlayedGame played(dir, {800, 600}, {800, 600});
    ASSERT_EQ(played.errors.size(), 1u);
    played.window.resize({600, 800}, {600, 800});
    RelayOutScene(played.game);
    PlayedGame built(dir, {600, 800}, {600, 800});
    EXPECT_EQ(played.dump(), built.dump());
    EXPECT_EQ(played.errors.size(), 1u);
    EXPECT_EQ(played.window.find("TLine2"), nullptr);
}

}  // namespace
}  // namespace velmora
