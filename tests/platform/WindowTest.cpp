// The control model of the main window: names, handles, stacking, destruction, and the mouse
// model of drawn controls (capture, click before release, other buttons, double clicks).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "desktop/QtWindow.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

// Maps controls to their names in the same order, so that a stacking order, which lists the bottom
// control first, can be compared with a plain vector of strings.
std::vector<std::string> namesOf(const std::vector<Control*>& controls) {
    std::vector<std::string> names;
    for (const Control* c : controls) names.push_back(c->name());
    return names;
}

TEST(ControlRegistry, FindsControlsByNameAndRefusesATakenName) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    window.createImage("BP0");
    window.createImage("BP10");
    window.createLabel("TLine0");
    window.createImage("FON");
    // Lookup goes by the whole name, so BP1 and BP010 miss BP10 although they share its
    // characters.
    EXPECT_EQ(window.find("BP10")->name(), "BP10");
    EXPECT_EQ(window.find("FON")->name(), "FON");
    EXPECT_EQ(window.find("BP1"), nullptr);
    EXPECT_EQ(window.find("BP010"), nullptr) << "a leading zero names another control";
    // A create call of any kind throws EngineError when the name is already held, whatever kind of
    // control holds it.
    EXPECT_THROW(window.createShape("BP10"), EngineError);
    try {
        window.createShape("FON");
    } catch (const EngineError& error) {
        // The error text carries the taken name, here FON held by an image while a shape is asked
        // for.
        EXPECT_STREQ(error.what(), "A component named FON already exists");
    }
}

// A control created from a stem and a number answers to the name those make, whatever the
// parts: a stem ending in a digit, a number too long to be kept as one.
TEST(ControlRegistry, ANameGivenInPartsIsTheNameTheyMake) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    struct Row {
        std::string stem;
        std::size_t number;
        std::string name;
    };
    // The name is the stem followed by the number's decimal digits with nothing between: X1 with 5
    // gives X15, an empty stem with 42 gives just 42, and the last number, wider than 32 bits,
    // still appears in full.
    for (const Row& row : {Row{"BP", 17, "BP17"}, Row{"uraBP", 0, "uraBP0"}, Row{"X1", 5, "X15"},
                           Row{"", 42, "42"}, Row{"BP", 12345678901u, "BP12345678901"}}) {
        // An empty rectangle and a null picture are enough to make a tile. Each row then checks
        // that find returns this very object and that the joined name blocks a label.
        ImageControl& image = window.createTile(row.stem, row.number, Rect{}, nullptr);
        EXPECT_EQ(image.name(), row.name);
        EXPECT_EQ(window.find(row.name), &image) << row.name;
        EXPECT_THROW(window.createLabel(row.name), EngineError) << row.name;
    }
    // Only the joined name is registered, so X1 alone is free, while X with 15 also joins to X15
    // and collides with the tile from the X1 row.
    EXPECT_EQ(window.find("X1"), nullptr);
    EXPECT_THROW(window.createTile("X", 15, Rect{}, nullptr), EngineError) << "X15 is taken";
}

// A retired name is free for a new control while the old one stays and keeps its name.
TEST(ControlRegistry, ARetiredNameGoesToTheNextControl) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    ImageControl& old = window.createImage("URANazhimalka1");
    // Retiring takes the name out of the lookup while the control stays alive and keeps reporting
    // it, so a second control may register the same name.
    window.retireName(old);
    EXPECT_EQ(window.find("URANazhimalka1"), nullptr);
    ImageControl& fresh = window.createImage("URANazhimalka1");
    EXPECT_EQ(window.find("URANazhimalka1"), &fresh);
    EXPECT_EQ(old.name(), "URANazhimalka1");
    // Destroying the retired control must leave the name's registration alone, since that
    // registration now belongs to fresh.
    window.destroy(old);
    EXPECT_EQ(window.find("URANazhimalka1"), &fresh) << "destroying the old one frees nothing";
}

TEST(ControlRegistry, HandlesTurnEmptyWhenTheirControlIsDestroyed) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    ImageControl& image = window.createImage("RIS0");
    // The handle tests true only while the control it was taken from is alive; destroy empties it
    // and also frees the name.
    const Handle<ImageControl> handle = window.handle(image);
    ASSERT_TRUE(handle);
    window.destroy(image);
    EXPECT_FALSE(handle);
    EXPECT_EQ(window.find("RIS0"), nullptr);
    // The name is free again, and the old handle does not reach the new control.
    ImageControl& again = window.createImage("RIS0");
    // A new control under the same name gets its own handle, and the old handle stays empty rather
    // than reaching the new object.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(window.handle(again));
}

