/*
 * Tests how backdrop texts are built from "allbacktexts.txt" records: which lines become TLine
 * labels, what TextIndex holds for each text number, and how the labels are placed, wrapped,
 * styled and switched. TextsTest keeps one SceneFixture sized by Client and Screen. build writes
 * the records and runs BuildTextsAndLists inside fx.run, and label, captions and index read the
 * results back. Table-driven tests make a fresh SceneFixture for each row, so no labels carry over
 * between cases. The last tests drive BuildMainScene and BuildOutcomeTexts to check how many files
 * are read, where an error stops a build, and how outcome screens name their lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenario/ScenarioFiles.h"
#include "scene/Builders.h"
#include "scene/Texts.h"
#include "support/SceneFixture.h"

namespace velmora {
namespace {

using testing::SceneFixture;
using IndexRows = std::vector<std::pair<int, int>>;

// The client width of 1000 is the base for every expected wrap width and centred left below.
constexpr Size Client{1000, 700};
constexpr Size Screen{1280, 900};  // default font size 900 / 40 = 22.5, rounded to 22

// Long enough to wrap at every width used below, so the wrap width shows in the label's size.
const std::string LongCaption =
    "The quick brown fox jumps over the lazy dog while the patient cat watches it from the "
    "garden wall and counts the leaves that fall from the old apple tree in the yard";

// gtest makes a new TextsTest for each TEST_F, so every test starts from an empty game and folder.
class TextsTest : public ::testing::Test {
  protected:
    SceneFixture fx{Client, Screen};

    // Records are written whole as the texts file, and the builder runs through fx.run, which
    // collects errors into fx.errors.
    void build(const std::vector<std::string>& records) {
        fx.dir.writeLines("allbacktexts.txt", records);
        fx.run([&] { BuildTextsAndLists(fx.game); });
    }
    // A missing label throws instead of returning null, so a later check fails with the label's
    // name rather than dereferencing nothing.
    LabelControl& label(const std::string& name) {
        LabelControl* found = fx.as<LabelControl>(name);
        if (!found) throw std::runtime_error("no label " + name);
        return *found;
    }
    // Captions come back in TextLines order, which the first test shows is the order the labels
    // were made.
    std::vector<std::string> captions() const {
        std::vector<std::string> result;
        for (const auto& line : fx.game.collections.TextLines) result.push_back(line->caption());
        return result;
    }
    // Each row is (FirstLine, LineCount) for one text number, starting with text 1; FirstLine is
    // an index into TextLines.
    IndexRows index() const {
        IndexRows rows;
        for (const TextEntry& entry : fx.game.collections.TextIndex)
            rows.emplace_back(entry.FirstLine, entry.LineCount);
        return rows;
    }
};

// The lower label's top must be one pixel below the upper label's bottom; for example, a top of 40
// and a height of 25 puts the next top at 66.
void ExpectStackedBelow(const LabelControl& above, const LabelControl& below) {
    const Rect a = above.bounds();
    EXPECT_EQ(below.bounds().top, a.top + a.height + 1)
        << below.name() << " under " << above.name();
}

TEST_F(TextsTest, LinesStackOnePixelApartSkippingEmptyAndMissingLines) {
    // string3 is empty and string4 is absent, so the three labels are numbered without gaps and
    // text 1 counts 3 lines.
    build({
        "*text1*string1*First line#",
        "*text1*string2*Second line#",
        "*text1*string3*#",
        "*text1*string5*Fifth line#",
        "*text1*topinpixels*40#",
        "*text1*leftinpixels*20#",
    });
    EXPECT_EQ(captions(), (std::vector<std::string>{"First line", "Second line", "Fifth line"}));
    EXPECT_EQ(SceneFixture::names(fx.game.collections.TextLines),
              (std::vector<std::string>{"TLine0", "TLine1", "TLine2"}));
    EXPECT_EQ(index(), (IndexRows{{0, 3}}));
    EXPECT_EQ(label("TLine0").bounds().top, 40);
    EXPECT_GT(label("TLine0").bounds().height, 0);
    ExpectStackedBelow(label("TLine0"), label("TLine1"));
    ExpectStackedBelow(label("TLine1"), label("TLine2"));
    for (const char* name : {"TLine0", "TLine1", "TLine2"})
        EXPECT_EQ(label(name).bounds().left, 20);
}

TEST_F(TextsTest, TextIndexHasAnEntryForEveryNumberUpToTheHighestText) {
    // Texts 1, 3 and 4 have no records yet still get {0, 0} rows. Text 2's single line is label 0
    // and text 5's is label 1.
    build({"*text2*string1*Two#", "*text5*string1*Five#"});
    EXPECT_EQ(index(), (IndexRows{{0, 0}, {0, 1}, {0, 0}, {0, 0}, {1, 1}}));
    EXPECT_EQ(label("TLine0").caption(), "Two");
    EXPECT_EQ(label("TLine1").caption(), "Five");
}

TEST_F(TextsTest, NumbersOfOneTextNeverMatchRecordsOfAnother) {
    // If "text1" matched as a prefix of "text11", the font and bold records would land on a text
    // 1. Instead the index has 11 rows, and the font goes to text 11's only label.
    build({"*text11*string1*Eleven#", "*text11font*Courier New#", "*text11bold*yes# "});
    EXPECT_EQ(index().size(), 11u);
    EXPECT_EQ(label("TLine0").font().name, "Courier New");
    EXPECT_TRUE(label("TLine0").font().bold);
}

TEST_F(TextsTest, LineKeysAreCaseSensitiveWhileTheExistenceTestIsNot) {
    // The upper-case record is enough for text 1 to get an index row, but "STRING1" does not match
    // a line key, so no label is made.
    build({"*TEXT1*STRING1*Hello#"});
    EXPECT_EQ(index(), (IndexRows{{0, 0}})) << "text 1 exists, with no line to show";
    EXPECT_TRUE(fx.game.collections.TextLines.empty());
    EXPECT_EQ(fx.control("TLine0"), nullptr);
}

TEST_F(TextsTest, LineValuesKeepTheirBlanksWhileFontNamesAreTrimmed) {
    // The second record has no closing '#', so its value, trailing blank included, runs to the end
    // of the line.
    build({
        "*text1*string1*  Hello  #",
        "*text1*string2* runs to the end of the line ",
        "*text1font*  Courier New  #",
    });
    EXPECT_EQ(captions(), (std::vector<std::string>{"  Hello  ", " runs to the end of the line "}));
    EXPECT_EQ(label("TLine0").font().name, "Courier New");
}

TEST_F(TextsTest, WidthWrapsEveryLineAndStopsThreePixelsShortOfTheRightEdge) {
    struct Row {
        std::vector<std::string> placement;
        int wrapWidth;
        const char* why;
    };
    // The expected wrap width follows from the rows: when left plus width reaches 1000, the width
    // becomes 1000 - 300 - 3 = 697; 300 + 699 = 999 does not reach the edge, so 699 stays. With no
    // placement the width is 1000 / 10 * 9 = 900, and "4#3" gives 1000 / 4 * 3 = 750.
    const Row rows[] = {
        {{"*text1*leftinpixels*300#", "*text1*widthinpixels*900#"}, 697, "1000 - 300 - 3"},
        {{"*text1*leftinpixels*300#", "*text1*widthinpixels*700#"}, 697, "reaching the edge"},
        {{"*text1*leftinpixels*300#", "*text1*widthinpixels*699#"}, 699, "one pixel short"},
        {{}, 900, "default: client width / 10 * 9"},
        {{"*text1*widthindivision*4#3#"}, 750, "three quarters"},
    };
    for (const Row& row : rows) {
        // A new fixture per row keeps each row's single text as text 1 and its label as TLine0.
        SceneFixture scene{Client, Screen};
        std::vector<std::string> records = row.placement;
        records.push_back("*text1*string1*" + LongCaption + "#");
        scene.dir.writeLines("allbacktexts.txt", records);
        scene.run([&] { BuildTextsAndLists(scene.game); });
        const LabelControl* line = scene.as<LabelControl>("TLine0");
        ASSERT_NE(line, nullptr) << row.why;
        // The label's size must equal the text measured in its own font at the row's wrap width.
        const Size wrapped = scene.window.measureText(line->font(), LongCaption, row.wrapWidth);
        EXPECT_EQ(line->bounds().width, wrapped.width) << row.why;
        EXPECT_EQ(line->bounds().height, wrapped.height) << row.why;
        EXPECT_TRUE(line->wordWrap());
    }
    // This font matches the defaults the styling test expects (Arial, 22). Unless 697 and 900 wrap
    // the caption differently, the first and fourth rows could pass with the wrong width.
    const Font font{"Arial", 22, false, colors::WindowText};
    EXPECT_NE(fx.window.measureText(font, LongCaption, 697),
              fx.window.measureText(font, LongCaption, 900))
        << "the caption must wrap differently for the rows above to tell widths apart";
}

TEST_F(TextsTest, EachLineSizesItselfToItsWrappedRows) {
    // The width is 100, so "Hi" stays narrower than 100, the word list wraps into several rows,
    // and the one long word cannot break: its label grows wider than 100 and stays one row high.
    build({"*text1*string1*Hi#", "*text1*string2*one two three four five six seven eight#",
           "*text1*string3*Supercalifragilisticexpialidocious#", "*text1*widthinpixels*100#"});
    const LabelControl& shortLine = label("TLine0");
    const LabelControl& longLine = label("TLine1");
    const LabelControl& longWord = label("TLine2");
    const int row = shortLine.bounds().height;
    EXPECT_LT(shortLine.bounds().width, 100) << "a short line is narrower than the set width";
    EXPECT_LE(longLine.bounds().width, 100);
    EXPECT_GE(longLine.bounds().height, 3 * row) << "many words wrap into several rows";
    EXPECT_GT(longWord.bounds().width, 100) << "a word that does not fit makes the line wider";
    EXPECT_EQ(longWord.bounds().height, row);
    EXPECT_TRUE(longLine.wordWrap());
}

TEST_F(TextsTest, CentringPlacesEachLineOnItsOwnWidthAndIgnoresTheTopRequest) {
    // Centring the left edge puts each label at (1000 - width) / 2 from its own width, so lines of
    // different lengths start at different lefts. A centred top does not move text 1 from its
    // topinpixels of 30, and text 2, with only a centred top, stays at 0.
    build({
        "*text1*string1*Short#",
        "*text1*string2*A considerably longer second line#",
        "*text1*leftindivision*0#center#",
        "*text1*topindivision*0#center#",
        "*text1*topinpixels*30#",
        "*text2*string1*Top stays at 0#",
        "*text2*topindivision*0#center#",
    });
    for (const char* name : {"TLine0", "TLine1"}) {
        const Rect bounds = label(name).bounds();
        EXPECT_EQ(bounds.left, (Client.width - bounds.width) / 2) << name;
    }
    EXPECT_NE(label("TLine0").bounds().left, label("TLine1").bounds().left);
    EXPECT_EQ(label("TLine0").bounds().top, 30);
    EXPECT_EQ(label("TLine2").bounds().top, 0);
}

TEST_F(TextsTest, FontAndColoursComeFromTheRecordsOrTheWindowsDefaults) {
    // Text 1 takes each property from a record: size 20, font name, clRed as the font colour, and
    // 0x00FF0000 as the background. Text 2 has none and shows the window defaults.
    build({
        "*text1*string1*Styled#",
        "*text1*fontsize*900#20#",
        "*text1font*Courier New#",
        "*text1fontcolor*clRed#",
        "*text1color*0x00FF0000#",
        "*text2*string1*Plain#",
    });
    EXPECT_EQ(label("TLine0").font(), (Font{"Courier New", 20, false, 0x0000FF}));
    EXPECT_EQ(label("TLine0").color(), 0xFF0000u);
    EXPECT_EQ(label("TLine1").font(), (Font{"Arial", 22, false, colors::WindowText}));
    EXPECT_EQ(label("TLine1").color(), fx.window.color());
    EXPECT_FALSE(label("TLine1").transparent());
    EXPECT_TRUE(label("TLine1").visible());
}

// A plain TEST with its own fixture per row: a switch counts only when a blank follows its '#',
// and neither key nor value cares about letter case.
TEST(TextSwitchesTest, SwitchesNeedTheBlankAfterTheirHashInAnyLetterCase) {
    struct Row {
        std::string record;
        bool bold, transparent, visible;
        const char* why;
    };
    const Row rows[] = {
        {"*text1bold*yes# ", true, false, true, "bold"},
        {"*text1bold*yes#", false, false, true, "no blank after '#': not a switch"},
        {"*TEXT1BOLD*YES# ", true, false, true, "any letter case"},
        {"*text1transparent*yes# ", false, true, true, "transparent"},
        {"*text1visible*no# ", false, false, false, "hidden"},
        {"*text1visible*no#", false, false, true, "no blank: stays visible"},
    };
    for (const Row& row : rows) {
        SceneFixture scene{Client, Screen};
        scene.dir.writeLines("allbacktexts.txt", {"*text1*string1*Hello#", row.record});
        scene.run([&] { BuildTextsAndLists(scene.game); });
        const LabelControl* line = scene.as<LabelControl>("TLine0");
        ASSERT_NE(line, nullptr) << row.why;
        EXPECT_EQ(line->font().bold, row.bold) << row.why;
        EXPECT_EQ(line->transparent(), row.transparent) << row.why;
        EXPECT_EQ(line->visible(), row.visible) << row.why;
    }
}

TEST_F(TextsTest, TextWhoseFirstLineIsEmptyStartsAtItsOwnTopAndFirstLabel) {
    // Text 2's empty first line makes no label, so text 2 starts at TLine1 with two lines, and
    // that label takes text 2's top of 300.
    build({
        "*text1*string1*Title#",
        "*text1*topinpixels*10#",
        "*text2*string1*#",
        "*text2*string2*Second#",
        "*text2*string3*Third#",
        "*text2*topinpixels*300#",
    });
    EXPECT_EQ(index(), (IndexRows{{0, 1}, {1, 2}}));
    EXPECT_EQ(label("TLine1").caption(), "Second");
    EXPECT_EQ(label("TLine1").bounds().top, 300);
    ExpectStackedBelow(label("TLine1"), label("TLine2"));
}

TEST_F(TextsTest, BadColourStopsTheBuildKeepingWhatWasMade) {
    fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*text*answer#"});
    // The bad colour in text1color fails after TLine0 exists but before its caption is set.
    // Nothing after it is built: not TLine1, not text 2, and not the text window, whose builder
    // comes next in the same run.
    fx.dir.writeLines("allbacktexts.txt", {
                                              "*text1*string1*One#",
                                              "*text1*string2*Two#",
                                              "*text1color*navyblue#",
                                              "*text2*string1*Later#",
                                          });
    fx.run([&] {
        BuildTextsAndLists(fx.game);
        BuildTextWindows(fx.game);
    });
    EXPECT_EQ(fx.errors, (std::vector<std::string>{"'navyblue' is not a valid integer value"}));
    ASSERT_NE(fx.control("TLine0"), nullptr) << "the failing label stays";
    EXPECT_EQ(label("TLine0").caption(), "") << "its caption came after the colour";
    EXPECT_EQ(fx.control("TLine1"), nullptr);
    EXPECT_EQ(fx.control("TW0"), nullptr) << "later builders do not run";
}

// A game folder copied a moment ago has files too new for their stamps to show the next change,
// so a lookup outside a build reads them again; a build reads each of them once however many
// records it looks up.
TEST_F(TextsTest, TheMainSceneReadsEachFileOnceEvenJustWritten) {
    std::vector<std::string> texts;
    for (int n = 1; n <= 20; ++n) texts.push_back("*text" + std::to_string(n) + "*string1*Line#");
    fx.dir.writeLines("allbacktexts.txt", texts);
    fx.dir.writeLines("allbackpictures.txt", {"*shape1*form*circle#", "*shape2*form*square#"});
    fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*rightanswer*yes#"});
    fx.dir.writeLines("allbuttons.txt", {"*button1*caption*Go#"});
    // The read counter is global, so the test compares the difference rather than an absolute
    // count.
    const std::size_t before = ScenarioFileReadsSoFar();
    fx.run([&] { BuildMainScene(fx.game); });
    ASSERT_EQ(fx.errors, std::vector<std::string>{});
    EXPECT_EQ(captions().size(), 20u);
    // Four scenario files exist, and each is read exactly once across the whole main-scene build,
    // however many records are looked up.
    EXPECT_EQ(ScenarioFileReadsSoFar() - before, 4u);
}

// The main scene reads its lists and texts before its pictures; a texts file it cannot read is
// still reported where the texts are built, after the pictures.
TEST_F(TextsTest, UnreadableTextsFileStopsTheMainSceneAfterItsPictures) {
    // Where the user can still read a file written as unreadable, the case cannot be made, so the
    // test is skipped.
    if (!fx.dir.writeUnreadable("allbacktexts.txt"))
        GTEST_SKIP() << "every file is readable for this user";
    fx.dir.writeLines("allbackpictures.txt", {"*shape1*form*circle#"});
    fx.dir.writeLines("alltextwindows.txt", {"*textwindow1*text*answer#"});
    fx.run([&] { BuildMainScene(fx.game); });
    ASSERT_EQ(fx.errors.size(), 1u);
    EXPECT_NE(fx.errors[0].find("allbacktexts.txt"), std::string::npos) << fx.errors[0];
    // The shape exists because pictures are built before the texts error is raised.
    EXPECT_EQ(fx.game.collections.Shapes.size(), 1u) << "the pictures and shapes stand";
    EXPECT_EQ(fx.control("TW0"), nullptr) << "later builders do not run";
}

TEST_F(TextsTest, OutcomeTextsStartAfreshWithTheirOwnNamesAndTwentyFiveTexts) {
    // The outcome flag and file point the builder at victorytexts.txt instead of the main scene's
    // texts.
    fx.game.shell.OutcomeIsVictory = true;
    fx.game.OutcomeTextsFile = fx.dir.file("victorytexts.txt");
    fx.dir.writeLines("victorytexts.txt", {
                                              "*text1*string1*You won#",
                                              "*text1*string2*Well done#",
                                              "*text30*string1*Beyond the outcome's texts#",
                                          });
    fx.dir.writeLines("allbacktexts.txt", {"*text1*string1*Main scene#"});
    fx.game.collections.TextLines.resize(3);  // the main scene's lines, gone by now
    // The index is filled too, so the expected single row shows that both collections are rebuilt
    // from scratch.
    fx.game.collections.TextIndex.resize(7);
    fx.run([&] { BuildOutcomeTexts(fx.game); });
    // Outcome labels carry the "ura" prefix. text30 yields no label and no index row, so only text
    // 1's two lines appear.
    EXPECT_EQ(SceneFixture::names(fx.game.collections.TextLines),
              (std::vector<std::string>{"uraTLine0", "uraTLine1"}));
    EXPECT_EQ(captions(), (std::vector<std::string>{"You won", "Well done"}));
    EXPECT_EQ(index(), (IndexRows{{0, 2}}));
    ExpectStackedBelow(label("uraTLine0"), label("uraTLine1"));
}

}  // namespace
}  // namespace velmora
