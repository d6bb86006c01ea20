// Keyboard play on the main window: the focus order of image buttons and fields, a focused
// button pressed by Enter or Space exactly as by a left click, the focus ring, and a mouse
// click that moves the focus.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

#include "desktop/QtWindow.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

// Buttons and fields interleaved as a scene builds them, with pictures and labels between them
// that never take the focus. Every button writes what happens to it into the log.
struct KeyboardFixture : ::testing::Test {
    // Members are initialised in declaration order, so the controls are created picture, first,
    // field, label, second, third; the tests expect Tab to follow exactly this order, skipping the
    // picture and the label.
    QtMainWindow window{WindowGeometry{Size{400, 300}, Size{800, 600}}};
    std::vector<std::string> log;
    // Receives each message the window hands to the error sink set in the constructor, so a thrown
    // error shows up here instead of leaving keyPress.
    std::vector<std::string> errors;
    ImageControl& picture = window.createImage("RIS0");
    ImageControl& first = button("Nazhimalka1", {10, 10, 60, 40});
    EditControl& field = window.createEdit("TW0");
    LabelControl& label = window.createLabel("TLine0");
    ImageControl& second = button("Nazhimalka2", {100, 10, 60, 40});
    ImageControl& third = button("Nazhimalka3", {200, 10, 60, 40});

    KeyboardFixture() {
        // The point (50, 110) clicked in the mouse test lies inside these bounds: x from 10 to
        // 210, y from 100 to 124.
        field.setBounds({10, 100, 200, 24});
        window.setErrorSink([this](const std::string& m) { errors.push_back(m); });
    }

    ImageControl& button(const std::string& name, Rect bounds) {
        ImageControl& made = window.createImage(name);
        made.setBounds(bounds);
        // The name is captured by copy because the parameter ends when button returns, while the
        // handlers are called later, during key and mouse events.
        made.setOnPress([this, name](ImageControl&) { log.push_back(name + " press"); });
        made.setOnRelease([this, name](ImageControl&) { log.push_back(name + " release"); });
        made.setOnClick([this, name](ImageControl&) { log.push_back(name + " click"); });
        return made;
    }

    std::string focusedName() const {
        return window.focused() ? window.focused()->name() : "(none)";
    }

    // The names the focus visits, one key press each.
    std::vector<std::string> visit(Key key, int presses) {
        // Each name is read after its press, so the first entry is where the first press led, not
        // where the focus started.
        std::vector<std::string> names;
        for (int i = 0; i < presses; ++i) {
            window.keyPress(key);
            names.push_back(focusedName());
        }
        return names;
    }
};

TEST_F(KeyboardFixture, TabVisitsButtonsAndFieldsInCreationOrderAndComesRound) {
    EXPECT_EQ(focusedName(), "(none)") << "nothing has the focus until the player asks";
    // Five presses over four focusable controls: the fifth comes round to the first.
    EXPECT_EQ(visit(Key::Tab, 5), (std::vector<std::string>{"Nazhimalka1", "TW0", "Nazhimalka2",
                                                            "Nazhimalka3", "Nazhimalka1"}));
}

TEST_F(KeyboardFixture, ShiftTabGoesBackFromTheLastWhenNothingHasTheFocus) {
    // With no focus, BackTab starts from the last focusable control and walks the creation order
    // backwards.
    EXPECT_EQ(visit(Key::BackTab, 4),
              (std::vector<std::string>{"Nazhimalka3", "Nazhimalka2", "TW0", "Nazhimalka1"}));
}

TEST_F(KeyboardFixture, ArrowKeysMoveTheFocusButLeftAndRightStayInAField) {
    struct Row {
        Key key;
        std::string from, to, why;
    };
    const std::vector<Row> rows{
        {Key::Right, "Nazhimalka1", "TW0", "right goes on"},
        {Key::Down, "Nazhimalka1", "TW0", "down goes on"},
        {Key::Left, "Nazhimalka2", "TW0", "left goes back"},
        {Key::Up, "Nazhimalka2", "TW0", "up goes back"},
        {Key::Down, "TW0", "Nazhimalka2", "down leaves a field"},
        {Key::Up, "TW0", "Nazhimalka1", "up leaves a field"},
        {Key::Left, "TW0", "TW0", "left moves the field's cursor"},
        {Key::Right, "TW0", "TW0", "right moves the field's cursor"},
    };
    for (const Row& row : rows) {
        // Each row sets its own starting focus, so a row's result does not depend on the row
        // before it.
        window.setFocus(window.find(row.from));
        window.keyPress(row.key);
        EXPECT_EQ(focusedName(), row.to) << row.why;
    }
}