TEST(ControlRegistry, DestroysFromTheLastAndKeepsWhatIsAskedFor) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    for (const char* name : {"A1", "B1", "C1", "D1"}) window.createImage(name);
    std::vector<std::string> order;
    // The predicate is asked once per control, newest first, and returns true for the controls to
    // keep; here only B1 survives.
    window.destroyAllExcept([&](const Control& c) {
        order.push_back(c.name());
        return c.name() == "B1";
    });
    EXPECT_EQ(order, (std::vector<std::string>{"D1", "C1", "B1", "A1"}));
    EXPECT_EQ(namesOf(window.stackingOrder()), std::vector<std::string>{"B1"});
}

TEST(ControlRegistry, WindowedControlsLieAboveDrawnOnesWhateverTheOrder) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    window.createList("LIST0");
    window.createImage("RIS0");
    window.createEdit("TW0");
    ImageControl& tile = window.createImage("BP0");
    window.sendToBack(tile);
    window.createShape("SHAP0");
    // Windowed controls (list, edit) stay above every drawn one whatever the creation order. BP0
    // was sent below RIS0, SHAP0 came last among the drawn ones, and LIST0 and TW0 follow in
    // creation order.
    EXPECT_EQ(namesOf(window.stackingOrder()),
              (std::vector<std::string>{"BP0", "RIS0", "SHAP0", "LIST0", "TW0"}));
    // Bringing to front moves a control to the top of its own layer only: RIS0 rises above SHAP0
    // but stays below TW0, and LIST0 rises above TW0.
    window.bringToFront(*window.find("RIS0"));
    window.bringToFront(*window.find("LIST0"));
    EXPECT_EQ(namesOf(window.stackingOrder()),
              (std::vector<std::string>{"BP0", "SHAP0", "RIS0", "TW0", "LIST0"}));
}

// Each tile lies below every drawn control, the tiles made before it included, opaque and
// unstretched where it was put (the tile painting tests show its picture).
TEST(ControlRegistry, ATileLiesBelowEveryDrawnControl) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    window.createList("LIST0");
    window.createImage("RIS0");
    window.createTile("BP", 0, Rect{0, 0, 8, 4}, nullptr);
    ImageControl& tile = window.createTile("BP", 1, Rect{8, 0, 8, 4}, nullptr);
    window.createShape("SHAP0");
    // Each new tile goes beneath every drawn control, earlier tiles included. So BP1, made after
    // BP0, ends up lowest, and both tiles sit below RIS0 although RIS0 was made before them.
    EXPECT_EQ(namesOf(window.stackingOrder()),
              (std::vector<std::string>{"BP1", "BP0", "RIS0", "SHAP0", "LIST0"}));
    // The tile keeps exactly the rectangle it was given, with stretching, transparency and
    // auto-sizing all off.
    EXPECT_EQ(tile.bounds(), (Rect{8, 0, 8, 4}));
    EXPECT_FALSE(tile.stretch());
    EXPECT_FALSE(tile.transparent());
    EXPECT_FALSE(tile.autoSize());
}

// Tiles made in one go are the tiles made one by one: the same names (a stem ending in a digit
// included), places and stacking; a taken name stops the run after the tiles before it.
TEST(ControlRegistry, TilesMadeInOneGoAreTheTilesMadeOneByOne) {
    for (const std::string stem : {"BP", "X1", "uraBP"}) {
        // A fresh window for each stem keeps one run's names from colliding with the next.
        QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
        window.createImage("RIS0");
        std::vector<std::string> told;
        window.createTiles(
            stem, 3, nullptr,
            [](std::size_t i) {
                // Tile i starts i times 8 pixels across, so tile 1 lies at {8, 0, 8, 4}.
                return Rect{static_cast<int>(i) * 8, 0, 8, 4};
            },
            [&](std::size_t i, ImageControl& tile) {
                // The second callback hears each tile with its index as it is made, so the log
                // shows both the order and the names.
                told.push_back(std::to_string(i) + ":" + tile.name());
            });
        EXPECT_EQ(told, (std::vector<std::string>{"0:" + stem + "0", "1:" + stem + "1",
                                                  "2:" + stem + "2"}));
        EXPECT_EQ(namesOf(window.stackingOrder()),
                  (std::vector<std::string>{stem + "2", stem + "1", stem + "0", "RIS0"}));
        EXPECT_EQ(window.find(stem + "1")->bounds(), (Rect{8, 0, 8, 4})) << stem;
    }

    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    window.createLabel("BP2");
    std::size_t made = 0;
    // With BP2 already held by a label, the run makes BP0 and BP1, then throws on BP2, and BP3 is
    // never attempted.
    EXPECT_THROW(window.createTiles(
                     "BP", 4, nullptr, [](std::size_t) { return Rect{}; },
                     [&](std::size_t, ImageControl&) { ++made; }),
                 EngineError);
    EXPECT_EQ(made, 2u);
    // The two tiles made before the failure stay in place, below the label like any tile.
    EXPECT_EQ(namesOf(window.stackingOrder()), (std::vector<std::string>{"BP1", "BP0", "BP2"}));
}

