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
#include "support/StandardScene.h"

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
