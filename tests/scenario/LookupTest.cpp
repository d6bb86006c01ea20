/*
 * Checks the lookups that search scenario text files line by line for a key. Raw bytes are first
 * cut into lines. Each lookup then matches the key as a substring, in exact letter case, with case
 * folded, or loosely with punctuation and extra blanks ignored, and gives back the first or n-th
 * line, a count, or the trimmed value after the key. Every test writes its file into a temporary
 * folder and reads it back by path; each call reads the file again, a missing file finds nothing
 * and an unreadable one raises InOutError. The placed lookups also report the file and line, which
 * AtPlace attaches to errors raised inside it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "scenario/Convert.h"
#include "scenario/Lookup.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;
using Lines = std::vector<std::string>;

TEST(SplitScenarioLinesTest, ReadsTheSameLinesWhateverTheLineEnds) {
    struct Row {
        std::string bytes;
        Lines expected;
        std::string why;
    };
    // A line feed ends a line, and a carriage return is always dropped, so a lone one joins its
    // neighbours ("a\rb" gives "ab"). Ctrl-Z ends the input at that byte. A last line without a
    // line end still counts, a final line feed adds no empty line, and the byte-order mark is
    // kept. The Ctrl-Z strings are split into two literals so that the letter after \x1A is not
    // read as part of the hex escape.
    const Row rows[] = {
        {"a\nb\n", {"a", "b"}, "line feeds"},
        {"a\r\nb\r\n", {"a", "b"}, "carriage return and line feed"},
        {"a\r\nb", {"a", "b"}, "last line without a line end"},
        {"a\rb\nc\r", {"ab", "c"}, "a lone carriage return is dropped, not a line end"},
        {"a\r\r\nb", {"a", "b"}, "two carriage returns before a line feed"},
        {"a\n\x1A"
         "b\nc",
         {"a"},
         "Ctrl-Z ends the file"},
        {"ab\x1A"
         "cd\n",
         {"ab"},
         "Ctrl-Z in the middle of a line"},
        {"\x1A", {}, "Ctrl-Z first"},
        {"", {}, "empty file"},
        {"\n", {""}, "one empty line"},
        {"a\n\n\nb", {"a", "", "", "b"}, "empty lines are lines"},
        {"\xEF\xBB\xBFx", {"\xEF\xBB\xBFx"}, "a byte-order mark is part of the first line"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SplitScenarioLines(row.bytes), row.expected) << row.why;
    }
}

// Each test writes allbuttons.txt itself; path only names it inside the fixture's temporary
// folder.
class LookupTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("allbuttons.txt");
};

TEST_F(LookupTest, FindsTheFirstLineThatContainsTheKey) {
    dir.writeLines("allbuttons.txt", {
                                         "comment line",
                                         "*button2*click*picture1*visible#",
                                         "words *button2*click*picture2*hide#",
                                         "*button1*click*picture3*visible#",
                                     });
    // The key may stand anywhere in a line, and the first matching line wins: picture2 is found
    // after leading words.
    EXPECT_EQ(FindLine(path, "*button2*click*"), "*button2*click*picture1*visible#");
    EXPECT_EQ(FindLine(path, "picture2"), "words *button2*click*picture2*hide#");
    // A miss gives an empty string, not an error.
    EXPECT_EQ(FindLine(path, "*button3*"), "");
    EXPECT_EQ(FindLine(path, ""), "") << "an empty key matches no line";
    EXPECT_EQ(CountLinesNoCase(path, ""), 0);
    EXPECT_EQ(CountLinesLoose(path, ""), 0);
    EXPECT_EQ(FindLineNoCase(path, ""), "");
}

TEST_F(LookupTest, LineRecordsAreCountedAndReadOneByOne) {
    dir.writeLines("allbuttons.txt", {
                                         "*button1*click*first#",
                                         "*button2*click*other#",
                                         "*BUTTON1*CLICK*second#",
                                         "*button1*click*third#",
                                     });
    const std::string key = "*button1*click*";
    // Letter case is folded, so the upper-case line counts along with the two lower-case ones,
    // while button2's line does not.
    EXPECT_EQ(CountLinesNoCase(path, key), 3);
    struct Row {
        int n;
        std::string expected;
    };
    // n counts matches from 1 in file order; n past the last match, zero or negative gives an
    // empty string.
    const Row rows[] = {{1, "*button1*click*first#"},
                        {2, "*BUTTON1*CLICK*second#"},
                        {3, "*button1*click*third#"},
                        {4, ""},
                        {0, ""},
                        {-1, ""}};
    for (const Row& row : rows) {
        EXPECT_EQ(FindNthLineNoCase(path, key, row.n), row.expected) << "n = " << row.n;
    }
}

// A key is found wherever it stands in a line, whatever stars lie around it: after other
// records, right after a star of its own, across several of its own stars.
TEST_F(LookupTest, KeysAreFoundAmongOtherStarsOfTheLine) {
    dir.writeLines("allbuttons.txt", {
                                         "*a*b*c*d#",
                                         "**picture1*name*x.bmp#",
                                         "*x*picture1*name*y.bmp# *picture1*name*z.bmp#",
                                         "a*b*c*",
                                         "*button1*click*picture1#*button1*click*picture2#",
                                         "*lone",
                                     });
    struct Row {
        std::string key;
        int count;           // lines that hold it, any letter case
        std::string second;  // the second such line
    };
    const Row rows[] = {
        {"*b*c*", 2, "a*b*c*"},
        {"*c*d#", 1, ""},
        {"*picture1*name*", 2, "*x*picture1*name*y.bmp# *picture1*name*z.bmp#"},
        {"**picture1*", 1, ""},
        {"*button1*click*", 1, ""},
        {"*PICTURE1*NAME*", 2, "*x*picture1*name*y.bmp# *picture1*name*z.bmp#"},
        {"*lone", 1, ""},
        {"b*c", 2, "a*b*c*"},
        {"*", 6, "**picture1*name*x.bmp#"},
        {"*d#*", 0, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CountLinesNoCase(path, row.key), row.count) << row.key;
        EXPECT_EQ(FindNthLineNoCase(path, row.key, 2), row.second) << row.key;
    }
    EXPECT_EQ(FindLine(path, "*picture1*name*"), "**picture1*name*x.bmp#");
    EXPECT_EQ(FindLine(path, "*PICTURE1*"), "") << "exact lookups keep the letter case";
}

TEST_F(LookupTest, CaseFoldingCoversAsciiAndCyrillicCapitals) {
    // "*ФОН*" in capitals and "*фон*" in small letters, code page 1251.
    const std::string capitalKeyLine = "*\xD4\xCE\xCD*Name*x.bmp#";
    const std::string smallKey = "*\xF4\xEE\xED*name*";
    dir.writeLines("allbackpictures.txt", {"*Fon*Name*x.bmp#", capitalKeyLine});
    const std::string pictures = dir.file("allbackpictures.txt");

    // Both lines differ from their keys in letter case, so exact lookups miss them, while the
    // folded lookups match Latin and code page 1251 capitals to their small letters.
    EXPECT_EQ(FindLine(pictures, "*fon*name*"), "") << "exact bytes: other letter case differs";
    EXPECT_EQ(FindLineNoCase(pictures, "*fon*name*"), "*Fon*Name*x.bmp#")
        << "the line comes back exactly as read";
    EXPECT_EQ(FindLine(pictures, smallKey), "");
    EXPECT_EQ(FindLineNoCase(pictures, smallKey), capitalKeyLine);
    EXPECT_EQ(CountLinesNoCase(pictures, "*FON*NAME*"), 1);
}

TEST_F(LookupTest, FlagRecordsMatchWithTheirTrailingBlankOnly) {
    dir.writeLines("allbackpictures.txt",
                   {"*picture1transparent*YES# ", "*picture2transparent*yes#"});
    const std::string pictures = dir.file("allbackpictures.txt");
    EXPECT_EQ(CountLinesNoCase(pictures, "*picture1transparent*yes# "), 1);
    EXPECT_EQ(CountLinesNoCase(pictures, "*picture2transparent*yes# "), 0)
        << "the blank after \"#\" is part of the key";
}

TEST_F(LookupTest, LooseComparisonIgnoresCasePunctuationAndBlanks) {
    // A typed answer against the right answers: "Москва" written "МОСКВА" and with punctuation.
    const std::string capitalMoskva = "\xCC\xCE\xD1\xCA\xC2\xC0";
    const std::string smallMoskva = "\xEC\xEE\xF1\xEA\xE2\xE0";
    dir.writeLines("alltextwindows.txt", {
                                             "*textwindow1*answer*" + capitalMoskva + "!#",
                                             "*textwindow1*answer*Hello,   World#",
                                             "*textwindow1*answer*well-known - fact#",
                                         });
    const std::string answers = dir.file("alltextwindows.txt");
    struct Row {
        std::string typed;
        int expected;
        std::string why;
    };
    // Both the typed text and each line are compared with letter case folded, punctuation dropped
    // and runs of blanks cut to one, and the typed text also loses blanks at its ends. So " HELLO
    // , WORLD " becomes "hello world", as does the line's "Hello,   World". A dash between blanks
    // goes along with its blanks, a hyphen inside a word stays, and a typed text left empty
    // matches nothing.
    const Row rows[] = {
        {smallMoskva, 1, "Cyrillic letter case and the exclamation mark"},
        {"hello world", 1, "comma and the run of blanks"},
        {" HELLO , WORLD ", 1, "punctuation and blanks in the typed text"},
        {"helloworld", 0, "a blank between words stays"},
        {"well-known fact", 1, "a dash between words goes"},
        {"well known", 0, "a hyphen inside a word stays"},
        {"answer", 3, "the key text is part of every line"},
        {"?!", 0, "a typed text of punctuation only matches nothing"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CountLinesLoose(answers, row.typed), row.expected) << row.why;
    }
    // Case folding alone keeps the comma and the run of blanks, so this text is not found.
    EXPECT_EQ(CountLinesNoCase(answers, "hello world"), 0) << "case-folded keeps punctuation";
}

TEST_F(LookupTest, ReadRecordValueTrimsTheValueOfTheFirstRecord) {
    dir.writeLines("allbackpictures.txt", {
                                              "*fon*name*  my pic.bmp  # ignored",
                                              "*fon*name*second.bmp#",
                                              "*bigfon*name*  open to the end ",
                                              "note *sound*name*\tbell.wav#",
                                              "*empty*name*   #",
                                          });
    const std::string pictures = dir.file("allbackpictures.txt");
    struct Row {
        std::string key, expected, why;
    };
    // The value runs from just after the key to the first # or to the line's end, then loses
    // spaces at both ends: "  my pic.bmp  # ignored" gives "my pic.bmp". A tab is not trimmed. The
    // key is matched in exact letter case, and the first line holding it wins.
    const Row rows[] = {
        {"*fon*name*", "my pic.bmp", "blanks around the value go, inner ones stay; first wins"},
        {"*bigfon*name*", "open to the end", "no \"#\": the value runs to the end of the line"},
        {"*sound*name*", "\tbell.wav", "text before the key is ignored; a tab stays"},
        {"*empty*name*", "", "blanks only"},
        {"*missing*", "", "no record"},
        {"*FON*NAME*", "", "exact letter case"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ReadRecordValue(pictures, row.key), row.expected) << row.why;
    }
}

TEST_F(LookupTest, MissingFileFindsNothing) {
    const std::string missing = dir.file("nothere.txt");
    EXPECT_EQ(FindLine(missing, "*a*"), "");
    EXPECT_EQ(FindLineNoCase(missing, "*a*"), "");
    EXPECT_EQ(FindNthLineNoCase(missing, "*a*", 1), "");
    EXPECT_EQ(CountLinesNoCase(missing, "*a*"), 0);
    EXPECT_EQ(CountLinesLoose(missing, "*a*"), 0);
    EXPECT_EQ(ReadRecordValue(missing, "*a*"), "");
    // A folder at the path also finds nothing rather than raising an error.
    EXPECT_EQ(FindLine(dir.path(), "*a*"), "") << "a folder is no scenario file";
}

TEST_F(LookupTest, EveryLookupSeesTheFileAsItIsNow) {
    // Rewriting the file between calls changes the answers, so each lookup must read the file
    // again.
    dir.writeLines("allbuttons.txt", {"*speed*1#"});
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "1");
    dir.writeLines("allbuttons.txt", {"*speed*2#", "*speed*3#"});
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "2");
    EXPECT_EQ(CountLinesNoCase(path, "*speed*"), 2);
}

TEST_F(LookupTest, UnreadableExistingFileRaisesInOutError) {
    // writeUnreadable reports whether the file could really be made unreadable; where it cannot,
    // the test is skipped.
    if (!dir.writeUnreadable("locked.txt")) GTEST_SKIP() << "every file is readable for this user";
    const std::string unreadable = dir.file("locked.txt");
    EXPECT_THROW(FindLine(unreadable, "*a*"), InOutError);
    EXPECT_THROW(CountLinesNoCase(unreadable, "*a*"), InOutError);
    EXPECT_THROW(ReadRecordValue(unreadable, "*a*"), InOutError);
}

TEST_F(LookupTest, APlacedLookupGivesTheFileTheLinesNumberAndTheLine) {
    dir.writeLines("allbuttons.txt", {"comment line", "*Button1*click*picture1#visible^",
                                      "*button1*click*picture2#visible^"});
    const std::optional<ScenarioPlace> second = FindNthPlacedLineNoCase(path, "*button1*click*", 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, path);
    EXPECT_EQ(second->line, 3);
    EXPECT_EQ(second->record, "*button1*click*picture2#visible^");
    EXPECT_FALSE(FindNthPlacedLineNoCase(path, "*button1*click*", 3));

    // Exact letter case, as ReadRecordValue reads: line 2 is "*Button1".
    const RecordValue value = ReadRecord(path, "*button1*click*");
    EXPECT_EQ(value.text, ReadRecordValue(path, "*button1*click*"));
    ASSERT_TRUE(value.line);
    EXPECT_EQ(value.line->line, 3);
    // A missing key gives empty text and no place.
    const RecordValue absent = ReadRecord(path, "*button9*name*");
    EXPECT_EQ(absent.text, "");
    EXPECT_FALSE(absent.line);
}

// AtPlace runs its function and passes back its result. An EngineError escaping it gains the given
// place unless it already has one, so the innermost place wins, and a nullopt place adds nothing.
TEST(AtPlace, TheInnermostUseOfAValueNamesThePlaceAndTheMessageStays) {
    const ScenarioPlace clickLine{"allbuttons.txt", 4, "*button1*click*#victory^"};
    const RecordValue color{"navy", ScenarioPlace{"victorytexts.txt", 2, "*text1color*navy#"}};
    try {
        AtPlace(clickLine, [&] { AtPlace(std::nullopt, [&] { ColorFromRecord(color); }); });
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'navy' is not a valid integer value");
        ASSERT_TRUE(error.place());
        EXPECT_EQ(error.place()->record, "*text1color*navy#");
    }
    try {
        // TypecastError, caught here as an EngineError, has no place of its own, so it takes the
        // click line's place.
        AtPlace(clickLine, [] { throw TypecastError(); });
        FAIL() << "no error";
    } catch (const EngineError& error) {
        ASSERT_TRUE(error.place());
        EXPECT_EQ(error.place()->line, 4);
    }
    EXPECT_EQ(AtPlace(clickLine, [] { return 7; }), 7);
}

}  // namespace
}  // namespace velmora
