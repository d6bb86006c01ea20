// Where a caption's line may break inside a run of characters that are not blanks: each case is
// the desktop's own answer, "|" at each place its layout may break a line.
#include <gtest/gtest.h>

#include <string>

#include "web/LineBreaks.h"

namespace velmora {
namespace {

// Copies text with "|" inserted at each offset that breaksInsideWords returns, taken as ascending
// byte offsets: for "e-mail", an offset of 2 gives "e-|mail".
std::string withBreaksMarked(const std::string& text) {
    std::string marked;
    std::size_t from = 0;
    for (const std::size_t offset : breaksInsideWords(text)) {
        marked += text.substr(from, offset - from) + "|";
        from = offset;
    }
    return marked + text.substr(from);
}

// One named case: the text, and the same text as the desktop marks it; name becomes the test's
// name.
struct BreakCase {
    const char* name;
    std::string text;
    std::string marked;
};

class BreaksInsideWords : public testing::TestWithParam<BreakCase> {};

// A case passes only if breaks fall at exactly the marked places, no more and no fewer.
TEST_P(BreaksInsideWords, AreWhereTheDesktopBreaks) {
    EXPECT_EQ(withBreaksMarked(GetParam().text), GetParam().marked);
}

// Offsets index the string's bytes, not its characters, so Cyrillic letters and dashes each span
// more than one; the last argument names each instantiation after its case.
INSTANTIATE_TEST_SUITE_P(
    Captions, BreaksInsideWords,
    testing::Values(
        BreakCase{"AfterHyphens", "well-known long-term e-mail", "well-|known long-|term e-|mail"},
        BreakCase{"AfterSlashesButNotBeforeDigits", "a/b/c/d and/or 3-4", "a/|b/|c/|d and/|or 3-4"},
        BreakCase{"AroundDashes", "слово—слово дом-музей a–b", "слово|—|слово дом-|музей a–|b"},
        BreakCase{"NotInsideBrackets", "кто-то, из-за (да) [нет]", "кто-|то, из-|за (да) [нет]"},
        BreakCase{"NotInsideNumbers", "pi = 3.14; -5 +7 $(12.5)% 1/2", "pi = 3.14; -5 +7 $|(12.5)% 1/2"},
        BreakCase{"AfterPunctuationBeforeLetters", "Hello!World?Yes итого:5 x…y",
                  "Hello!|World?|Yes итого:|5 x…|y"},
        BreakCase{"AfterAQuotedWordsDash", "«цитата»—ответ", "«цитата»—|ответ"},
        BreakCase{"AfterASoftHyphen", "soft\u00ADhyphen", "soft\u00AD|hyphen"},
        BreakCase{"NotAtANoBreakSpace", "a\u00A0b", "a\u00A0b"},
        BreakCase{"NeverAtBlanks", "a b  c", "a b  c"}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
