// Scenario files saved as UTF-8 by an author on Linux read the same as the code page 1251
// files made on Windows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenario/Lookup.h"
#include "scenario/ScenarioText.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using testing::TempDir;

// One row of the decoding table: the raw file bytes, the bytes the decoder must produce, whether
// it must report a conversion from UTF-8, and how many characters it must report as written "?".
struct DecodeCase {
    std::string raw;
    std::string expected;  // code page 1251
    // Going by the rows, a file that is plain ASCII or empty is not counted as converted, while a
    // byte-order mark before valid text is enough to count it as converted.
    bool converted;
    std::size_t unmappable;
    const char* why;
};

// The rows show that the decision covers the whole file: one invalid, overlong, surrogate or
// cut-off sequence leaves every byte as it was. Valid UTF-8 holding characters that code page 1251
// lacks is still converted, with "?" in their place. A leading byte-order mark is removed either
// way.
TEST(ScenarioText, ConvertsUtf8AndLeavesEverythingElseAsItIs) {
    const std::string bom = "\xEF\xBB\xBF";
    const DecodeCase rows[] = {
        {"*text1*string1*\xd0\x9a\xd0\xbe\xd1\x82#", "*text1*string1*\xca\xee\xf2#", true, 0,
         "UTF-8 Cyrillic (Кот) becomes code page 1251"},
        {bom + "*fon*name*a.bmp#", "*fon*name*a.bmp#", true, 0,
         "a byte-order mark alone marks the file as UTF-8 and is dropped"},
        {bom + "*t*\xd0\x81\xd0\xb6#", "*t*\xa8\xe6#", true, 0, "mark and Cyrillic (Ёж)"},
        {"*fon*name*a.bmp#\r\n", "*fon*name*a.bmp#\r\n", false, 0, "plain ASCII is left alone"},
        {"*t*\xca\xee\xf2#", "*t*\xca\xee\xf2#", false, 0,
         "code page 1251 (Кот) is not valid UTF-8"},
        {"*t*\xd0\x9a\xca#", "*t*\xd0\x9a\xca#", false, 0,
         "one invalid sequence keeps the whole file as code page 1251"},
        {"*t*\xe2\x9c\x93 \xe2\x80\x94 \xf0\x9f\x98\x80#", "*t*? \x97 ?#", true, 2,
         "a check mark and an emoji have no place in code page 1251; the em dash has"},
        {"*t*\xc0\x80#", "*t*\xc0\x80#", false, 0, "an overlong form is not UTF-8"},
        {"*t*\xed\xa0\x80#", "*t*\xed\xa0\x80#", false, 0, "a surrogate is not UTF-8"},
        {"*t*\xd0", "*t*\xd0", false, 0, "a sequence cut off at the end is not UTF-8"},
        {bom + "\xca\xee\xf2", "\xca\xee\xf2", false, 0,
         "the mark goes even before text that is not UTF-8"},
        {"", "", false, 0, "an empty file"},
    };
    // All three results are checked for every row, so a row whose bytes come out right by the
    // wrong path, such as ASCII reported as converted, still fails.
    for (const DecodeCase& row : rows) {
        const ScenarioText text = DecodeScenarioText(row.raw);
        EXPECT_EQ(text.bytes, row.expected) << row.why;
        EXPECT_EQ(text.convertedFromUtf8, row.converted) << row.why;
        EXPECT_EQ(text.unmappable, row.unmappable) << row.why;
    }
}

// Goes through the lookup functions rather than the decoder: the file begins with a mark and holds
// UTF-8, yet the first record's key is found and its value comes back as code page 1251 bytes.
TEST(ScenarioText, TheMarkIsNeverPartOfTheFirstRecord) {
    TempDir dir;
    dir.write("allbacktexts.txt",
              "\xEF\xBB\xBF*text1*string1*\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82#\n"
              "*text1*fontcolor*clRed#\n");
    const std::string file = dir.file("allbacktexts.txt");
    EXPECT_EQ(FindLine(file, "*text1*string1*"), "*text1*string1*\xcf\xf0\xe8\xe2\xe5\xf2#");
    EXPECT_EQ(ReadRecordValue(file, "*text1*string1*"), "\xcf\xf0\xe8\xe2\xe5\xf2");  // Привет
    // The key is given in ASCII capitals and matches the lower-case record, because this count
    // ignores letter case.
    EXPECT_EQ(CountLinesNoCase(file, "*TEXT1*STRING1*"), 1);
    // The folding of Cyrillic capitals works on the converted text.
    EXPECT_EQ(CountLinesNoCase(file, "\xcf\xd0\xc8\xc2\xc5\xd2"), 1);  // ПРИВЕТ
}

