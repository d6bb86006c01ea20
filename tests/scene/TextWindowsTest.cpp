/*
 * Tests how BuildTextWindows turns alltextwindows.txt records into edit fields named TW plus a
 * zero-based index, one per window number. Each test writes records through SceneFixture, runs the
 * build and looks fields up by name. rowHeight predicts a field's height by measuring one line in
 * that field's own font. The checks cover which records create a field, slot numbering, start
 * text, font size and switches, placement against a 1000 by 700 client, and colours. They also
 * cover how a bad colour ends the build step, including builders run after it in the same step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Builders.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::SceneFixture;

constexpr Size Client{1000, 700};
constexpr Size Screen{1280, 900};  // default font size 22

class TextWindowsTest : public ::testing::Test {
  protected:
    SceneFixture fx{Client, Screen};

    void build(const std::vector<std::string>& records) {
        fx.dir.writeLines("alltextwindows.txt", records);
        fx.run([&] { BuildTextWindows(fx.game); });
    }
    // Throws instead of returning null, so a missing field fails the test with its name.
    EditControl& field(const std::string& name) {
        EditControl* found = fx.as<EditControl>(name);
        if (!found) throw std::runtime_error("no field " + name);
        return *found;
    }
    // Height of one measured line in the given font, compared with the field heights the build
    // sets.
    int rowHeight(const Font& font) const {
        return fx.window.measureText(font, " Hello", 0).height;
    }
};

// Only records of the form *textwindowN* followed by an asterisk create a field. Textwindow4 fills
// slot 3 as TW3 and slots 0 to 2 stay empty. The default field is 900 wide at 0, 0, one row high,
// bordered and visible on the window colour.
TEST_F(TextWindowsTest, AnyRecordWithAnAsteriskAfterTheNumberMakesAField) {
    build({
        "*textwindow4*rightanswer*Paris#",
        "*textwindow5font*Verdana#",
        "*textwindow5color*clRed#",
    });
    EXPECT_EQ(SceneFixture::names(fx.game.collections.TextWindows),
              (std::vector<std::string>{"", "", "", "TW3"}));
    EXPECT_EQ(fx.control("TW4"), nullptr) << "records that go on with a word do not count";
    const EditControl& answer = field("TW3");
    EXPECT_EQ(answer.font(), (Font{"Arial", 22, false, colors::WindowText}));
    EXPECT_EQ(answer.bounds(), (Rect{0, 0, 900, rowHeight(answer.font())}));
    EXPECT_EQ(answer.text(), "");
    EXPECT_EQ(answer.color(), colors::Window);
    EXPECT_TRUE(answer.border());
    EXPECT_TRUE(answer.visible());
}

TEST_F(TextWindowsTest, SkippedNumbersLeaveEmptySlots) {
    // Windows 1 and 3 give TW0 and TW2; the gap at index 1 keeps an empty name.
    build({"*textwindow1*text*#", "*textwindow3*rightanswer*x#"});
    EXPECT_EQ(SceneFixture::names(fx.game.collections.TextWindows),
              (std::vector<std::string>{"TW0", "", "TW2"}));
}

TEST_F(TextWindowsTest, StartTextKeepsItsBlanks) {
    // Unlike captions and font names, start text keeps its leading and trailing blanks, whether or
    // not a '#' ends it.
    build({"*textwindow1*text* your answer #", "*textwindow2*text* to the line's end "});
    EXPECT_EQ(field("TW0").text(), " your answer ");
    EXPECT_EQ(field("TW1").text(), " to the line's end ");
}

TEST_F(TextWindowsTest, HeightIsOneRowOfTheFieldsFont) {
    // Font size is in divisions of the 900-pixel screen height: 900#10# gives 900/900*10 = 10
    // points and 900#40# gives 40.
    build({
        "*textwindow1*fontsize*900#10#",
        "*textwindow2*fontsize*900#40#",
        "*textwindow2bold*yes# ",
    });
    const EditControl& small = field("TW0");
    const EditControl& large = field("TW1");
    EXPECT_EQ(small.font().size, 10);
    EXPECT_EQ(large.font(), (Font{"Arial", 40, true, colors::WindowText}));
    EXPECT_EQ(small.bounds().height, rowHeight(small.font()));
    EXPECT_EQ(large.bounds().height, rowHeight(large.font()));
    EXPECT_GT(large.bounds().height, small.bounds().height);
}

// Each row builds a fresh scene in which a rightanswer record has already made the field, then
// checks one switch record against it.
TEST(TextWindowSwitchesTest, SwitchesNeedTheBlankAfterTheirHash) {
    struct Row {
        std::string record;
        bool border, bold, visible;
        const char* why;
    };
    const Row rows[] = {
        {"*textwindow1noborder*yes# ", false, false, true, "no border"},
        {"*textwindow1noborder*yes#", true, false, true, "no blank after '#': border stays"},
        {"*TEXTWINDOW1NOBORDER*YES# ", false, false, true, "any letter case"},
        {"*textwindow1bold*yes# ", true, true, true, "bold"},
        {"*textwindow1visible*no# ", true, false, false, "hidden"},
    };
    for (const Row& row : rows) {
        SceneFixture scene{Client, Screen};
        scene.dir.writeLines("alltextwindows.txt", {"*textwindow1*rightanswer*yes#", row.record});
        scene.run([&] { BuildTextWindows(scene.game); });
        const EditControl* field = scene.as<EditControl>("TW0");
        ASSERT_NE(field, nullptr) << row.why;
        EXPECT_EQ(field->border(), row.border) << row.why;
        EXPECT_EQ(field->font().bold, row.bold) << row.why;
        EXPECT_EQ(field->visible(), row.visible) << row.why;
    }
}

TEST_F(TextWindowsTest, PlacementCentresBothWaysAndIsNotLimitedByTheRightEdge) {
    // Worked numbers for the 1000 by 700 client: a 400-wide centred field has a left of
    // (1000-400)/2 = 300, a top of 7#3# gives 700/7*3 = 300, and a width of 4#1# gives 1000/4 =
    // 250.
    build({
        "*textwindow1*widthinpixels*400#",
        "*textwindow1*leftindivision*0#center#",
        "*textwindow1*topindivision*0#center#",
        "*textwindow2*widthinpixels*500#",
        "*textwindow2*leftinpixels*800#",
        "*textwindow2*topindivision*7#3#",
        "*textwindow3*widthindivision*4#1#",
    });
    const int height = field("TW0").bounds().height;
    EXPECT_EQ(field("TW0").bounds(), (Rect{300, (700 - height) / 2, 400, height}));
    EXPECT_EQ(field("TW1").bounds(), (Rect{800, 300, 500, height}))
        << "a field may reach past the right edge";
    EXPECT_EQ(field("TW2").bounds().width, 250);
}

// Blanks around the font name are dropped; clBlue arrives as 0xFF0000 and clYellow as 0x00FFFF.
TEST_F(TextWindowsTest, FontNameAndColoursComeFromTheRecords) {
    build({
        "*textwindow1*text*typed#",
        "*textwindow1font*  Verdana  #",
        "*textwindow1fontcolor*clBlue#",
        "*textwindow1color*clYellow#",
    });
    EXPECT_EQ(field("TW0").font(), (Font{"Verdana", 22, false, 0xFF0000}));
    EXPECT_EQ(field("TW0").color(), 0x00FFFFu);
}

// Both builders run inside one fx.run, so the missing button shows that the colour error left the
// whole step. The errors list holds only the message.
TEST_F(TextWindowsTest, BadColourStopsTheBuildKeepingWhatWasMade) {
    fx.dir.writeLines("allbuttons.txt", {"*button1*name*b.bmp#"});
    fx.dir.writePicture("b.bmp", 10, 10, colors::White);
    fx.dir.writeLines("alltextwindows.txt", {
                                                "*textwindow1*text*first#",
                                                "*textwindow2*text*second#",
                                                "*textwindow2fontcolor*reddish#",
                                                "*textwindow3*text*third#",
                                            });
    fx.run([&] {
        BuildTextWindows(fx.game);
        BuildButtons(fx.game);
    });
    EXPECT_EQ(fx.errors, (std::vector<std::string>{"'reddish' is not a valid integer value"}));
    EXPECT_EQ(field("TW0").text(), "first");
    ASSERT_NE(fx.control("TW1"), nullptr) << "the failing field stays";
    EXPECT_EQ(field("TW1").text(), "") << "its text came after the font colour";
    EXPECT_EQ(fx.control("TW2"), nullptr);
    EXPECT_EQ(fx.control("Nazhimalka1"), nullptr) << "the buttons are not built";
}

}  // namespace
}  // namespace velmora