TEST_F(KeyboardFixture, HiddenButtonsAndFieldsAreSkipped) {
    field.setVisible(false);
    second.setVisible(false);
    // With two of the four hidden, three presses go round the remaining pair: first, third, first
    // again.
    EXPECT_EQ(visit(Key::Tab, 3),
              (std::vector<std::string>{"Nazhimalka1", "Nazhimalka3", "Nazhimalka1"}));
}

TEST_F(KeyboardFixture, AFocusedButtonHiddenSinceKeepsItsPlaceInTheOrder) {
    window.setFocus(&second);
    second.setVisible(false);
    // The hidden control keeps its place: Tab from it reaches third, and BackTab from it reaches
    // the field.
    window.keyPress(Key::Tab);
    EXPECT_EQ(focusedName(), "Nazhimalka3");
    window.setFocus(&second);
    window.keyPress(Key::BackTab);
    EXPECT_EQ(focusedName(), "TW0");
}

TEST_F(KeyboardFixture, NothingToFocusLeavesTheFocusEmpty) {
    for (Control* control : {static_cast<Control*>(&first), static_cast<Control*>(&field),
                             static_cast<Control*>(&second), static_cast<Control*>(&third)})
        control->setVisible(false);
    // All four focusable controls are hidden, so Tab finds nothing and must leave the focus empty
    // instead of looping.
    window.keyPress(Key::Tab);
    EXPECT_EQ(focusedName(), "(none)");
}

TEST_F(KeyboardFixture, EnterAndSpaceOnAButtonAreALeftClick) {
    for (Key key : {Key::Enter, Key::Space}) {
        // The log is cleared per key so each key is judged alone; the expected order puts the
        // click before the release.
        log.clear();
        window.setFocus(&second);
        window.keyPress(key);
        EXPECT_EQ(log, (std::vector<std::string>{"Nazhimalka2 press", "Nazhimalka2 click",
                                                 "Nazhimalka2 release"}));
    }
}

TEST_F(KeyboardFixture, EnterWithoutAFocusedButtonPressesNothing) {
    // Enter with no focus comes first; then Escape clears the focus so the Space after it has no
    // button either, and the empty log proves neither key pressed anything.
    window.keyPress(Key::Enter);
    window.setFocus(&second);
    window.keyPress(Key::Escape);
    EXPECT_EQ(focusedName(), "(none)") << "Escape takes the focus off";
    window.keyPress(Key::Space);
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardFixture, AnErrorInAKeyboardClickIsShownAndSkipsTheReleaseAsForTheMouse) {
    // The ConversionError made from "red" reaches the sink as the message checked below; because
    // the click throws, the release is never logged.
    second.setOnClick([](ImageControl&) { throw ConversionError("red"); });
    window.setFocus(&second);
    window.keyPress(Key::Enter);
    EXPECT_EQ(log, std::vector<std::string>{"Nazhimalka2 press"});
    EXPECT_EQ(errors, std::vector<std::string>{"'red' is not a valid integer value"});
}

TEST_F(KeyboardFixture, AClickThatDestroysTheFocusedButtonEndsSafely) {
    // The handler destroys the very button being clicked: no release is logged, the focus is
    // cleared, and the next Tab still continues from the destroyed button's place.
    second.setOnClick([this](ImageControl& clicked) { window.destroy(clicked); });
    window.setFocus(&second);
    window.keyPress(Key::Enter);
    EXPECT_EQ(log, std::vector<std::string>{"Nazhimalka2 press"});
    EXPECT_EQ(focusedName(), "(none)");
    window.keyPress(Key::Tab);
    EXPECT_EQ(focusedName(), "Nazhimalka3") << "the focus goes on from where the button was";
}

