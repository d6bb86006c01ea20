#pragma once
// A small riddle scene on a real offscreen window, played with real mouse clicks, for the tests
// of the victory and loss screens. Each test adds the click lines and outcome files it needs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "scene/Builders.h"
#include "support/SceneFixture.h"

namespace velmora::testing {

inline constexpr Size OutcomeClient{1024, 740};
// 1280 x 900 is neither narrow nor wide: no big background variant is looked for.
inline constexpr Size OutcomeScreen{1280, 900};

inline constexpr Color Yellow = 0x00FFFF;
inline constexpr Color Red = 0x0000FF;

class OutcomeTest : public ::testing::Test {
  protected:
    SceneFixture fx{OutcomeClient, OutcomeScreen};

    void SetUp() override {
        fx.dir.writePicture("main.bmp", 60, 60, 0x808080);
        fx.dir.writePicture("b1.bmp", 80, 40, 0x00FF00);
        fx.dir.writePicture("b1down.bmp", 80, 40, 0x008000);
        fx.dir.writePicture("b2.bmp", 80, 40, 0xFF0000);
        fx.dir.writePicture("w.bmp", 50, 50, 0x00FFFF);
        fx.dir.writePicture("u1.bmp", 90, 30, 0xFF00FF);
        fx.dir.writePicture("u1down.bmp", 90, 30, 0x800080);
        fx.dir.write("intro.avi", "main scene video");
        fx.dir.write("win.avi", "victory video");
        fx.dir.writeLines(
            "allbackpictures.txt",
            {"*screencolor*clYellow#", "*picture1*name*main.bmp#", "*picture1*leftinpixels*600#",
             "*picture1*topinpixels*500#", "*shape1*form*ellipse#", "*shape1*widthinpixels*40#",
             "*shape1*heightinpixels*40#", "*shape1*leftinpixels*700#", "*video*intro.avi#"});
        fx.dir.writeLines("allbacktexts.txt", {"*text1*string1*Riddle#", "*list1*string1*Hint#",
                                               "*list1*topinpixels*400#"});
        fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*topinpixels*300#"});
    }

    // Main-scene buttons 1 (with a pressed picture) and 2, followed by the given script lines.
    void writeMainButtons(const std::vector<std::string>& scriptLines) {
        std::vector<std::string> lines = {
            "*button1*name*b1.bmp#",      "*button1*pressedname*b1down.bmp#",
            "*button1*leftinpixels*100#", "*button1*topinpixels*100#",
            "*button2*name*b2.bmp#",      "*button2*leftinpixels*300#",
            "*button2*topinpixels*100#",
        };
        lines.insert(lines.end(), scriptLines.begin(), scriptLines.end());
        fx.dir.writeLines("allbuttons.txt", lines);
    }

    void buildMainScene() {
        fx.run([&] { BuildMainScene(fx.game); });
        ASSERT_TRUE(fx.errors.empty()) << fx.errors.front();
    }

    // Outcome button 1 (with a pressed picture) at 100, 600 in an outcome pictures file.
    static std::vector<std::string> outcomeButton1() {
        return {"*button1*name*u1.bmp#", "*button1*pressedname*u1down.bmp#",
                "*button1*leftinpixels*100#", "*button1*topinpixels*600#"};
    }

    ImageControl& button(const std::string& name) {
        ImageControl* found = fx.as<ImageControl>(name);
        if (!found) throw std::runtime_error("no control named " + name);
        return *found;
    }
    struct Spot {
        int x, y;
    };
    static Spot centreOf(const Control& control) {
        const Rect b = control.bounds();
        return {b.left + b.width / 2, b.top + b.height / 2};
    }
    // A player's click: press and release at the button's centre.
    void click(const std::string& name) {
        const Spot at = centreOf(button(name));
        fx.window.mousePress(at.x, at.y, MouseButton::Left);
        fx.window.mouseRelease(at.x, at.y, MouseButton::Left);
    }

    std::optional<std::string> resultFile(const std::string& name = "mark for game.txt") const {
        return readWholeFile(fx.dir.file(name));
    }

    // The names of the window's controls in stacking order, the measuring controls left out.
    std::vector<std::string> controlNames() const {
        std::vector<std::string> names;
        for (const Control* control : fx.window.stackingOrder()) {
            if (control == &fx.game.ImageServant || control == &fx.game.LabelServant) continue;
            names.push_back(control->name());
        }
        return names;
    }
    bool visible(const std::string& name) const {
        const Control* control = fx.control(name);
        return control && control->visible();
    }
};

}  // namespace velmora::testing
