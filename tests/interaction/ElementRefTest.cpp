// Element references of click scripts, resolved against a built scene with gaps in it.
#include <gtest/gtest.h>

#include <string>

#include "interaction/ElementRef.h"
#include "scenario/Strings.h"
#include "scene/Builders.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::SceneFixture;

// Pictures 1 and 3 (2 skipped), shape 1; texts 1 (one line), 2 (two lines) and 4, 3 skipped,
// 5 written in capitals so that it exists without a line; list 1; text windows 1 and 2;
// button 1.
class ElementRefTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.dir.writePicture("p.bmp", 20, 20, 0x808080);
        // Picture 2 is left out, so picture 3 still gets the control RIS2, named by its position 3
        // - 1, and position 1 stays empty.
        fx.dir.writeLines("allbackpictures.txt", {
                                                     "*picture1*name*p.bmp#",
                                                     "*picture3*name*p.bmp#",
                                                     "*shape1*form*circle#",
                                                     "*shape1*widthinpixels*20#",
                                                 });
        // Text 5's record in capitals makes an index entry but, as the LineCount assertion shows,
        // no line; list 1 is not counted in TextIndex, which holds exactly texts 1 to 5.
        fx.dir.writeLines("allbacktexts.txt", {
                                                  "*text1*string1*One#",
                                                  "*text2*string1*Two a#",
                                                  "*text2*string2*Two b#",
                                                  "*text4*string1*Four#",
                                                  "*TEXT5*STRING1*Five#",
                                                  "*list1*string1*Item#",
                                              });
        fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*text*a#", "*textwindow2*text*b#"});
        fx.dir.writeLines("allbuttons.txt", {"*button1*name*p.bmp#"});
        // The build runs inside fx.run, whose collected errors must stay empty for the resolution
        // tables to mean anything.
        fx.run([&] { BuildMainScene(fx.game); });
        ASSERT_TRUE(fx.errors.empty());
        ASSERT_EQ(fx.game.collections.TextIndex.size(), 5u);
        ASSERT_EQ(fx.game.collections.TextIndex[4].LineCount, 0);
        ASSERT_EQ(fx.game.collections.TextIndex[3].FirstLine, 3);
    }

    // The name of the resolved element, "" for none.
    std::string nameOf(const ElementRef& ref) const {
        // A reference that selects nothing yields a null element, so it compares in the tables as
        // the empty name.
        return ref.element ? ref.element->name() : "";
    }

    SceneFixture fx;
};

struct RefRow {
    std::string reference;  // as written between the click key and "#"
    std::string element;    // the control it selects, "" for none
    // The expected kind, None in every row whose element is "".
    ElementKind kind;
    // Printed with each failure so the broken row explains itself.
    const char* why;
};

TEST_F(ElementRefTest, KindWordAndNumberSelectTheElement) {
    // Names follow position, number minus one: picture 3 is RIS2 and text 2's first line is
    // TLine1. Buttons are the exception, named from 1, and so is video, which selects the one
    // VideoWindow1 whatever follows the word. A row selects nothing when the number is missing,
    // below 1, outside int, malformed, skipped by the scenario or past the collection.
    const RefRow rows[] = {
        {"picture1", "RIS0", ElementKind::Picture, ""},
        {"picture 3", "RIS2", ElementKind::Picture, "a blank inside is allowed"},
        {"picture03", "RIS2", ElementKind::Picture, "a leading zero is allowed"},
        {"  picture1  ", "RIS0", ElementKind::Picture, "blanks around are trimmed"},
        {"picture1picture", "RIS0", ElementKind::Picture,
         "every occurrence of the kind word is removed before the number is read"},
        {"Picture3", "", ElementKind::None, "numbered kind words are small letters only"},
        {"picture", "", ElementKind::None, "no number"},
        {"picture0", "", ElementKind::None, "numbers count from 1"},
        {"picture-1", "", ElementKind::None, "negative"},
        {"picture-2147483648", "", ElementKind::None, "the lowest integer"},
        {"picture2147483648", "", ElementKind::None, "beyond the integers"},
        {"picture3a", "", ElementKind::None, "not a valid integer"},
        {"picture2", "", ElementKind::None, "a number the scenario skipped"},
        {"picture4", "", ElementKind::None, "beyond the collection"},
        {"video", "VideoWindow1", ElementKind::Video, ""},
        {"VIDEO", "VideoWindow1", ElementKind::Video, "video in any letter case"},
        {"video7", "VideoWindow1", ElementKind::Video, "anything may follow video"},
        {"Videos", "VideoWindow1", ElementKind::Video, "anything may follow video"},
        {"textwindow2", "TW1", ElementKind::TextWindow, "the longer kind word wins"},
        {"textwindow02", "TW1", ElementKind::TextWindow, "a leading zero is allowed"},
        {"textwindow3", "", ElementKind::None, "beyond the collection"},
        {"Textwindow1", "", ElementKind::None, "small letters only"},
        {"text1", "TLine0", ElementKind::Text, "the first line of text 1"},
        {"text2", "TLine1", ElementKind::Text, "the first of text 2's lines"},
        {"text4", "TLine3", ElementKind::Text, "after a skipped text"},
        {"text3", "", ElementKind::None, "a text number the scenario skipped"},
        {"text5", "", ElementKind::None, "a text without lines (LineCount 0)"},
        {"text6", "", ElementKind::None, "beyond TextIndex"},
        {"text0", "", ElementKind::None, "numbers count from 1"},
        {"textvideo", "", ElementKind::None, "begins with text, so it is no video"},
        {"list1", "LIST0", ElementKind::List, ""},
        {"list 1", "LIST0", ElementKind::List, ""},
        {"list2", "", ElementKind::None, "beyond the collection"},
        {"shape1", "SHAP0", ElementKind::Shape, ""},
        {"button1", "Nazhimalka1", ElementKind::Button, "buttons are named from 1"},
        {"button2", "", ElementKind::None, "not built"},
        {"box1", "", ElementKind::None, "no such kind word"},
    };
    for (const RefRow& row : rows) {
        // The reference sits inside a real click line with a command after it, so the cut must
        // stop at "#" and not run to the end of the line.
        const std::string line = "*button1*click*" + row.reference + "#visible^";
        const ElementRef ref = ResolveElementRef(fx.game, line, "*button1*click*", "#");
        EXPECT_EQ(nameOf(ref), row.element) << row.reference << ": " << row.why;
        EXPECT_EQ(ref.kind, row.kind) << row.reference << ": " << row.why;
        // TrimSpaces gives the expected text, so "  picture1  " must come back as "picture1".
        EXPECT_EQ(ref.text, TrimSpaces(row.reference))
            << "the reference text is kept, trimmed, whether or not it selects anything";
    }
}

