// The arithmetic of tiles, frame strips and proportional sizes, without a window.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "scene/BackdropFixture.h"
#include "scene/BackdropGeometry.h"

namespace velmora {
namespace {

// Gives numerator times length divided by denominator, rounded half to even, and gives 0 instead
// of dividing when the denominator is 0. Example: 20 × 93 / 100 = 18.6, which rounds to 19.
TEST(ProportionalLengthTest, RoundsHalfToEvenAndGivesZeroForEmptyPictures) {
    const struct {
        int numerator, denominator, length, expected;
        const char* why;
    } rows[] = {
        {300, 200, 100, 150, "300 x 200 at height 100"},
        {200, 300, 450, 300, "300 x 200 at width 450"},
        {20, 100, 93, 19, "18.6"},
        {5, 2, 1, 2, "2.5 rounds to the even 2"},
        {7, 2, 1, 4, "3.5 rounds to the even 4"},
        {100, 20, -30, -150, "a negative length keeps its sign"},
        {20, 100, 0, 0, "length 0"},
        {300, 0, 100, 0, "picture 0 high: would be infinite"},
        {0, 0, 100, 0, "picture without pixels: would be undefined"},
        {0, 0, 0, 0, "nothing at all"},
        {100, 20, 5000000, 25000000, "millions of pixels are only a number"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ProportionalLength(row.numerator, row.denominator, row.length), row.expected)
            << row.why;
}

// An asked side of 0 is filled in from the picture's proportions, and a size asked as 0 × 0 takes
// the natural size. If the natural side needed for the division is 0, the filled-in side is 0.
TEST(CompletePictureSizeTest, MissingSideFromTheProportions) {
    const struct {
        Size asked, natural, expected;
        const char* why;
    } rows[] = {
        {{0, 0}, {300, 200}, {300, 200}, "natural size"},
        {{0, 100}, {300, 200}, {150, 100}, "height given"},
        {{450, 0}, {300, 200}, {450, 300}, "width given"},
        {{10, 20}, {300, 200}, {10, 20}, "both given: stretched"},
        {{0, 100}, {0, 0}, {0, 100}, "picture without pixels: width 0"},
        {{450, 0}, {300, 0}, {450, 0}, "picture 0 high: height 0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CompletePictureSize(row.asked, row.natural), row.expected) << row.why;
}

// 1024 / 100 gives 10 full columns plus a cut one 24 wide, 11 in all; 740 gives 7 full rows plus
// one 40 high, 8 in all. Tiles are numbered row by row, so tile 10 ends the first row at x 1000
// and tile 77 = 7 × 11 starts the last row.
TEST(TileGridTest, CountsAndCutTiles) {
    const TileGrid grid = CoverWithTiles({1024, 740}, {100, 100});
    EXPECT_EQ(grid.columns, 11);
    EXPECT_EQ(grid.rows, 8);
    EXPECT_EQ(grid.count(), 88u);
    EXPECT_EQ(grid.tileBounds(10), (Rect{1000, 0, 24, 100}));
    EXPECT_EQ(grid.tileBounds(77), (Rect{0, 700, 100, 40}));
    EXPECT_EQ(grid.tileBounds(87), (Rect{1000, 700, 24, 40}));

    // Here the sizes divide exactly, yet there are 1921 × 1081 tiles, and the last one is empty at
    // the far corner.
    const TileGrid dots = CoverWithTiles({1920, 1080}, {1, 1});
    EXPECT_EQ(dots.count(), 1921u * 1081u);
    EXPECT_EQ(dots.tileBounds(dots.count() - 1), (Rect{1920, 1080, 0, 0}));

    EXPECT_EQ(CoverWithTiles({1024, 740}, {0, 10}).count(), 0u) << "a tile without pixels";
}

// Traced: 1024 mod 93 leaves 1, which is too short, while 94 leaves 84 and is kept. The exact
// divisor 128 leaves 0 and is skipped. A piece longer than the strip is returned unchanged.
TEST(AdjustPieceLengthTest, LengthensUntilTheLastPieceIsLongEnough) {
    const struct {
        int piece, strip, expected;
        const char* why;
    } rows[] = {
        {93, 1024, 94, "1024 mod 93 = 1 is short; 1024 mod 94 = 84 is enough"},
        {95, 740, 106, "through 96 to 105"},
        {150, 1024, 150, "124 is at least 120"},
        {128, 1024, 129, "an exact divisor is passed over"},
        {4, 1024, 4, "below 5 an exact divisor stays"},
        {1000, 1024, 1025, "grows just past the strip"},
        {1500, 1024, 1500, "longer than the strip: one piece, no endless lengthening"},
        {0, 1024, 0, "no piece"},
        {-150, 1024, -150, "negative piece"},
        {5, 0, 5, "empty strip"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AdjustPieceLength(row.piece, row.strip), row.expected) << row.why;
}

// Rows check the thickness, the piece length and the count. In the height-30 row the piece is 100
// × 30 / 20 = 150, and 1024 holds 6 whole pieces plus 124, so the count is 7.
TEST(FrameStripTest, HorizontalAndVerticalStrips) {
    const struct {
        FrameStrip strip;
        int thickness, piece, count;
        const char* why;
    } rows[] = {
        {HorizontalStrip(1024, {100, 20}, 0), 19, 94, 11, "from the picture"},
        {HorizontalStrip(1024, {100, 20}, 30), 30, 150, 7, "height record"},
        {HorizontalStrip(1024, {1, 20}, 0), 0, 0, 0, "1 pixel wide picture: piece 0"},
        {HorizontalStrip(1024, {10, 200}, 1), 1, 0, 0, "low height, narrow picture: piece 0"},
        {HorizontalStrip(1024, {100, 20}, -30), -30, -150, 0, "negative height"},
        {HorizontalStrip(1024, {0, 0}, 30), 0, 0, 0, "picture without pixels"},
        {HorizontalStrip(1024, {100, 20}, 5000000), 5000000, 25000000, 1, "huge height"},
        {VerticalStrip(740, {20, 100}, 0, 19), 19, 106, 7, "width of the top strip"},
        {VerticalStrip(740, {20, 100}, 30, 19), 30, 150, 5, "width record"},
        {VerticalStrip(740, {20, 100}, 0, 0), 20, 106, 7, "natural width"},
        {VerticalStrip(740, {20, 100}, -5, 0), -5, -25, 0, "negative width"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.strip.thickness, row.thickness) << row.why;
        EXPECT_EQ(row.strip.piece, row.piece) << row.why;
        EXPECT_EQ(row.strip.count, row.count) << row.why;
    }
    const FrameStrip top = HorizontalStrip(1024, {100, 20}, 0);
    // In the first row, pieces 0 to 9 are 94 long. The 11th, index 10, is cut to 1024 − 940 = 84.
    EXPECT_EQ(top.pieceLength(0, 1024), 94);
    EXPECT_EQ(top.pieceLength(10, 1024), 84);
}

}  // namespace
}  // namespace velmora
