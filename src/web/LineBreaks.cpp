#include "web/LineBreaks.h"

#include <cstdint>

#include "platform/Encoding.h"

namespace velmora {
namespace {

// The line-break classes of the characters of code page 1251 (Unicode's names). A blank is SP.
enum BreakClass : std::uint8_t { OP, CL, CP, QU, GL, EX, SY, IS, PR, PO, NU, AL, IN, HY, BA, B2, SP };

BreakClass breakClassOf(char32_t c) {
    switch (c) {
        case U' ': return SP;
        case U'(': case U'[': case U'{': case U'\u201A': case U'\u201E': return OP;
        case U'}': return CL;
        case U')': case U']': return CP;
        case U'"': case U'\'': case U'\u00AB': case U'\u00BB': case U'\u2018': case U'\u2019':
        case U'\u201C': case U'\u201D': case U'\u2039': case U'\u203A': return QU;
        case U'\u00A0': return GL;
        case U'!': case U'?': return EX;
        case U'/': return SY;
        case U',': case U'.': case U':': case U';': return IS;
        case U'$': case U'+': case U'\\': case U'\u00A4': case U'\u00B1': case U'\u20AC':
        case U'\u2116': return PR;
        case U'%': case U'\u00B0': case U'\u2030': return PO;
        case U'\u2026': return IN;
        case U'-': return HY;
        case U'|': case U'\u00AD': case U'\u2013': return BA;
        case U'\u2014': return B2;
        default: return c >= U'0' && c <= U'9' ? NU : AL;
    }
}

// Whether a line may break between two characters of these classes with no blank between them:
// row the class before, column the class after, in the order of BreakClass.
constexpr const char* kBreakBetween[SP] = {
    //  OP CL CP QU GL EX SY IS PR PO NU AL IN HY BA B2
    "................",  // OP
    "1.......1111...1",  // CL
    "1.......11.....1",  // CP
    "................",  // QU
    "................",  // GL
    "1.......1111...1",  // EX
    "1.......1111...1",  // SY
    "1.......111....1",  // IS
    "1.......11.....1",  // PR
    "1.......11.....1",  // PO
    "...............1",  // NU
    "...............1",  // AL
    "1.......1111...1",  // IN
    "1...1...11.1...1",  // HY
    "1...1...1111...1",  // BA
    "1.......1111....",  // B2
};

// Numbers such as "$(12.5)%" or "-3" are kept whole: their parts, as they follow one another,
// start, continue or end a number; one that ends takes back the breaks inside it.
enum NumberPart : std::uint8_t { Other, Affix, OpenOrHyphen, Digit, Separator, Close };
enum NumberStep : std::uint8_t { None, Start, Continue, End };
constexpr NumberStep kNumberSteps[Close + 1][Close + 1] = {
    // Other  Affix     OpenOrHy  Digit     Separator Close
    {None, Start, Start, Start, None, None},                  // Other
    {None, Start, Continue, Continue, None, None},             // Affix
    {None, Start, Start, Continue, None, None},               // OpenOrHyphen
    {End, End, End, Continue, Continue, Continue},            // Digit
    {End, End, End, Continue, Continue, Continue},            // Separator
    {End, Continue, End, End, End, End},                      // Close
};

bool isMathSymbol(char32_t c) {
    return c == U'<' || c == U'=' || c == U'>' || c == U'~' || c == U'\u00AC';
}

NumberPart numberPartOf(BreakClass breakClass, char32_t c) {
    switch (breakClass) {
        case PR: case PO: return Affix;
        case OP: case HY: return OpenOrHyphen;
        case NU: return Digit;
        case SY: case IS: return Separator;
        case CL: case CP: return Close;
        case AL: return isMathSymbol(c) ? Separator : Other;
        default: return Other;
    }
}

struct Character {
    std::size_t offset;
    char32_t value;
};

std::vector<Character> charactersOf(const std::string& utf8) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t offset = i;
        characters.push_back({offset, nextCodePoint(utf8, i)});
    }
    return characters;
}

}  // namespace

std::vector<std::size_t> breaksInsideWords(const std::string& utf8) {
    const std::vector<Character> characters = charactersOf(utf8);
    std::vector<bool> breakBefore(characters.size(), false);
    // The text's first character starts no number.
    BreakClass lastClass = characters.empty() ? SP : breakClassOf(characters[0].value);
    bool blankBefore = lastClass == SP;
    NumberPart numberSoFar = Other;
    std::size_t numberStart = 0;
    const auto endNumber = [&](std::size_t end) {
        for (std::size_t j = numberStart + 1; j < end; ++j) breakBefore[j] = false;
    };
    for (std::size_t i = 1; i < characters.size(); ++i) {
        const char32_t c = characters[i].value;
        const BreakClass now = breakClassOf(c);
        if (now == SP) {
            blankBefore = true;
            continue;
        }
        const NumberPart part = numberPartOf(now, c);
        switch (kNumberSteps[numberSoFar][part]) {
            case End:
                endNumber(i);
                numberSoFar = Other;
                break;
            case None:
                numberSoFar = Other;
                break;
            case Start:
                numberStart = i;
                numberSoFar = part;
                break;
            case Continue:
                numberSoFar = part;
                break;
        }
        if (!blankBefore && lastClass != SP && kBreakBetween[lastClass][now] == '1')
            breakBefore[i] = true;
        lastClass = now;
        blankBefore = false;
    }
    if (kNumberSteps[numberSoFar][Other] == End) endNumber(characters.size());

    std::vector<std::size_t> offsets;
    for (std::size_t i = 1; i < characters.size(); ++i)
        if (breakBefore[i]) offsets.push_back(characters[i].offset);
    return offsets;
}

}  // namespace velmora
