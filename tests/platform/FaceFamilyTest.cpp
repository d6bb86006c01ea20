/*
 * Checks which family FaceFamilyOf gives a font name: each FaceCase row pairs a name with the
 * family expected, INSTANTIATE_TEST_SUITE_P runs the single TEST_P once per row, and PrintTo makes
 * gtest show a failing row by its quoted name instead of a byte dump. The rows include differently
 * cased spellings of the same names, and names that are not listed, the empty one included, fall
 * to Sans.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/FaceFamily.h"

namespace velmora {
namespace {

struct FaceCase {
    const char* fontName;
    FaceFamily family;
};

void PrintTo(const FaceCase& row, std::ostream* out) {
    *out << '"' << row.fontName << '"';
}

class FaceFamilies : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceFamilies, AreThoseTheDesktopDrawsTheNameWith) {
    EXPECT_EQ(FaceFamilyOf(GetParam().fontName), GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(
    NamesGamesUse, FaceFamilies,
    ::testing::Values(FaceCase{"Arial", FaceFamily::Sans},
                      FaceCase{"Times New Roman", FaceFamily::Serif},
                      FaceCase{"TIMES NEW ROMAN", FaceFamily::Serif},
                      FaceCase{"Times", FaceFamily::Serif},
                      FaceCase{"Serif", FaceFamily::Serif},
                      FaceCase{"Courier New", FaceFamily::Mono},
                      FaceCase{"courier", FaceFamily::Mono},
                      FaceCase{"DejaVu Sans Mono", FaceFamily::Mono},
                      // Every other name, an empty one included, is drawn in Sans.
                      FaceCase{"MS Sans Serif", FaceFamily::Sans},
                      FaceCase{"Comic Sans MS", FaceFamily::Sans},
                      FaceCase{"", FaceFamily::Sans}));

}  // namespace
}  // namespace velmora
