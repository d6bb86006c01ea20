#pragma once
// Scenes for click-script tests: a small built scene on the real offscreen window, clicked as
// the player clicks, and a bare game on a recording window for what a real window cannot show
// (how long a pause waits, how often messages were processed).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Window.h"
#include "scene/Builders.h"
#include "support/SceneFixture.h"

namespace velmora::testing {

// Presses and releases the left mouse button at the centre of the named image button.
inline void Click(SceneFixture& fx, const std::string& buttonName) {
    const ImageControl* button = fx.as<ImageControl>(buttonName);
    ASSERT_NE(button, nullptr) << "no button " << buttonName;
    const Rect b = button->bounds();
    const int x = b.left + b.width / 2;
    const int y = b.top + b.height / 2;
    fx.window.mousePress(x, y, MouseButton::Left);
    fx.window.mouseRelease(x, y, MouseButton::Left);
}

// The sounds played so far, as names in the scenario folder.
inline std::vector<std::string> PlayedSounds(const SceneFixture& fx) {
    std::vector<std::string> names;
    const std::string& folder = fx.game.shell.DataDir;
    for (const std::string& path : fx.media.audioOutput.played)
        names.push_back(path.starts_with(folder) ? path.substr(folder.size()) : "?" + path);
    return names;
}

inline void WriteSounds(const TempDir& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) dir.write(name, "RIFF");
}

// The scene every click test starts from, 1024 x 740:
// - pictures 1 to 4 ("RIS0" to "RIS3") at the top, 3 and 4 hidden; shape 1 ("SHAP0");
// - text 1 of one line ("TLine0"), text 2 of three lines ("TLine1" to "TLine3"), list 1;
// - text windows 1 and 2 ("TW0", "TW1"), right answers Paris and Rome;
// - image buttons 1, 2, 11 and 12 in a row at the bottom, each with a pressed picture.
// `script` lines are appended to "allbuttons.txt".
inline void WriteStandardScene(const TempDir& dir, const std::vector<std::string>& script) {
    for (const char* name : {"p1.bmp", "p2.bmp", "p3.bmp", "p4.bmp"})
        dir.writePicture(name, 40, 40, 0x808080);
    dir.writePicture("b.bmp", 60, 40, 0x00FF00);
    dir.writePicture("bp.bmp", 60, 40, 0x0000FF);
    dir.writeLines("allbackpictures.txt",
                   {
                       "*picture1*name*p1.bmp#",     "*picture1*leftinpixels*10#",
                       "*picture1*topinpixels*10#",  "*picture2*name*p2.bmp#",
                       "*picture2*leftinpixels*60#", "*picture2*topinpixels*10#",
                       "*picture3*name*p3.bmp#",     "*picture3*leftinpixels*110#",
                       "*picture3*topinpixels*10#",  "*picture3visible*no# ",
                       "*picture4*name*p4.bmp#",     "*picture4*leftinpixels*160#",
                       "*picture4*topinpixels*10#",  "*picture4visible*no# ",
                       "*shape1*form*rectangle#",    "*shape1*widthinpixels*30#",
                       "*shape1*heightinpixels*30#", "*shape1*leftinpixels*210#",
                       "*shape1*topinpixels*10#",
                   });
    dir.writeLines("allbacktexts.txt", {
                                           "*text1*string1*Hello#",
                                           "*text1*topinpixels*100#",
                                           "*text2*string1*Line one#",
                                           "*text2*string2*Line two#",
                                           "*text2*string3*Line three#",
                                           "*text2*topinpixels*150#",
                                           "*list1*string1*Apple#",
                                           "*list1*string2*Pear#",
                                           "*list1*topinpixels*300#",
                                           "*list1*heightinpixels*60#",
                                       });
    dir.writeLines("alltextwindows.txt", {
                                             "*textwindow1*topinpixels*400#",
                                             "*textwindow1*rightanswer*Paris#",
                                             "*textwindow2*topinpixels*440#",
                                             "*textwindow2*rightanswer*Rome#",
                                         });
    std::vector<std::string> buttons;
    int left = 10;
    for (const char* number : {"1", "2", "11", "12"}) {
        const std::string key = std::string("*button") + number;
        buttons.push_back(key + "*name*b.bmp#");
        buttons.push_back(key + "*pressedname*bp.bmp#");
        buttons.push_back(key + "*leftinpixels*" + std::to_string(left) + "#");
        buttons.push_back(key + "*topinpixels*600#");
        left += 100;
    }
    buttons.insert(buttons.end(), script.begin(), script.end());
    dir.writeLines("allbuttons.txt", buttons);
}

// Writes the standard scene with this script and builds it; the build itself must be clean.
inline void BuildStandardScene(SceneFixture& fx, const std::vector<std::string>& script) {
    WriteStandardScene(fx.dir, script);
    fx.run([&] { BuildMainScene(fx.game); });
    ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    ASSERT_TRUE(fx.reporter.reports.empty()) << fx.reporter.reports.front().path;
    ASSERT_NE(fx.control("Nazhimalka12"), nullptr);
    ASSERT_NE(fx.control("TLine3"), nullptr);
}

// A main window that only records: the tenths a pause would wait, the message passes, closes.
class RecordingWindow : public MainWindow {
  public:
    Size clientSize() const override { return {1024, 740}; }
    Size screenSize() const override { return {1280, 1024}; }
    Size measureText(const Font& font, const std::string& text, int) const override {
        return {static_cast<int>(text.size()) * 8, font.size * 2};
    }
    void processMessages() override {
        ++messagePasses;
        if (onNextMessages) {
            const std::function<void()> hook = std::move(onNextMessages);
            onNextMessages = nullptr;
            hook();
        }
    }
    void sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
    void close() override { ++closes; }

    int messagePasses = 0;
    std::vector<int> sleeps;
    int closes = 0;
    std::function<void()> onNextMessages;  // runs once, in the next message pass
};

// A game on a recording window, its controls created by the test itself.
class RecordingScene {
  public:
    RecordingScene() : game(window, reporter, launcher) {
        game.attachMedia(media);
        game.shell.StartDir = dir.path();
        game.shell.DataDir = dir.path();
        game.shell.ExeBaseName = "game";
    }

    // Picture N in its slot, named as the builder names it.
    ImageControl& addPicture(int number) {
        ImageControl& picture = window.createImage("RIS" + std::to_string(number - 1));
        auto& pictures = game.collections.Pictures;
        if (static_cast<int>(pictures.size()) < number) pictures.resize(number);
        pictures[number - 1] = window.handle(picture);
        return picture;
    }
    ImageControl& addButton(const std::string& name) { return window.createImage(name); }

    TempDir dir;
    RecordingWindow window;
    FakeReporter reporter;
    FakeLauncher launcher;
    FakeMedia media;
    Game game;
};

}  // namespace velmora::testing
