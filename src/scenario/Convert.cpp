/*
 * Turns scenario text into 32-bit integers and colours. ParseScenarioInt skips leading spaces and
 * takes an optional sign, then reads either a hexadecimal bit pattern after "$", "x", "X", "0x" or
 * "0X", or a decimal magnitude that must fit an int32; any other text gives nothing. ColorFromText
 * tries the colour-name table first, ignoring ASCII case, then a number, and raises
 * ConversionError otherwise. ColorFromRecord does the same for a record's text through AtPlace
 * with the record's line.
 */
#include "scenario/Convert.h"

#include <array>
#include <limits>

#include "platform/Errors.h"

namespace velmora {

namespace {

// Eight hex digits fill 32 bits, so the parsed pattern can never overflow.
constexpr int MaxSignificantHexDigits = 8;

struct NamedColor {
    std::string_view name;
    Color value;
};

// The table's system colours use elements 0 to 30, with 25 left out.
constexpr Color SystemColor(std::uint32_t element) {
    return colors::SystemBase | element;
}

// Searched in order, and the first name that matches wins. Plain entries hold red in the low byte
// and blue in the high byte: clRed is 0x0000FF and clBlue is 0xFF0000.
constexpr std::array<NamedColor, 52> ColorNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", SystemColor(0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clHotLight", SystemColor(26)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)},
    {"clMenuBar", SystemColor(30)},
    {"clNone", colors::None},
    {"clDefault", colors::Default},
}};

// Only A to Z are lowered; every other byte, UTF-8 included, is compared as it is.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::optional<Color> ColorByName(std::string_view text) {
    for (const NamedColor& named : ColorNames) {
        if (EqualIgnoringAsciiCase(named.name, text)) return named.value;
    }
    return std::nullopt;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bit pattern of one or more hexadecimal digits, leading zeros not counting against the
// eight that fit.
std::optional<std::uint32_t> ParseHexPattern(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t pattern = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        // Counting starts at the first nonzero digit, so "$00000000FFFFFFFF" is accepted, but
        // "$123456789" has nine significant digits and gives nothing.
        if (significant > 0 || digit != 0) ++significant;
        if (significant > MaxSignificantHexDigits) return std::nullopt;
        pattern = pattern * 16 + static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

// The magnitude of one or more decimal digits, or nothing once it passes limit.
std::optional<std::uint64_t> ParseDecimalMagnitude(std::string_view digits, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // The check runs after each digit, so the magnitude stays below ten times the limit and
        // fits in 64 bits. With limit 2147483647, "2147483648" fails; with the negative limit it
        // passes.
        if (magnitude > limit) return std::nullopt;
    }
    return magnitude;
}

// The length of a hexadecimal prefix at the start of text, 0 when there is none.
std::size_t HexPrefixLength(std::string_view text) {
    // "0x" begins with '0', so it cannot be taken for a one-character prefix. A prefix with no
    // digits after it, such as "$", fails in ParseHexPattern.
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

}  // namespace

std::optional<std::int32_t> ParseScenarioInt(std::string_view text) {
    // Only leading spaces are skipped. A trailing space, tab or any other stray character fails
    // the digit parse.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    text.remove_prefix(at);

    const bool negative = text.starts_with('-');
    // Only one sign is taken: in "--5" the second '-' reaches the digit parser and fails. A sign
    // also applies to hex, so "-$10" gives -16.
    if (negative || text.starts_with('+')) text.remove_prefix(1);

    if (const std::size_t prefix = HexPrefixLength(text); prefix > 0) {
        const std::optional<std::uint32_t> pattern = ParseHexPattern(text.substr(prefix));
        if (!pattern) return std::nullopt;
        // The sign negates the pattern in 32 bits: "-$80000000" stays the lowest integer.
        return static_cast<std::int32_t>(negative ? 0u - *pattern : *pattern);
    }

    constexpr std::uint64_t Largest = std::numeric_limits<std::int32_t>::max();
    const std::optional<std::uint64_t> magnitude =
        ParseDecimalMagnitude(text, negative ? Largest + 1 : Largest);
    if (!magnitude) return std::nullopt;
    // Negating in 64 bits keeps "-2147483648" from overflowing; the result still fits an int32.
    const std::int64_t value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t IntOrZero(std::string_view text) {
    // Empty, malformed and out-of-range text all give 0.
    return ParseScenarioInt(text).value_or(0);
}

std::vector<std::string_view> ColorNameList() {
    std::vector<std::string_view> names;
    for (const NamedColor& named : ColorNames) names.push_back(named.name);
    return names;
}

Color ColorFromText(const std::string& text) {
    // A name is tried before a number. "$FF" still gives 0x0000FF, the same value as clRed.
    if (const std::optional<Color> named = ColorByName(text)) return *named;
    if (const std::optional<std::int32_t> number = ParseScenarioInt(text)) {
        return static_cast<Color>(*number);
    }
    throw ConversionError(text);
}

Color ColorFromRecord(const RecordValue& value) {
    return AtPlace(value.line, [&] { return ColorFromText(value.text); });
}

}  // namespace velmora
