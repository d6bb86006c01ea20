// The web player's caption layout, which must wrap and size captions as the desktop does: lines
// broken at blanks, trailing blanks, shortcut marks, line breaks, and each line at the next
// whole pixel below the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "web/TextLayout.h"

namespace velmora {
namespace {

const std::string kSoftHyphen = "\u00AD";

// Every character 10 pixels wide, so that widths show which characters a line holds, but a soft
// hyphen, which takes no room inside a line and shows a hyphen as wide at its end. An "f" is
// drawn 3 pixels past its advance, as far as the font says any glyph is; a "g" 5, as rounding to
// whole pixels can make it.
ParagraphWidths tenPerCharacter(const std::string& paragraph, std::vector<std::size_t> offsets) {
    ParagraphWidths widths;
    for (const std::size_t offset : offsets) {
        double reach = 0;
        for (std::size_t i = 0; i < offset; ++i) {
            const bool startsACharacter = (static_cast<unsigned char>(paragraph[i]) & 0xC0) != 0x80;
            if (startsACharacter && paragraph.compare(i, kSoftHyphen.size(), kSoftHyphen) != 0)
                reach += 10;
        }
        widths.reach.push_back(reach);
        const char last = offset > 0 ? paragraph[offset - 1] : ' ';
        widths.overhang.push_back(last == 'f' ? 3 : last == 'g' ? 5 : 0);
    }
    widths.offsets = std::move(offsets);
    widths.largestOverhang = 3;
    widths.softHyphen = 10;
    return widths;
}

std::vector<std::string> linesOf(const LaidOutText& laidOut) {
    std::vector<std::string> lines;
    for (const TextLine& line : laidOut.lines) lines.push_back(line.text);
    return lines;
}

constexpr LineMetrics kWholeMetrics{10, 3, 0};

struct WrapCase {
    const char* name;
    std::string text;
    int wrapWidth;
    std::vector<std::string> lines;
    int width;
};

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAndMeasuresAsTheDesktop) {
    const WrapCase& c = GetParam();
    const LaidOutText laidOut = layOutText(c.text, c.wrapWidth, kWholeMetrics, tenPerCharacter);
    EXPECT_EQ(linesOf(laidOut), c.lines);
    EXPECT_EQ(laidOut.size.width, c.width);
    EXPECT_EQ(laidOut.size.height, 13 * static_cast<int>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Wrapping,
    testing::Values(
        WrapCase{"Unwrapped", "two words", 0, {"two words"}, 90},
        WrapCase{"UnwrappedKeepsTrailingBlanks", "word  ", 0, {"word  "}, 60},
        WrapCase{"WrapsBeforeTheWordThatDoesNotFit", "aa bb cc", 50, {"aa bb", "cc"}, 50},
        WrapCase{"BrokenLineEndsBeforeItsBlanks", "aa   bb", 40, {"aa", "bb"}, 20},
        WrapCase{"LastLineKeepsItsTrailingBlanks", "aa bb  ", 40, {"aa", "bb  "}, 40},
        WrapCase{"LongWordStaysWholeOnItsLine", "a longword b", 40, {"a", "longword", "b"}, 80},
        WrapCase{"LineBreaksStartLines", "one\r\ntwo\nthree", 0, {"one", "two", "three"}, 50},
        WrapCase{"ShortcutMarksAreNotShown", "&Save && go", 0, {"Save & go"}, 90},
        WrapCase{"EmptyCaptionTakesOneRow", "", 0, {" "}, 10},
        WrapCase{"LastLineCountsItsTrailingBlanksOnlyWhereTheyFit", "aa bb  ", 35, {"aa", "bb  "}, 20},
        WrapCase{"UnwrappedCountsTheOverhangOfItsLastGlyph", "of", 0, {"of"}, 23},
        WrapCase{"BrokenLineLeavesTheOverhangOut", "of of", 30, {"of", "of"}, 23},
        WrapCase{"OverhangPushesTheWordThatEndsInItToTheNextLine", "ab of", 50, {"ab", "of"}, 23},
        WrapCase{"WordWithoutOverhangFillsTheLine", "ab ab", 50, {"ab ab"}, 50},
        WrapCase{"OverhangPastTheFontsLargestIsNotLookedAt", "ab g", 43, {"ab g"}, 45},
        WrapCase{"BlanksBeforeTheFirstWordStayWithIt", "  aa bb", 30, {"  aa", "bb"}, 40},
        WrapCase{"BlanksWiderThanTheLineBeforeTheFirstWordTakeALineOfTheirOwn", "   aa", 20, {"", "aa"}, 20},
        WrapCase{"BreaksAfterAHyphen", "well-known", 60, {"well-", "known"}, 50},
        WrapCase{"LineBrokenAfterAGlyphCountsItsOverhang", "elf-elf", 40, {"elf-", "elf"}, 40},
        WrapCase{"SoftHyphenShowsAHyphenWhereTheLineBreaks", "soft" + kSoftHyphen + "hyphen", 60,
                 {"soft-", "hyphen"}, 60},
        WrapCase{"SoftHyphenTakesNoRoomInsideALine", "ab" + kSoftHyphen + "cd", 100,
                 {"ab" + kSoftHyphen + "cd"}, 40},
        WrapCase{"SoftHyphensHyphenMustFitOnALineThatHoldsMore", "ab c" + kSoftHyphen + "de", 40,
                 {"ab", "c" + kSoftHyphen + "de"}, 30}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// The page measures each paragraph once, at the offsets the layout names; a part between other
// offsets is an error (std::out_of_range).
TEST_P(Wrapping, MeasuresEachParagraphOnceAtTheOffsetsItNamed) {
    const WrapCase& c = GetParam();
    int paragraphs = 0;
    const ParagraphMeasure counted = [&](const std::string& paragraph,
                                         std::vector<std::size_t> offsets) {
        ++paragraphs;
        return tenPerCharacter(paragraph, std::move(offsets));
    };
    EXPECT_NO_THROW(layOutText(c.text, c.wrapWidth, kWholeMetrics, counted));
    EXPECT_EQ(paragraphs, static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')) + 1);
}

TEST(TextLayout, EachLineStartsAtTheNextWholePixelBelowTheLeading) {
    const LineMetrics metrics{9.9, 2.3, 0.4};
    const LaidOutText laidOut = layOutText("a\nb\nc", 0, metrics, tenPerCharacter);
    ASSERT_EQ(laidOut.lines.size(), 3u);
    EXPECT_EQ(laidOut.lines[0].top, 0);
    EXPECT_EQ(laidOut.lines[1].top, 13);  // 12.2 and the leading: 12.6
    EXPECT_EQ(laidOut.lines[2].top, 26);
    EXPECT_EQ(laidOut.size.height, 39);  // 38.2
}

TEST(TextLayout, FontsAreTheDesktopsLiberationFacesAtNinetySixPixelsPerInch) {
    EXPECT_EQ(cssFontOf(Font{"Arial", 8, false}), "11px \"Liberation Sans\"");
    EXPECT_EQ(cssFontOf(Font{"Times New Roman", 12, true}), "bold 16px \"Liberation Serif\"");
    EXPECT_EQ(cssFontOf(Font{"Courier New", 10, false}), "13px \"Liberation Mono\"");
    // A face the page does not have: the sans face, as the desktop falls back.
    EXPECT_EQ(cssFontOf(Font{"Comic Sans MS", 10, false}), "13px \"Liberation Sans\"");
}

TEST(TextLayout, LineMetricsAreTheFacesUnroundedHheaMetrics) {
    const LineMetrics arial = lineMetricsOf(Font{"Arial", 16, false});  // 21 pixels
    EXPECT_DOUBLE_EQ(arial.ascent, 1854 * 21 / 2048.0);
    EXPECT_DOUBLE_EQ(arial.descent, 434 * 21 / 2048.0);
    EXPECT_DOUBLE_EQ(arial.leading, 67 * 21 / 2048.0);
    // One line of 16 point Arial is 24 pixels high on the desktop.
    EXPECT_EQ(layOutText("x", 0, arial, tenPerCharacter).size.height, 24);
}

}  // namespace
}  // namespace velmora
