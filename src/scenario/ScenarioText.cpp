/*
 * Decides whether a scenario file's bytes are UTF-8, converts them to code page 1251 when they
 * are, and finds where characters lost in that conversion stand. DecodeScenarioText asks
 * ReadsAsUtf8, which pairs the byte-order mark test with the strict IsValidUtf8 check. Only when
 * the conversion counts lost characters does it call FindUnmappable, which splits lines as lookups
 * do, to learn the first one's place.
 */
#include "scenario/ScenarioText.h"

#include <algorithm>
#include <string_view>

#include "platform/Encoding.h"
#include "scenario/Lookup.h"

namespace velmora {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        // Leads C0 and C1 are refused, since they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // The sequence's last byte would lie at i + extra; a lone "\xC3" gives 0 + 1 >= 1, a
        // cut-off sequence.
        if (i + extra >= bytes.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            // Only the second byte has a narrowed range; every later byte must be a plain
            // continuation byte, 80 to BF.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

bool ReadsAsUtf8(std::string_view raw) {
    const bool marked = raw.starts_with(ByteOrderMark);
    if (marked) raw.remove_prefix(ByteOrderMark.size());
    return (marked || !isAscii(raw)) && IsValidUtf8(raw);
}

std::vector<UnmappableText> FindUnmappable(std::string_view raw) {
    std::vector<UnmappableText> found;
    if (!ReadsAsUtf8(raw)) return found;
    if (raw.starts_with(ByteOrderMark)) raw.remove_prefix(ByteOrderMark.size());
    const std::vector<std::string> lines = SplitScenarioLines(raw);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (UnmappableRun& run : unmappableRuns(lines[line])) {
            const TextPlace place{static_cast<int>(line) + 1, static_cast<int>(run.position) + 1};
            found.push_back({place, std::move(run.characters)});
        }
    }
    return found;
}

ScenarioText DecodeScenarioText(std::string raw) {
    ScenarioText text;
    // Asked before the mark is erased, because the mark alone makes an all-ASCII file count as
    // UTF-8.
    const bool utf8 = ReadsAsUtf8(raw);
    if (raw.starts_with(ByteOrderMark)) raw.erase(0, ByteOrderMark.size());
    if (!utf8) {
        text.bytes = std::move(raw);
        return text;
    }
    text.bytes = utf8ToCp1251(raw, text.unmappable);
    text.convertedFromUtf8 = true;
    // Rare, so looked for line by line only then. Characters after a Ctrl-Z are counted but
    // stand in no line.
    if (text.unmappable > 0) {
        // The mark is already gone, but a count above 0 means some non-ASCII text, so
        // FindUnmappable still reads the text as UTF-8.
        const std::vector<UnmappableText> found = FindUnmappable(raw);
        if (!found.empty()) text.firstUnmappable = found.front().place;
    }
    return text;
}

}  // namespace velmora