// Two lines, each with one check mark. Two lookups read the file, but the warning on standard
// error gives one total of 2 for the file and names it only once.
TEST(ScenarioText, LostCharactersAreReportedOncePerFile) {
    TempDir dir;
    dir.write("allbacktexts.txt",
              "*text1*string1*\xe2\x9c\x93 ok#\n*text2*string1*\xe2\x9c\x93#\n");
    const std::string file = dir.file("allbacktexts.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadRecordValue(file, "*text1*string1*"), "? ok");
    EXPECT_EQ(ReadRecordValue(file, "*text2*string1*"), "?");
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A second search, started just past the first match, must find nothing, so the file name
    // appears exactly once in all of the captured output.
    EXPECT_NE(said.find("allbacktexts.txt: 2 character"), std::string::npos) << said;
    EXPECT_EQ(said.find("allbacktexts.txt", said.find("allbacktexts.txt") + 1), std::string::npos)
        << "once, not once per lookup: " << said;
}

// One row for FindUnmappable: the raw bytes, the expected run positions in order, and the reason
// shown on failure.
struct UnmappableCase {
    std::string raw;
    std::vector<std::pair<int, int>> places;  // line and column of each run
    const char* why;
};

// Positions are 1-based and count characters. In the second row the heart, its selector and the
// emoji fill columns 4 to 6 as one run, the blank is column 7, and the last emoji at column 8
// starts a second run. DecodeScenarioText's firstUnmappable must equal the first run found.
TEST(ScenarioText, FindsWhereCharactersReadAsQuestionMarks) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";  // a heart and its colour selector
    const UnmappableCase rows[] = {
        {"*t*ok#\r\n*t*\xD0\x9A\xD0\xBE\xD1\x82 " + emoji + "#\r\n", {{2, 8}},
         "columns count characters (Кот is three), not bytes"},
        {"*t*" + heart + emoji + " " + emoji + "#", {{1, 4}, {1, 8}},
         "characters next to each other are one run"},
        {"\xEF\xBB\xBF*t*" + emoji + "#", {{1, 4}}, "the byte-order mark is no column"},
        {"*t*\xE2\x80\x94 \xE2\x84\x96#", {}, "the em dash and the numero sign are in code page 1251"},
        {"*t*ok#\x1A*t*" + emoji + "#", {}, "nothing after a Ctrl-Z is read"},
        {"*t*\xCA\xEE\xF2#", {}, "a code page 1251 file reads every byte as a character"},
    };
    for (const UnmappableCase& row : rows) {
        std::vector<std::pair<int, int>> places;
        for (const UnmappableText& found : FindUnmappable(row.raw))
            places.emplace_back(found.place.line, found.place.column);
        EXPECT_EQ(places, row.places) << row.why;
        const ScenarioText text = DecodeScenarioText(row.raw);
        // Rows without runs have no place to compare, so only their FindUnmappable result is
        // checked.
        if (row.places.empty()) continue;
        EXPECT_EQ(std::make_pair(text.firstUnmappable.line, text.firstUnmappable.column),
                  row.places.front())
            << row.why;
    }
}

TEST(ScenarioText, SaysWhereTheFirstLostCharacterStands) {
    TempDir dir;
    dir.write("allbacktexts.txt", "*text1*string1*ok#\n*text2*string1*Hi \xe2\x9c\x93#\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadRecordValue(dir.file("allbacktexts.txt"), "*text2*string1*"), "Hi ?");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("allbacktexts.txt: 1 character(s) of this UTF-8 file have no place in "
                        "code page 1251 and read as \"?\", the first on line 2, column 19\n"),
              std::string::npos)
        << said;
}

}  // namespace
}  // namespace velmora