TEST(Activation, TheFirstActivationRunsOnceWhateverTheToolkitSignalsLater) {
    QtMainWindow window(WindowGeometry{Size{200, 100}, Size{800, 600}});
    int activations = 0;
    window.setOnFirstActivation([&] { ++activations; });
    window.show();
    // Gives the queued show and activation events several chances to be delivered before the next
    // step.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // Hiding, showing and activating the toolkit widget again raises activation once more, which
    // must not run the callback a second time.
    window.widget()->hide();
    window.widget()->show();
    window.widget()->activateWindow();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

// Counts the events of one kind that reach a widget.
class EventCounter : public QObject {
  public:
    // Installs itself as an event filter on the watched object when constructed, so counting
    // starts from that moment.
    EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    // Public so a test can read it after the events it sends.
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count;
        // Returning false lets every event, counted or not, still reach the widget unchanged.
        return false;
    }

  private:
    QEvent::Type type_;
};

// The first frame is painted once: the window manager's activation of the new window and the
// keyboard focus it gives change nothing the scene paints.
TEST(Painting, ActivationAndKeyboardFocusDoNotRepaintTheScene) {
    QtMainWindow window(WindowGeometry{Size{400, 300}, Size{800, 600}});
    window.createImage("BP0").setBounds({10, 10, 50, 40});
    ListControl& list = window.createList("LIST0");
    list.setBounds({100, 100, 120, 80});
    window.show();
    // The counters are created only after the window is shown, so the first frame's paints are not
    // counted.
    window.waitUntilShown();
    const EventCounter formPaints(window.widget(), QEvent::Paint);
    const EventCounter listActivations(window.nativeWidget(list), QEvent::WindowActivate);

    // The toolkit's signals are sent straight to the form widget: two activations, focus in and
    // out, and a deactivation.
    for (QEvent::Type type : {QEvent::WindowActivate, QEvent::FocusIn, QEvent::FocusOut,
                              QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            QFocusEvent focus(type, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(window.widget(), &focus);
        } else {
            QEvent activation(type);
            QCoreApplication::sendEvent(window.widget(), &activation);
        }
    }
    // Delivers any paint these events might have queued before the counts are read.
    window.processMessages();
    EXPECT_EQ(formPaints.count, 0);
    // Two, one for each WindowActivate sent to the form, so each activation of the form is passed
    // on to the list's own widget.
    EXPECT_EQ(listActivations.count, 2) << "the list is told, to paint its selection as it must";
}

TEST(Close, TheCloseStepRunsOnceHoweverOftenTheWindowIsClosed) {
    QtMainWindow window(WindowGeometry{Size{200, 100}, Size{800, 600}});
    int closes = 0;
    window.setOnClose([&] { ++closes; });
    window.show();
    window.close();
    // The second close finds the window already closed and must not call the close step again.
    window.close();
    EXPECT_EQ(closes, 1);
}

// A button that writes what happens to it into a log.
struct MouseFixture : ::testing::Test {
    // Members are built in declaration order, and button's initializer calls window.createImage,
    // so window must stay declared before it.
    QtMainWindow window{WindowGeometry{Size{400, 300}, Size{800, 600}}};
    std::vector<std::string> log;
    std::vector<std::string> errors;
    ImageControl& button = window.createImage("Nazhimalka1");

    MouseFixture() {
        // The button starts at (100, 100) and is 50 by 40, so (120, 120) lies inside it and (390,
        // 290) outside.
        button.setBounds({100, 100, 50, 40});
        button.setOnPress([this](ImageControl&) { log.push_back("press"); });
        button.setOnRelease([this](ImageControl&) { log.push_back("release"); });
        button.setOnClick([this](ImageControl&) { log.push_back("click"); });
        // Errors raised by handlers land in errors instead of being shown, so tests can check the
        // message text.
        window.setErrorSink([this](const std::string& m) { errors.push_back(m); });
    }
};

TEST_F(MouseFixture, ALeftClickInsideClicksBeforeTheRelease) {
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(125, 125, MouseButton::Left);
    // A left press and release inside the button run the click handler between press and release.
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click", "release"}));
}

TEST_F(MouseFixture, TheLeftButtonKeepsTheMouseUntilItsRelease) {
    window.mousePress(120, 120, MouseButton::Left);
    // The release far outside still reaches the button because the left press captured the mouse,
    // but it gives no click.
    window.mouseRelease(390, 290, MouseButton::Left);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"})) << "outside: no click";
}

TEST_F(MouseFixture, RightAndMiddleButtonsDoNotKeepTheMouse) {
    for (MouseButton other : {MouseButton::Right, MouseButton::Middle}) {
        log.clear();
        window.mousePress(120, 120, other);
        // Without capture, a release outside the button reaches nothing.
        window.mouseRelease(390, 290, other);
        EXPECT_EQ(log, std::vector<std::string>{"press"}) << "released elsewhere: nothing";
        // A release over the button reaches it even with no capture, yet only the left button ever
        // clicks.
        window.mouseRelease(120, 120, other);
        EXPECT_EQ(log, (std::vector<std::string>{"press", "release"})) << "no click either";
    }
}

TEST_F(MouseFixture, TheSecondPressOfADoubleClickGivesNoClick) {
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(120, 120, MouseButton::Left);
    // The fourth argument marks this press as the second of a double click; it still logs press
    // and release, but no click.
    window.mousePress(120, 120, MouseButton::Left, true);
    window.mouseRelease(120, 120, MouseButton::Left);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click", "release", "press", "release"}));
}

TEST_F(MouseFixture, AnErrorInTheClickIsShownAndSkipsTheRelease) {
    struct Case {
        std::function<void()> fail;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {[] { throw ConversionError("red"); }, "'red' is not a valid integer value"},
        // Memory running out ends the handler like any error instead of aborting the program.
        {[] { throw std::bad_alloc(); }, "Out of memory"},
    };
    for (const Case& c : cases) {
        log.clear();
        errors.clear();
        // The handler holds c by reference, which stays valid because cases outlives the loop.
        button.setOnClick([&c](ImageControl&) { c.fail(); });
        window.mousePress(120, 120, MouseButton::Left);
        window.mouseRelease(120, 120, MouseButton::Left);
        // The exception ends the handling: no release is logged, and the message reaches the error
        // sink once.
        EXPECT_EQ(log, std::vector<std::string>{"press"});
        EXPECT_EQ(errors, std::vector<std::string>{c.shown});
        // The program goes on: the next click works.
        button.setOnClick([this](ImageControl&) { log.push_back("click"); });
        window.mousePress(120, 120, MouseButton::Left);
        window.mouseRelease(120, 120, MouseButton::Left);
        // log was not cleared after the failing round, so its lone press comes first, followed by
        // the full press, click, release of the working click.
        EXPECT_EQ(log, (std::vector<std::string>{"press", "press", "click", "release"}));
    }
}

TEST_F(MouseFixture, TheTopmostVisibleControlTakesThePress) {
    ImageControl& cover = window.createImage("RIS0");
    // Made after the button, the cover lies above it and covers (120, 120), so the press goes to
    // the cover.
    cover.setBounds({90, 90, 100, 100});
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(120, 120, MouseButton::Left);
    EXPECT_TRUE(log.empty()) << "a picture above the button takes the click";
    // A hidden control is skipped when the target is picked, so the button below takes the press
    // again.
    cover.setVisible(false);
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(120, 120, MouseButton::Left);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click", "release"}));
}

TEST_F(MouseFixture, AListOverTheButtonTakesTheMouse) {
    ListControl& list = window.createList("LIST0");
    list.setBounds({90, 90, 100, 100});
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(120, 120, MouseButton::Left);
    EXPECT_TRUE(log.empty()) << "a windowed control lies above every drawn one";
    // Hiding the list hands the point back to the button below it.
    list.setVisible(false);
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(120, 120, MouseButton::Left);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click", "release"}));
}

TEST_F(MouseFixture, AClickThatDestroysItsButtonEndsSafely) {
    button.setOnClick([this](ImageControl& clicked) {
        log.push_back("click");
        // The handler destroys the control it was called for; the log ends at click, so no release
        // is delivered to it afterwards.
        window.destroy(clicked);
    });
    window.mousePress(120, 120, MouseButton::Left);
    window.mouseRelease(120, 120, MouseButton::Left);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "click"}));
}

}  // namespace
}  // namespace velmora