TEST_F(KeyboardFixture, EnterInAFieldGoesToTheFieldEnterHandler) {
    std::vector<std::string> entered;
    window.setOnFieldEnter([&](EditControl& f) { entered.push_back(f.name()); });
    window.setFocus(&field);
    // In a field Space is typing, so only Enter reaches the field-enter handler, which receives
    // the field; no button event is logged.
    window.keyPress(Key::Space);
    window.keyPress(Key::Enter);
    EXPECT_EQ(entered, std::vector<std::string>{"TW0"}) << "Space is typing in a field";
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardFixture, AMouseClickMovesTheFocusToTheButtonOrField) {
    // (120, 20) lies inside second's bounds {100, 10, 60, 40}, so a left press and release there
    // focuses it.
    window.mousePress(120, 20, MouseButton::Left);
    window.mouseRelease(120, 20, MouseButton::Left);
    EXPECT_EQ(focusedName(), "Nazhimalka2");
    window.mousePress(50, 110, MouseButton::Left);
    window.mouseRelease(50, 110, MouseButton::Left);
    EXPECT_EQ(focusedName(), "TW0");
    // (220, 20) is inside third, but pressed with the right button; (350, 250) below is inside no
    // control.
    window.mousePress(220, 20, MouseButton::Right);
    window.mouseRelease(220, 20, MouseButton::Right);
    EXPECT_EQ(focusedName(), "TW0") << "only the left button moves the focus";
    window.mousePress(350, 250, MouseButton::Left);
    window.mouseRelease(350, 250, MouseButton::Left);
    EXPECT_EQ(focusedName(), "TW0") << "a click on the background leaves it";
}

TEST_F(KeyboardFixture, FocusChangesAreReportedOnceEach) {
    std::vector<std::string> reported;
    window.setOnFocusChanged(
        [&](Control* now) { reported.push_back(now ? now->name() : "(none)"); });
    // Only changes are reported: the Tab gives first, setFocus on the already focused first
    // reports nothing, and Escape reports (none).
    window.keyPress(Key::Tab);
    window.setFocus(&first);
    window.keyPress(Key::Escape);
    EXPECT_EQ(reported, (std::vector<std::string>{"Nazhimalka1", "(none)"}));
}

// The ring is drawn over the focused button whatever its picture: black and white lines lie
// on its edge, on a white picture and on a black one alike.
TEST(FocusRing, ShowsOnAnyPictureAndGoesWithTheFocus) {
    testing::TempDir dir;
    for (const Color color : {colors::White, colors::Black}) {
        dir.writePicture("b.png", 60, 40, color);
        // A fresh window per colour, so the ring seen on the white picture cannot carry over to
        // the black one.
        QtMainWindow window{WindowGeometry{Size{200, 100}, Size{800, 600}}};
        ImageControl& button = window.createImage("Nazhimalka1");
        button.setStretch(true);
        button.setBounds({20, 20, 60, 40});
        button.loadPicture(dir.file("b.png"));
        button.setOnClick([](ImageControl&) {});
        window.show();
        // Scans the top six pixel rows across the button's width, x 20 to 79 and y 20 to 25,
        // recording whether pure black and pure white appear.
        const auto ringColours = [&] {
            const QImage shot = window.widget()->grab().toImage();
            std::vector<bool> seen{false, false};  // black, white
            for (int x = 20; x < 80; ++x)
                for (int y = 20; y < 26; ++y) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c == Qt::black) seen[0] = true;
                    if (c == Qt::white) seen[1] = true;
                }
            return seen;
        };
        const std::vector<bool> before = ringColours();
        // The picture is a single colour, so without focus exactly one of the two is seen.
        EXPECT_NE(before[0], before[1]) << "without focus only the picture's own colour";
        window.setFocus(&button);
        EXPECT_EQ(ringColours(), (std::vector<bool>{true, true})) << "colour " << color;
        window.setFocus(nullptr);
        EXPECT_EQ(ringColours(), before);
    }
}

}  // namespace
}  // namespace velmora
