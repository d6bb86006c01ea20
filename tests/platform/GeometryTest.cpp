#include <gtest/gtest.h>

#include <ostream>

#include "platform/Geometry.h"

namespace velmora {

void PrintTo(const Rect& rect, std::ostream* out) {
    *out << '[' << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height << ']';
}

namespace {

struct TwoAreas {
    const char* what;
    Rect a, b;
    Rect common;  // a.intersected(b); empty when they do not meet
    Rect both;    // a.united(b)
};

void PrintTo(const TwoAreas& row, std::ostream* out) {
    *out << row.what;
}

class AreasOfTheScene : public ::testing::TestWithParam<TwoAreas> {};

// The areas a window draws again: what two changed controls have in common and the rectangle
// that holds both, the same whichever comes first.
TEST_P(AreasOfTheScene, MeetAndJoinAsTheyLie) {
    const TwoAreas& row = GetParam();
    EXPECT_EQ(row.a.intersects(row.b), !row.common.empty());
    EXPECT_EQ(row.b.intersects(row.a), !row.common.empty());
    EXPECT_EQ(row.a.intersected(row.b), row.common);
    EXPECT_EQ(row.b.intersected(row.a), row.common);
    EXPECT_EQ(row.a.united(row.b), row.both);
    EXPECT_EQ(row.b.united(row.a), row.both);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, AreasOfTheScene,
    ::testing::Values(
        TwoAreas{"overlapping", {10, 10, 20, 20}, {20, 15, 30, 5}, {20, 15, 10, 5}, {10, 10, 40, 20}},
        TwoAreas{"one inside the other", {0, 0, 100, 80}, {5, 6, 7, 8}, {5, 6, 7, 8}, {0, 0, 100, 80}},
        TwoAreas{"edge to edge", {0, 0, 10, 10}, {10, 0, 10, 10}, {}, {0, 0, 20, 10}},
        TwoAreas{"apart", {0, 0, 5, 5}, {50, 60, 5, 5}, {}, {0, 0, 55, 65}},
        TwoAreas{"left of the window", {-30, -5, 40, 10}, {0, 0, 640, 480}, {0, 0, 10, 5},
                 {-30, -5, 670, 485}},
        // A control of no size adds nothing and meets nothing, wherever it lies.
        TwoAreas{"nothing and something", {}, {3, 4, 5, 6}, {}, {3, 4, 5, 6}},
        TwoAreas{"no width", {500, 500, 0, 9}, {3, 4, 5, 6}, {}, {3, 4, 5, 6}},
        TwoAreas{"no width inside", {4, 5, 0, 2}, {3, 4, 5, 6}, {}, {3, 4, 5, 6}}));

}  // namespace
}  // namespace velmora
