/*
 * Gives button tests a scene on an offscreen window with two 100 x 50 pictures, up.bmp and
 * down.bmp, ready. build writes allbuttons.txt and runs BuildButtons, and button looks up a built
 * control by name. press and release act at a control's centre, and clicked compares the game's
 * ClickedControl with a control.
 */
#pragma once
// Buttons built from an "allbuttons.txt" that each test writes, on a real offscreen window,
// pressed and released at their centres as a player's mouse does.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scene/Builders.h"
#include "support/SceneFixture.h"

namespace velmora::testing {

inline constexpr Size Client{1000, 700};
inline constexpr Size Screen{1280, 900};

class ButtonsTest : public ::testing::Test {
  protected:
    // Client of 1000 x 700 on a 1280 x 900 screen. Division-based placements are fractions of the
    // 1000 and the 700.
    SceneFixture fx{Client, Screen};

    void SetUp() override {
        fx.dir.writePicture("up.bmp", 100, 50, 0x00FF00);
        fx.dir.writePicture("down.bmp", 100, 50, 0x0000FF);
    }
    void build(const std::vector<std::string>& records) {
        fx.dir.writeLines("allbuttons.txt", records);
        fx.run([&] { BuildButtons(fx.game); });
    }
    // Throws std::runtime_error when no ImageControl has that name, so callers always get a
    // reference.
    ImageControl& button(const std::string& name) {
        ImageControl* found = fx.as<ImageControl>(name);
        if (!found) throw std::runtime_error("no button " + name);
        return *found;
    }
    void press(const ImageControl& target, MouseButton which = MouseButton::Left) {
        const Rect b = target.bounds();
        // Centre by integer division, so {0, 0, 100, 50} is pressed at (50, 25).
        fx.window.mousePress(b.left + b.width / 2, b.top + b.height / 2, which);
    }
    void release(const ImageControl& target, MouseButton which = MouseButton::Left) {
        const Rect b = target.bounds();
        fx.window.mouseRelease(b.left + b.width / 2, b.top + b.height / 2, which);
    }
    // True only if the control the game last recorded as clicked is this one.
    bool clicked(const ImageControl& target) const {
        return fx.game.ClickedControl.get() == &target;
    }
};

}  // namespace velmora::testing
