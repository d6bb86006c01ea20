/*
 * Converts between code page 1251 and UTF-8 through one 128-entry table of the upper half.
 * Decoding indexes the table by byte, and encoding searches it for the code point. nextCodePoint
 * walks UTF-8 one character at a time and feeds both utf8ToCp1251 and unmappableRuns, so a
 * malformed byte counts as one unmappable character in each.
 */
#include "platform/Encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace velmora {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF; 0xFFFD marks the one unassigned byte (0x98).
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

void appendUtf8(std::string& out, std::uint32_t cp) {
    // One to three bytes cover the bytes below 0x80 and the 16-bit table entries passed in; 0xE9,
    // for one, gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The byte of code page 1251 that holds the code point, if there is one.
std::optional<char> cp1251Byte(std::uint32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    // The table holds 0xFFFD at its unassigned slot, so without this check a replacement character
    // would map to that byte.
    if (cp == 0xFFFD) return std::nullopt;
    const auto found = std::find(kUpperHalf.begin(), kUpperHalf.end(), cp);
    if (found == kUpperHalf.end()) return std::nullopt;
    // The entry's index plus 0x80 is the byte: index 8 gives 0x88.
    return static_cast<char>(0x80 + (found - kUpperHalf.begin()));
}

}  // namespace

std::uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    // An invalid lead, or a sequence cut off by the end of the text, gives U+FFFD and moves one
    // byte.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return extra == 0 ? lead : 0xFFFD;
    }
    // The mask keeps the lead's payload bits: five for two bytes, four for three, three for four.
    // For 0xC3 0xA9 it gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only one byte is skipped, so the byte that broke the sequence is read again as a
            // lead.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::string cp1251ToUtf8(const std::string& text) {
    // Most text that crosses here (file paths, names) is plain ASCII: the same in both.
    const auto upperHalf = [](unsigned char b) { return b >= 0x80; };
    if (std::none_of(text.begin(), text.end(), upperHalf)) return text;
    std::string out;
    // Twice the size is a guess: table entries of 0x800 and above take three bytes each.
    out.reserve(text.size() * 2);
    for (unsigned char b : text) appendUtf8(out, b < 0x80 ? b : kUpperHalf[b - 0x80]);
    return out;
}

std::string utf8ToCp1251(const std::string& text) {
    std::size_t unmappable = 0;
    return utf8ToCp1251(text, unmappable);
}

std::string utf8ToCp1251(const std::string& text, std::size_t& unmappable) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char> byte = cp1251Byte(nextCodePoint(text, i));
        // The caller's count is added to, not reset.
        if (!byte) ++unmappable;
        out += byte.value_or('?');
    }
    return out;
}

std::vector<UnmappableRun> unmappableRuns(const std::string& text) {
    std::vector<UnmappableRun> runs;
    bool inRun = false;
    // position counts characters, not bytes. An ASCII letter, two unmappable characters and
    // another letter give one run at position 1 that holds both.
    for (std::size_t i = 0, position = 0; i < text.size(); ++position) {
        const std::uint32_t cp = nextCodePoint(text, i);
        const bool unmappable = !cp1251Byte(cp);
        if (unmappable && !inRun) runs.push_back({position, {}});
        if (unmappable) runs.back().characters += static_cast<char32_t>(cp);
        inRun = unmappable;
    }
    return runs;
}

}  // namespace velmora
