// Conversions between engine text (code page 1251) and UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/Encoding.h"

namespace velmora {
namespace {

// Each row carries the reason printed when it fails, and EXPECT_EQ lets the remaining rows run
// after one fails, so a single run reports every wrong conversion.
TEST(Encoding, CodePage1251BecomesUtf8) {
    struct Row {
        std::string cp1251, utf8, why;
    };
    for (const Row& row : {
             Row{"", "", "empty"},
             Row{"data_game/fon.bmp", "data_game/fon.bmp", "plain ASCII is the same in both"},
             Row{"\xcf\xf0\xe8\xe2\xe5\xf2", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                 "Cyrillic letters take two bytes"},
             Row{"a\xa8z", "a\xd0\x81z", "YO among ASCII"},
             Row{"\x88", "\xe2\x82\xac", "the euro sign takes three bytes"},
             Row{"\x98", "\xef\xbf\xbd", "the one unassigned byte"},
         })
        EXPECT_EQ(cp1251ToUtf8(row.cp1251), row.utf8) << row.why;
}

// Every assigned byte comes back from UTF-8 as it was.
TEST(Encoding, EveryAssignedByteMakesTheRoundTrip) {
    std::string all;
    // Starting at 1 leaves the zero byte out, and 0x98 is skipped because the first test expects
    // it to become the replacement sequence rather than a character that could lead back to it.
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) all += static_cast<char>(b);
    std::size_t unmappable = 0;
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all), unmappable), all);
    EXPECT_EQ(unmappable, 0u);
}

}  // namespace
}  // namespace velmora
