/*
 * Pins down PlacementReader and its helpers, which turn size and position records in a scenario
 * file into pixels. DivisionValue reads "divisions#count#" as count/divisions of a reference
 * length, or the centre mark, which sets CenterRequested; PixelValue reads a plain number;
 * SizeValue tries divisions first and falls back to pixels; and PositionValue adds centring
 * against the element's size. Each call reads the file again, so the tests rewrite it between
 * reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/Placement.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

constexpr int ClientWidth = 1024;
constexpr int ClientHeight = 740;

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    struct Row {
        double value;
        int expected;
    };
    const Row rows[] = {
        {62.5, 62},  {187.5, 188}, {512.5, 512}, {511.5, 512},       {0.5, 0},
        {1.5, 2},    {-0.5, 0},    {-1.5, -2},   {-2.5, -2},         {2.4999, 2},
        {2.5001, 3}, {-2.6, -3},   {0.0, 0},     {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const Row& row : rows) {
        EXPECT_EQ(RoundHalfEven(row.value), row.expected) << row.value;
    }
}

// A key is the prefix, then "*", the lowercase quantity name, "indivision*" or "inpixels*".
TEST(PlacementKeysTest, PrefixFollowedByTheQuantitysEnding) {
    EXPECT_EQ(DivisionKey("*picture3", Quantity::Width), "*picture3*widthindivision*");
    EXPECT_EQ(PixelKey("*picture3", Quantity::Width), "*picture3*widthinpixels*");
    EXPECT_EQ(DivisionKey("*shape2", Quantity::Height), "*shape2*heightindivision*");
    EXPECT_EQ(PixelKey("*corner", Quantity::Height), "*corner*heightinpixels*");
    EXPECT_EQ(DivisionKey("*button1", Quantity::Left), "*button1*leftindivision*");
    EXPECT_EQ(PixelKey("*videoscreen", Quantity::Top), "*videoscreen*topinpixels*");
}

class PlacementTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Every test reads and rewrites this one path; write replaces the whole file.
    std::string path = dir.file("allbackpictures.txt");
    PlacementReader reader;

    void write(std::initializer_list<std::string> lines) {
        dir.writeLines("allbackpictures.txt", lines);
    }
};

TEST_F(PlacementTest, WorkedExamplePlacesTheCatPicture) {
    write({
        "*picture1*name*cat.bmp#",
        "*picture1*widthindivision* 12 # 3 #",
        "*picture1*heightinpixels*200#",
        "*picture1*leftindivision*1#center#",
        "*picture1*topindivision*10#1#  *picture1*topinpixels*5#",
    });
    // Width is 3/12 of 1024 = 256 (the blanks inside are deleted); height is 200 pixels; left is
    // centred at (1024 - 256) / 2 = 384; top is 1/10 of 740 = 74, as the division record wins over
    // the pixel record on the same line.
    const int width = reader.SizeValue(path, "*picture1", Quantity::Width, ClientWidth);
    const int height = reader.SizeValue(path, "*picture1", Quantity::Height, ClientHeight);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(reader.PositionValue(path, "*picture1", Quantity::Left, ClientWidth, width), 384);
    EXPECT_EQ(reader.PositionValue(path, "*picture1", Quantity::Top, ClientHeight, height), 74);
}

struct DivisionCase {
    std::string record;  // the text after "*picture1*leftindivision*"
    int reference;
    int expected;
    bool centre;
    std::string why;
};

class DivisionValueTest : public PlacementTest,
                          public ::testing::WithParamInterface<DivisionCase> {};

TEST_P(DivisionValueTest, ReadsDivisionsCountAndCentring) {
    const DivisionCase& row = GetParam();
    write({"*picture1*leftindivision*" + row.record});
    EXPECT_EQ(reader.DivisionValue(path, "*picture1*leftindivision*", row.reference), row.expected)
        << "[" << row.record << "] " << row.why;
    EXPECT_EQ(reader.CenterRequested, row.centre) << "[" << row.record << "] " << row.why;
}

// Traces: "12" has no "#", so the count is read as 12 too, giving 1024; "2#-1#" gives -512; "$C"
// is hexadecimal 12; 1023/2 = 511.5 → 512 and 1025/2 = 512.5 → 512; 1366 x 5/16 = 426.875 → 427;
// 740/2000 = 0.37 → 0. The centre mark counts only as exact lowercase "center" followed by "#"
// after the first "#", and then the value reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DivisionValueTest,
    ::testing::Values(DivisionCase{"12#3#", 1024, 256, false, "three twelfths"},
                      DivisionCase{"12", 1024, 1024, false,
                                   "no \"#\": the divisions are read again as count"},
                      DivisionCase{"12#", 1024, 0, false, "no count"},
                      DivisionCase{"0#5#", 1024, 0, false, "no divisions, no error"},
                      DivisionCase{"#", 1024, 0, false, "both empty"},
                      DivisionCase{"1 2 # 3 #", 1024, 256, false, "inner blanks are deleted"},
                      DivisionCase{"12\t#3#", 1024, 0, false, "a tab is not deleted"},
                      DivisionCase{"2#-1#", 1024, -512, false, "negative count"},
                      DivisionCase{"-4#1#", 1024, -256, false, "negative divisions"},
                      DivisionCase{"$C#3#", 1024, 256, false, "hexadecimal"},
                      DivisionCase{"2#1#", 1023, 512, false, "511.5 rounds to even 512"},
                      DivisionCase{"2#1#", 1025, 512, false, "512.5 rounds to even 512"},
                      DivisionCase{"16#5#", 1366, 427, false, "426.875 rounds to 427"},
                      DivisionCase{"3#1#", 1024, 341, false, "341.33 rounds to 341"},
                      DivisionCase{"8#1#", 500, 62, false, "62.5 rounds to even 62"},
                      DivisionCase{"8#3#", 500, 188, false, "187.5 rounds to even 188"},
                      DivisionCase{"2000#1#", 740, 0, false, "a fraction that rounds to 0"},
                      DivisionCase{"1#center#", 1024, 0, true, "centre: the count reads as 0"},
                      DivisionCase{"0#center#", 1024, 0, true, "centre with no divisions"},
                      DivisionCase{"#center#", 1024, 0, true, "centre with empty divisions"},
                      DivisionCase{"2 # center #", 1024, 0, true, "blanks inside do not matter"},
                      DivisionCase{"2#center#*picture1*leftinpixels*5#", 1024, 0, true,
                                   "text after the mark does not matter"},
                      DivisionCase{"center#", 1024, 0, false, "the first \"#\" is after center"},
                      DivisionCase{"1#CENTER#", 1024, 0, false, "the mark is case-sensitive"},
                      DivisionCase{"1#center", 1024, 0, false, "the mark needs its \"#\""},
                      DivisionCase{"1#centre#", 1024, 0, false, "only the one spelling"}));

TEST_F(PlacementTest, MissingFileOrRecordReadsAsZeroAndClearsCentring) {
    write({"*picture1*leftindivision*1#center#"});
    // This call sets CenterRequested; the next call clears it even though its record is missing.
    reader.DivisionValue(path, "*picture1*leftindivision*", ClientWidth);
    ASSERT_TRUE(reader.CenterRequested);

    EXPECT_EQ(reader.DivisionValue(path, "*picture2*leftindivision*", ClientWidth), 0);
    EXPECT_FALSE(reader.CenterRequested) << "every call clears the flag first";

    reader.CenterRequested = true;
    // A missing file gives 0 from both readers and leaves CenterRequested cleared.
    EXPECT_EQ(reader.DivisionValue(dir.file("missing.txt"), "*picture1*leftindivision*", 1024), 0);
    EXPECT_FALSE(reader.CenterRequested);
    EXPECT_EQ(reader.PixelValue(dir.file("missing.txt"), "*picture1*leftinpixels*"), 0);
}

TEST_F(PlacementTest, PixelValueReadsTheNumberBeforeTheFirstHash) {
    write({
        "*picture1*topinpixels*40#",
        "*picture2*topinpixels* - 4 0 #",
        "*picture3*topinpixels*40",
        "*picture4*topinpixels*40px#",
        "*picture5*topinpixels*#",
        "text before *picture6*topinpixels*7#",
        "*Picture7*TopInPixels*9#",
    });
    struct Row {
        std::string key;
        int expected;
        std::string why;
    };
    // The number is read before the first "#" (or to the line's end), with blanks deleted; a
    // suffix such as "px" or an empty field gives 0, and the key's letter case must match.
    const Row rows[] = {
        {"*picture1*topinpixels*", 40, "plain"},
        {"*picture2*topinpixels*", -40, "blanks deleted, negative used unchanged"},
        {"*picture3*topinpixels*", 40, "no \"#\": to the end of the line"},
        {"*picture4*topinpixels*", 0, "not a number"},
        {"*picture5*topinpixels*", 0, "empty"},
        {"*picture6*topinpixels*", 7, "a record preceded by other text"},
        {"*picture7*topinpixels*", 0, "other letter case in the file is not found"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(reader.PixelValue(path, row.key), row.expected) << row.why;
    }
}

TEST_F(PlacementTest, SizeInDivisionsWinsUnlessItComesOutAsZero) {
    write({
        "*picture1*widthindivision*4#1#  *picture1*widthinpixels*99#",
        "*picture2*widthindivision*12#",
        "*picture2*widthinpixels*99#",
        "*picture3*widthindivision*0#5#",
        "*picture3*widthinpixels*-30#",
        "*picture4*widthindivision*3000#1#",
        "*picture4*widthinpixels*1#",
        "*picture5*widthindivision*12#",
        "*Picture6*WidthInPixels*50#",
        "*picture7*widthindivision*4#-1#",
        "*picture8*widthinpixels*20#*picture8*widthindivision*8#1#",
    });
    struct Row {
        std::string prefix;
        int expected;
        std::string why;
    };
    // Divisions win unless they come out as 0: picture4's 1/3000 of 1024 = 0.34 rounds to 0, so
    // the pixel value 1 is used; picture3's zero divisions give way to -30; and negative results
    // are never clamped.
    const Row rows[] = {
        {"*picture1", 256, "divisions win; pixels on the same line never read"},
        {"*picture2", 99, "no count gives way to pixels"},
        {"*picture3", -30, "zero divisions give way to negative pixels"},
        {"*picture4", 1, "a fraction rounding to 0 gives way to pixels"},
        {"*picture5", 0, "nothing usable at all"},
        {"*picture6", 0, "other letter case is not found"},
        {"*picture7", -256, "a negative size is used unchanged"},
        {"*picture8", 128, "a record after another record on the same line"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(reader.SizeValue(path, row.prefix, Quantity::Width, ClientWidth), row.expected)
            << row.why;
    }
}

TEST_F(PlacementTest, PositionCentresWithIntegerDivisionTowardZero) {
    write({
        "*picture1*leftindivision*1#center#",
        "*picture1*leftinpixels*7#",
        "*picture2*leftindivision*#center#",
        "*picture3*leftindivision*center#",
        "*picture3*leftinpixels*11#",
        "*picture4*leftindivision*4#1#",
        "*picture5*topindivision*10#1#",
        "*picture6*leftinpixels*-15#",
    });
    struct Row {
        std::string prefix;
        Quantity quantity;
        int reference, size, expected;
        std::string why;
    };
    // A centred offset is (reference - size) / 2 truncated toward zero, and when it is 0 the pixel
    // record is used: 1024 - 1023 = 1 → 0 → 7, while 1021 gives 1; 1024 - 1100 = -76 → -38;
    // picture2 has no pixel record, so its 0 stays.
    const Row rows[] = {
        {"*picture1", Quantity::Left, 1024, 256, 384, "(1024 - 256) div 2"},
        {"*picture2", Quantity::Left, 1024, 1100, -38, "wider than the reference: -77 div 2"},
        {"*picture2", Quantity::Left, 1024, 1025, 0, "-1 div 2 truncates to 0"},
        {"*picture1", Quantity::Left, 1024, 1024, 7, "centred at 0 gives way to pixels"},
        {"*picture1", Quantity::Left, 1024, 1023, 7, "one pixel narrower: still 0"},
        {"*picture1", Quantity::Left, 1024, 1021, 1, "three pixels narrower"},
        {"*picture3", Quantity::Left, 1024, 256, 11, "\"center#\" alone does not centre"},
        {"*picture4", Quantity::Left, 1024, 256, 256, "divisions ignore the size"},
        {"*picture5", Quantity::Top, 740, 200, 74, "top against the client height"},
        {"*picture6", Quantity::Left, 1024, 10, -15, "negative pixels used unchanged"},
        {"*picture7", Quantity::Left, 1024, 10, 0, "no record at all"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(reader.PositionValue(path, row.prefix, row.quantity, row.reference, row.size),
                  row.expected)
            << row.prefix << ": " << row.why;
    }
}

TEST_F(PlacementTest, ValuesAreReadAfreshFromTheFile) {
    write({"*picture1*widthinpixels*10#"});
    EXPECT_EQ(reader.SizeValue(path, "*picture1", Quantity::Width, ClientWidth), 10);
    // The second value shows that nothing is cached between calls on the same reader.
    write({"*picture1*widthinpixels*20#"});
    EXPECT_EQ(reader.SizeValue(path, "*picture1", Quantity::Width, ClientWidth), 20);
}

}  // namespace
}  // namespace velmora
