/*
 * Checks the scenario text converters. IntOrZero reads a 32-bit integer and gives 0 for any text
 * it cannot read. ParseScenarioInt gives nullopt instead, so a written zero can be told from bad
 * text. ColorFromText accepts a colour name in any letter case, or an integer, and raises
 * ConversionError for anything else. The integer rows run through gtest's parameterised tests, so
 * each failing row reports its own text and reason.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/Errors.h"
#include "scenario/Convert.h"

namespace velmora {
namespace {

// One table row: the text to read, the value IntOrZero must give, and the reason printed when the
// row fails.
struct IntCase {
    std::string text;
    std::int32_t expected;
    std::string why;
};

class IntOrZeroTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntOrZeroTest, ReadsScenarioIntegers) {
    const IntCase& row = GetParam();
    // The text is printed between brackets so that leading and trailing blanks show.
    EXPECT_EQ(IntOrZero(row.text), row.expected) << "[" << row.text << "] " << row.why;
}

// Accepted text is spaces, an optional sign, an optional hex prefix ($, 0x, 0X, x or X), digits
// and nothing after; anything else gives 0. Decimal must fit in 32 bits. Up to eight significant
// hex digits are read as a 32-bit pattern and then negated by the sign: -$FFFFFFFF reads the
// pattern as -1 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Table, IntOrZeroTest,
    ::testing::Values(IntCase{"12", 12, "decimal"},
                      IntCase{" 12", 12, "leading blanks are skipped"},
                      IntCase{"+12", 12, "plus sign"}, IntCase{"-12", -12, "minus sign"},
                      IntCase{"007", 7, "leading zeros"}, IntCase{"0", 0, "a lone zero"},
                      IntCase{"$10", 16, "dollar prefix"}, IntCase{"0x10", 16, "0x prefix"},
                      IntCase{"0X1f", 31, "0X prefix, mixed-case digits"},
                      IntCase{"x10", 16, "x prefix"}, IntCase{"X10", 16, "X prefix"},
                      IntCase{"-$10", -16, "sign before the prefix"},
                      IntCase{"  +$FF", 255, "blanks, sign and prefix"},
                      IntCase{"2147483647", 2147483647, "largest int"},
                      IntCase{"2147483648", 0, "one past the largest int"},
                      IntCase{"-2147483648", -2147483647 - 1, "lowest int"},
                      IntCase{"-2147483649", 0, "one below the lowest int"},
                      IntCase{"99999999999999999999", 0, "far beyond 64 bits"},
                      IntCase{"$FFFFFFFF", -1, "eight hex digits are a 32-bit pattern"},
                      IntCase{"$80000000", -2147483647 - 1, "high bit set"},
                      IntCase{"-$FFFFFFFF", 1, "the sign negates the pattern"},
                      IntCase{"$100000000", 0, "nine significant hex digits"},
                      IntCase{"$000000001", 1, "leading zeros are not significant"},
                      IntCase{"12 ", 0, "trailing blank"}, IntCase{"12px", 0, "trailing letters"},
                      IntCase{"1 2", 0, "inner blank"}, IntCase{"-", 0, "sign only"},
                      IntCase{"+-1", 0, "two signs"}, IntCase{"- 1", 0, "blank after the sign"},
                      IntCase{"$", 0, "prefix only"}, IntCase{"0x", 0, "prefix only"},
                      IntCase{"$G", 0, "no hex digit"}, IntCase{"$-1", 0, "sign after the prefix"},
                      IntCase{"", 0, "empty text"}, IntCase{"   ", 0, "blanks only"},
                      IntCase{"\t12", 0, "a tab is no blank"}, IntCase{"1.5", 0, "no fractions"},
                      IntCase{"center", 0, "a word"}));

TEST(ParseScenarioIntTest, TellsZeroFromInvalid) {
    EXPECT_EQ(ParseScenarioInt("0"), 0);
    EXPECT_EQ(ParseScenarioInt("$0"), 0);
    // Text that is no integer gives nullopt, where IntOrZero would give 0 for it and for "0"
    // alike.
    EXPECT_EQ(ParseScenarioInt("zero"), std::nullopt);
}

// Every name of the scenario language with its value, written out independently of the
// converter's own table so that a mistyped value shows.
struct NamedColorRow {
    std::string name;
    Color value;
};
// The row count is asserted below, so a row dropped or added here fails the test instead of
// quietly changing what is covered.
const NamedColorRow AllColorNames[] = {
    {"clBlack", 0x000000},
    {"clRed", 0x0000FF},
    {"clMaroon", 0x000080},
    {"clLime", 0x00FF00},
    {"clGreen", 0x008000},
    {"clYellow", 0x00FFFF},
    {"clOlive", 0x008080},
    {"clBlue", 0xFF0000},
    {"clNavy", 0x800000},
    {"clFuchsia", 0xFF00FF},
    {"clPurple", 0x800080},
    {"clAqua", 0xFFFF00},
    {"clTeal", 0x808000},
    {"clWhite", 0xFFFFFF},
    {"clGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSilver", 0xC0C0C0},
    {"clSkyBlue", 0xF0CAA6},
    {"clMedGray", 0xA4A0A0},
    {"clCream", 0xF0FBFF},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

TEST(ColorFromTextTest, KnowsAllFiftyTwoNamesInAnyLetterCase) {
    // ASSERT stops the test on a wrong count, before any row is checked.
    ASSERT_EQ(std::size(AllColorNames), 52u);
    for (const NamedColorRow& row : AllColorNames) {
        std::string upper = row.name;
        // The cast to unsigned char keeps toupper and tolower defined for bytes above 127.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string lower = row.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(ColorFromText(row.name), row.value) << row.name;
        EXPECT_EQ(ColorFromText(upper), row.value) << upper;
        EXPECT_EQ(ColorFromText(lower), row.value) << lower;
    }
    EXPECT_EQ(ColorFromText("clBtnFace"), colors::BtnFace);
    // Name lookup folds letter case, so a mixed spelling gives the same value as the listed one.
    EXPECT_EQ(ColorFromText("clRED"), ColorFromText("clRed"));
}

TEST(ColorFromTextTest, IntegersAreColoursInBlueGreenRedOrder) {
    // Integers pass straight through as colours with red in the lowest byte, and -1 gives all 32
    // bits set.
    EXPECT_EQ(ColorFromText("$FF"), 0x0000FFu) << "red";
    EXPECT_EQ(ColorFromText("$FF0000"), 0xFF0000u) << "blue";
    EXPECT_EQ(ColorFromText("255"), 0x0000FFu);
    EXPECT_EQ(ColorFromText("-1"), 0xFFFFFFFFu);
    EXPECT_EQ(ColorFromText("0"), 0u);
}

TEST(ColorFromTextTest, AnythingElseRaisesConversionError) {
    // A name must match whole, with no blanks around it. An integer out of range, such as one with
    // nine significant hex digits, is an error here rather than 0.
    for (const std::string text : {"red", "clRed ", " clRed", "cl Red", "", "12px", "$1FFFFFFFF"}) {
        try {
            ColorFromText(text);
            ADD_FAILURE() << "no error for [" << text << "]";
        } catch (const ConversionError& error) {
            // Every failure, a name-like text included, carries the integer message with the text
            // quoted.
            EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace velmora
