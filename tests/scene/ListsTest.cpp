/*
 * Checks how BuildTextsAndLists turns list records in allbacktexts.txt into ListControl boxes on a
 * 1000 x 700 client: defaults, slot numbering, placement, item text, style records, and how a bad
 * colour stops the build. Each test writes its record lines through the fixture, runs the build
 * once and then looks controls up by name; list N becomes LIST(N-1).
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

class ListsTest : public ::testing::Test {
  protected:
    SceneFixture fx{Client, Screen};

    // Overwrites allbacktexts.txt and runs the whole texts-and-lists build, so each test calls it
    // once with its full set of records.
    void build(const std::vector<std::string>& records) {
        fx.dir.writeLines("allbacktexts.txt", records);
        fx.run([&] { BuildTextsAndLists(fx.game); });
    }
    // Throws, so a missing control or one that is not a list fails the test instead of being
    // dereferenced as null.
    ListControl& list(const std::string& name) {
        ListControl* found = fx.as<ListControl>(name);
        if (!found) throw std::runtime_error("no list " + name);
        return *found;
    }
};

TEST(ListDefaultsTest, WidthIsNineTenthsAndHeightHalfTheClientWidth) {
    struct Row {
        Size client;
        int width, height;
        const char* why;
    };
    // Width is 0.9 of the client width and height half of the client width, both rounded half to
    // even: 1366 gives 1229.4 → 1229 and 683, and 1365 gives 1228.5 → 1228 and 682.5 → 682.
    const Row rows[] = {
        {{1366, 700}, 1229, 683, "1229.4 and 683"},
        {{1366, 300}, 1229, 683, "the height follows the client width, not its height"},
        {{1365, 700}, 1228, 682, "1228.5 and 682.5 round to the even neighbour"},
    };
    for (const Row& row : rows) {
        SceneFixture scene{row.client, Screen};
        scene.dir.writeLines("allbacktexts.txt", {"*list1*string1*apple#"});
        scene.run([&] { BuildTextsAndLists(scene.game); });
        const ListControl* list = scene.as<ListControl>("LIST0");
        ASSERT_NE(list, nullptr) << row.why;
        EXPECT_EQ(list->bounds(), (Rect{0, 0, row.width, row.height})) << row.why;
        EXPECT_EQ(list->font(), (Font{"Arial", 22, false, colors::WindowText})) << row.why;
        EXPECT_EQ(list->color(), colors::Window);
        EXPECT_FALSE(list->border());
        EXPECT_TRUE(list->visible());
        EXPECT_EQ(list->items(), std::vector<std::string>{"apple"});
    }
}

TEST_F(ListsTest, SkippedNumbersLeaveEmptySlots) {
    // list3 lands in slot 2 as LIST2, and slot 1 stays an empty name.
    build({"*list1*string1*one#", "*list3*string1*three#"});
    EXPECT_EQ(SceneFixture::names(fx.game.collections.Lists),
              (std::vector<std::string>{"LIST0", "", "LIST2"}));
}

TEST_F(ListsTest, ScrollExtentIsTheWidestItemInTheListsFont) {
    const std::string widest = "a considerably wider item than all the others";
    build({
        "*list1*string1*a#",
        "*list1*string2*" + widest + "#",
        "*list1*string3*middle item#",
        "*list1*widthinpixels*100#",
        "*list1*fontsize*900#30#",
        "*list1bold*yes# ",
    });
    const ListControl& box = list("LIST0");
    EXPECT_EQ(box.font(), (Font{"Arial", 30, true, colors::WindowText}));
    // The scroll extent is the widest item measured in the list's own 30-point bold font, not the
    // 100-pixel box width.
    EXPECT_EQ(box.scrollWidth(), fx.window.measureText(box.font(), widest, 0).width);
    EXPECT_GT(box.scrollWidth(), fx.window.measureText(box.font(), "middle item", 0).width);
}

TEST_F(ListsTest, PlacementFromDivisionsPixelsAndCentring) {
    build({
        "*list1*string1*centred#",
        "*list1*widthinpixels*400#",
        "*list1*heightindivision*7#2#",
        "*list1*leftindivision*0#center#",
        "*list1*topindivision*0#center#",
        "*list2*string1*placed#",
        "*list2*leftindivision*4#1#",
        "*list2*topinpixels*40#",
        "*list2*widthindivision*2#1#",
        "*list2*heightinpixels*120#",
    });
    // LIST0: height is 2/7 of 700 = 200, left (1000 - 400) / 2 = 300 and top (700 - 200) / 2 =
    // 250. LIST1: left is 1/4 of 1000 = 250 and width is 1/2 of 1000 = 500.
    EXPECT_EQ(list("LIST0").bounds(), (Rect{300, 250, 400, 200}));
    EXPECT_EQ(list("LIST1").bounds(), (Rect{250, 40, 500, 120}));
}

TEST_F(ListsTest, ItemsKeepTheirBlanksAndStyleRecordsApply) {
    build({
        "*list1*string1* padded item #",
        "*list1*string2*second#",
        "*list1font*  Courier New  #",
        "*list1fontcolor*clRed#",
        "*list1color*clYellow#",
        "*list1visible*no# ",
    });
    const ListControl& box = list("LIST0");
    EXPECT_EQ(box.items(), (std::vector<std::string>{" padded item ", "second"}));
    // Item blanks are kept but the font name is trimmed; clRed is stored as 0x0000FF and clYellow
    // as 0x00FFFF, with red in the low byte.
    EXPECT_EQ(box.font(), (Font{"Courier New", 22, false, 0x0000FF}));
    EXPECT_EQ(box.color(), 0x00FFFFu);
    EXPECT_FALSE(box.visible());
}

TEST_F(ListsTest, ListWhoseFirstItemIsEmptyStillShowsItsLaterItems) {
    build({"*list1*string1*#", "*list1*string2*second#", "*list1*string3*third#"});
    // The empty first item is dropped rather than ending the list, and the later items still fill
    // it.
    EXPECT_EQ(list("LIST0").items(), (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(list("LIST0").scrollWidth(),
              fx.window.measureText(list("LIST0").font(), "second", 0).width);
}

TEST_F(ListsTest, BadColourStopsTheBuildBeforeTheTexts) {
    build({
        "*list1*string1*x#",
        "*list1color*notacolour#",
        "*list2*string1*y#",
        "*text1*string1*z#",
    });
    // The colour error stops the build: LIST0 exists but got no items, so its items are added
    // after its colour record is read, and neither list2 nor any text is built.
    EXPECT_EQ(fx.errors, (std::vector<std::string>{"'notacolour' is not a valid integer value"}));
    ASSERT_NE(fx.control("LIST0"), nullptr) << "the failing list box stays";
    EXPECT_TRUE(list("LIST0").items().empty());
    EXPECT_EQ(fx.control("LIST1"), nullptr);
    EXPECT_EQ(fx.control("TLine0"), nullptr) << "texts are built after all lists";
}

}  // namespace
}  // namespace velmora
