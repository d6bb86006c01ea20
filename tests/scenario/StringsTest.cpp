/*
 * Table-driven checks of the scenario string helpers: trimming, cutting at a delimiter, repeated
 * replacement, punctuation stripping and the two lower-casing functions, which work on code page
 * 1251 bytes. Most tests run rows of input and expected output and print each row's reason on
 * failure. One test feeds inputs of a million characters, so a helper whose running time grows
 * faster than its input makes that test slow.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario/Strings.h"

namespace velmora {
namespace {

// Code page 1251 bytes used below.
const std::string CapitalA = "\xC0";
const std::string SmallA = "\xE0";
const std::string CapitalYo = "\xA8";
const std::string SmallYo = "\xB8";
const std::string CapitalYa = "\xDF";
const std::string SmallYa = "\xFF";
// The two dashes are deliberately different: StripPunctuation removes an en dash standing between
// blanks but always keeps an em dash.
const std::string EnDash = "\x96";
const std::string EmDash = "\x97";

// One row for a function that takes a single text and returns a text.
struct TextCase {
    std::string input;
    std::string expected;
    std::string why;
};

// Only the space character counts as a blank. Tabs and carriage returns are kept, so the tab row
// comes back unchanged from all three functions, and " a\r" loses only its leading space.
TEST(TrimsTest, RemoveOnlyBlanksAtTheirEnd) {
    const std::string tab = "\t";
    struct Row {
        std::string input, right, left, both;
    };
    const Row rows[] = {
        {"", "", "", ""},
        {"     ", "", "", ""},
        {"  a b  ", "  a b", "a b  ", "a b"},
        {tab + " a " + tab, tab + " a " + tab, tab + " a " + tab, tab + " a " + tab},
        {" a\r", " a\r", "a\r", "a\r"},
    };
    for (const Row& row : rows) {
        // The brackets make leading and trailing blanks visible in the failure output.
        SCOPED_TRACE("input [" + row.input + "]");
        EXPECT_EQ(TrimRightSpaces(row.input), row.right);
        EXPECT_EQ(TrimLeftSpaces(row.input), row.left);
        EXPECT_EQ(TrimSpaces(row.input), row.both);
    }
}

// With these one-character or empty delimiters, an absent delimiter leaves the whole text on both
// sides. A delimiter found at the very start leaves an empty text before it.
TEST(TextCutsTest, CutAtTheFirstDelimiter) {
    struct Row {
        std::string text, delimiter, before, after;
    };
    const Row rows[] = {
        {"12#3#", "#", "12", "3#"}, {"abc", "#", "abc", "abc"},
        {"", "#", "", ""},          {"", "*key*", "", ""},
        {"#", "#", "", ""},         {"x*fon*name*pic.bmp#", "*fon*name*", "x", "pic.bmp#"},
        {"abc", "", "abc", "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("text [" + row.text + "] delimiter [" + row.delimiter + "]");
        EXPECT_EQ(TextBefore(row.text, row.delimiter), row.before);
        EXPECT_EQ(TextAfter(row.text, row.delimiter), row.after);
    }
}

// A key found case-folded but cut as written gets this cut, not the empty text; readers of
// outcome backdrops rely on it.
TEST(TextCutsTest, AbsentLongDelimiterDropsItsLengthLessOne) {
    // "*key*" is 5 characters long, so 4 are dropped from "abcdef", leaving "ef". "##" is 2 long,
    // so 1 is dropped.
    EXPECT_EQ(TextAfter("abcdef", "*key*"), "ef");
    EXPECT_EQ(TextAfter("abcdef", "##"), "bcdef");
    EXPECT_EQ(TextAfter("abc", "*key*"), "") << "a start beyond the end gives the empty text";
    // Dropping 4 characters from "abcd" leaves nothing at all.
    EXPECT_EQ(TextAfter("abcd", "*key*"), "");
    // The match is case-sensitive, so "*fon*name*" is not found. Nine characters are dropped from
    // "*Fon*Name*x.bmp#", which leaves "*x.bmp#".
    EXPECT_EQ(TextAfter("*Fon*Name*x.bmp#", "*fon*name*"), "*x.bmp#")
        << "a line found case-folded, cut at the key as written";
}

// A deletion that joins two pieces into a new occurrence is replaced as well: "aabb" becomes "ab"
// and then "". A replacement that contains the search is not replaced again, so "a#b" ends as
// "a##b" and the helper still finishes.
TEST(ReplaceAllTest, LooksAgainFromTheStartAfterEachReplacement) {
    struct Row {
        std::string search, replacement, text, expected, why;
    };
    const Row rows[] = {
        {"  ", " ", "a     b", "a b", "every run of blanks becomes one"},
        {"  ", " ", "  a  b  c ", " a b c ", "runs at both ends too"},
        {"ab", "", "aabb", "", "the deletion forms a new occurrence"},
        {"ab", "", "xaabbx", "xx", "also in the middle"},
        {"aa", "b", "aaaa", "bb", "no overlap of a replaced occurrence"},
        {"ba", "a", "bbbba", "a", "occurrence formed to the left of the last one"},
        {"", "x", "abc", "abc", "empty search leaves the text unchanged"},
        {" ", "", " 1 2 # 3 # ", "12#3#", "empty replacement deletes"},
        {"#", "##", "a#b", "a##b", "replacement holding the search: replaced once"},
        {"a", "ba", "aa", "baba", "replacement holding the search: each once"},
        {"x", "y", "", "", "empty text"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ReplaceAll(row.search, row.replacement, row.text), row.expected) << row.why;
    }
}

// Authors' files hold long runs of blanks; each helper must finish in time proportional to its
// input (a million blanks used to take tens of seconds).
TEST(ReplaceAllTest, LongRunsFinishWithTheSameResult) {
    const std::string million(1'000'000, ' ');
    // The million blanks collapse to the single blank before "2#1#".
    EXPECT_EQ(ReplaceAll("  ", " ", "*picture1*leftindivision*" + million + "2#1#"),
              "*picture1*leftindivision* 2#1#");
    EXPECT_EQ(ReplaceAll(" ", "", "x" + million + "y"), "xy");
    // The text shrinks from the middle outwards, one joined "ab" at a time, 500,000 times.
    EXPECT_EQ(ReplaceAll("ab", "", std::string(500'000, 'a') + std::string(500'000, 'b')), "")
        << "each deletion forms the next occurrence";
    // Each of the 300,000 number signs is doubled exactly once.
    EXPECT_EQ(ReplaceAll("#", "##", std::string(300'000, '#')), std::string(600'000, '#'));
    // Both runs of blanks and the comma between them fold into a single blank.
    EXPECT_EQ(StripPunctuation("a" + million + "," + million + "b"), "a b");
}

// Punctuation becomes blanks, runs of blanks collapse into one, and the ends are trimmed. A hyphen
// or en dash is removed only when a blank stands on each side of it.
TEST(StripPunctuationTest, TurnsPunctuationIntoSingleBlanks) {
    const TextCase rows[] = {
        {"Hello, world!", "Hello world", "punctuation to blanks, collapsed, trimmed"},
        {"well-known - fact", "well-known fact", "hyphen between words goes, inside stays"},
        {"a " + EnDash + " b", "a b", "en dash between words goes"},
        {"a" + EmDash + "b", "a" + EmDash + "b", "em dash stays"},
        {"a " + EmDash + " b", "a " + EmDash + " b", "em dash stays even between blanks"},
        {"a -b", "a -b", "hyphen next to one blank stays"},
        {"a" + EnDash + " b", "a" + EnDash + " b", "en dash next to one blank stays"},
        {"a - - b", "a b", "dashes in a row"},
        {".,?!;:\"_=<>'()][}{`  ", "", "punctuation and blanks only"},
        {"(x)=[y]", "x y", "brackets"},
        {"*#/\\12 \xAB\xBB", "*#/\\12 \xAB\xBB",
         "asterisk, number sign, slashes, digits, "
         "guillemets stay"},
        {"", "", "empty text"},
    };
    for (const TextCase& row : rows) {
        EXPECT_EQ(StripPunctuation(row.input), row.expected) << row.why;
    }
}

// In ASCII, "@" sits just before "A" and "[" just after "Z", so LowerAscii changing either of them
// would show a range that is too wide. LowerCyrillic must change only bytes 192 to 223 and the
// capital YO.
TEST(LowerCasingTest, CyrillicAndAsciiAreNeverConfused) {
    // Builds the 32 Cyrillic capitals in byte order. The next lambda builds their small letters in
    // the same order, so the two texts line up letter for letter.
    const std::string allCapitals = [] {
        std::string text;
        for (int byte = 192; byte <= 223; ++byte) text += static_cast<char>(byte);
        return text;
    }();
    const std::string allSmall = [] {
        std::string text;
        for (int byte = 224; byte <= 255; ++byte) text += static_cast<char>(byte);
        return text;
    }();

    EXPECT_EQ(LowerCyrillic(CapitalYo), SmallYo) << "capital YO, byte 168, becomes 184";
    EXPECT_EQ(LowerCyrillic(allCapitals), allSmall);
    EXPECT_EQ(LowerCyrillic("ABC"), "ABC") << "ASCII stays";
    EXPECT_EQ(LowerCyrillic("\xA1\xB2\xAA\xAF\xA5"), "\xA1\xB2\xAA\xAF\xA5")
        << "Ukrainian and Belarusian capitals stay";
    // Letters that are already small stay as they are.
    EXPECT_EQ(LowerCyrillic(SmallA + SmallYo), SmallA + SmallYo);

    EXPECT_EQ(LowerAscii("AbZ@[" + CapitalA + CapitalYa + CapitalYo),
              "abz@[" + CapitalA + CapitalYa + CapitalYo)
        << "ASCII lower-casing leaves Cyrillic capitals";
}

}  // namespace
}  // namespace velmora