// The index is kept even where no element exists: picture9 gives 8 although picture 9 is never
// built, and list2147483647 gives 2147483646 without overflow. Zero and negative numbers, down to
// the lowest integer, give -1.
TEST_F(ElementRefTest, IndexIsTheElementNumberMinusOne) {
    const struct {
        std::string reference;
        int index;
    } rows[] = {{"text2", 1},
                {"picture 3", 2},
                {"textwindow02", 1},
                {"picture9", 8},
                {"picture0", -1},
                {"picture-5", -1},
                {"list2147483647", 2147483646},
                {"list-2147483648", -1}};
    for (const auto& row : rows) {
        // The delimiters here are neither the click key nor "#", so the cut can only be using what
        // the caller passes.
        const ElementRef ref = ResolveElementRef(fx.game, "^" + row.reference + "&", "^", "&");
        EXPECT_EQ(ref.index, row.index) << row.reference;
    }
}

struct CutRow {
    std::string line, start, end;
    std::string text;  // the reference text cut out
    std::string element;
    const char* why;
};

// The text runs from the start delimiter to the next end delimiter after it. It is empty when the
// start is absent, and the start must match letter case. It is also empty when the line holds no
// end delimiter at all, yet it runs to the end of the line when the only end stands before the
// start.
TEST_F(ElementRefTest, ReferenceIsCutBetweenTheCallersDelimiters) {
    const CutRow rows[] = {
        {"*button1*click*picture1#visible^", "*button1*click*", "#", "picture1", "RIS0", ""},
        {"*button1*click*#pause^", "*button1*click*", "#", "", "", "no reference written"},
        {"*button1*click*picture1", "*button1*click*", "#", "", "", "no end delimiter in the line"},
        {"*Button1*Click*picture1#visible^", "*button1*click*", "#", "", "",
         "the key in other letter case is not the start delimiter"},
        {"*button1*click*#checktext^picture1&visible+picture3=visible~", "^", "&", "picture1",
         "RIS0", "success branch"},
        {"*button1*click*#checktext^picture1&visible+picture3=visible~", "+", "=", "picture3",
         "RIS2", "failure branch"},
        {"a&b *button1*click*#x^ picture1", "^", "&", "picture1", "RIS0",
         "the only \"&\" stands before the \"^\": the reference runs to the end of the line"},
        {"*button1*clickALLGOOD*text2#visible^", "*button1*clickALLGOOD*", "#", "text2", "TLine1",
         "a group line"},
        {"*button1*clickALLGOOD*text2#visible^", "*button1*click*", "#", "", "",
         "the click key does not occur in a group line"},
    };
    for (const CutRow& row : rows) {
        const ElementRef ref = ResolveElementRef(fx.game, row.line, row.start, row.end);
        EXPECT_EQ(ref.text, row.text) << row.line << ": " << row.why;
        EXPECT_EQ(nameOf(ref), row.element) << row.line << ": " << row.why;
    }
}

TEST_F(ElementRefTest, DestroyedElementIsNoElement) {
    // The controls are destroyed after the build, with no rebuild, so the resolver itself must
    // notice that RIS0 and TLine1 are gone.
    fx.window.destroy(*fx.control("RIS0"));
    fx.window.destroy(*fx.control("TLine1"));

    for (const char* reference : {"picture1", "text2"}) {
        const ElementRef ref =
            ResolveElementRef(fx.game, std::string("^") + reference + "&", "^", "&");
        EXPECT_FALSE(ref.element) << reference;
        EXPECT_EQ(ref.text, reference) << "the written reference stays, so commands do nothing";
    }
}

}  // namespace
}  // namespace velmora
