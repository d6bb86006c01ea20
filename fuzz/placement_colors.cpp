// Numbers, colours and placement values: the input's first line is read as a number and a
// colour, and the rest is a scenario file whose placement records are read for a few elements.
// Integers are compared with the standard library's reading of the same digits, rounding with
// the floating-point unit's own rounding to even.
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>

#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "scenario/Convert.h"
#include "scenario/Strings.h"
#include "scene/Placement.h"

namespace velmora::fuzz {
namespace {

bool AllOf(std::string_view text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// The integer the text stands for, read by std::from_chars: blanks, a sign, then decimal digits
// or "$", "x", "X", "0x", "0X" and at most eight significant hexadecimal digits.
std::optional<std::int32_t> ExpectedInt(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text.remove_prefix(first);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    std::size_t prefix = 0;
    if (text.starts_with("0x") || text.starts_with("0X")) prefix = 2;
    else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) prefix = 1;
    const std::string_view digits = text.substr(prefix);
    if (!AllOf(digits, prefix ? "0123456789abcdefABCDEF" : "0123456789")) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, prefix ? 16 : 10);
    if (error != std::errc()) return std::nullopt;
    if (prefix) {
        if (magnitude > 0xFFFFFFFFu) return std::nullopt;
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    const std::uint64_t largest = negative ? 2147483648u : 2147483647u;
    if (magnitude > largest) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

void CheckNumberAndColor(const std::string& text) {
    const std::optional<std::int32_t> number = ParseScenarioInt(text);
    Require(number == ExpectedInt(text), "ParseScenarioInt");
    Require(IntOrZero(text) == number.value_or(0), "IntOrZero");
    bool named = false;
    for (const std::string_view name : ColorNameList())
        named = named || LowerAscii(name) == LowerAscii(text);
    try {
        const Color color = ColorFromText(text);
        Require(named || (number && color == static_cast<Color>(*number)), "ColorFromText");
    } catch (const ConversionError&) {
        Require(!named && !number, "ColorFromText refuses only what is no colour");
    }
}

// Rounding of the input's first eight bytes read as a double.
void CheckRounding(std::string_view input) {
    double value = 0;
    std::memcpy(&value, input.data(), std::min(input.size(), sizeof value));
    const int rounded = RoundHalfEven(value);
    if (std::isnan(value)) {
        Require(rounded == 0, "RoundHalfEven of NaN");
    } else if (value <= std::numeric_limits<int>::min()) {
        Require(rounded == std::numeric_limits<int>::min(), "RoundHalfEven saturates below");
    } else if (value >= std::numeric_limits<int>::max()) {
        Require(rounded == std::numeric_limits<int>::max(), "RoundHalfEven saturates above");
    } else {
        Require(std::fegetround() == FE_TONEAREST, "rounding mode");
        const double even = std::nearbyint(value);
        Require(even < std::numeric_limits<int>::min() || even > std::numeric_limits<int>::max() ||
                    rounded == static_cast<int>(even),
                "RoundHalfEven rounds half to even");
    }
}

// Reads every placement value of an element, as the builders do, and a position beside the
// widest element there can be.
void ReadPlacement(const std::string& path, const std::string& prefix) {
    PlacementReader reader;
    for (const auto& [size, position, reference] : {std::tuple{Quantity::Width, Quantity::Left, 1024},
                                                    std::tuple{Quantity::Height, Quantity::Top, 740}}) {
        const int extent = reader.SizeValue(path, prefix, size, reference);
        reader.PositionValue(path, prefix, position, reference, extent);
        reader.PositionValue(path, prefix, position, reference, std::numeric_limits<int>::min());
    }
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    const std::string_view input = AsText(data, size);
    const std::vector<std::string_view> parts = SplitInput(input, '\n', 2);
    CheckNumberAndColor(std::string(parts.front()));
    CheckRounding(input);
    if (parts.size() < 2) return 0;

    Scratch().write("placement.txt", std::string(parts[1]));
    const std::string path = Scratch().file("placement.txt");
    // The element the file's first record names ("*picture7"), and two that the builders read.
    std::vector<std::string> prefixes{"*picture1", "*button1"};
    const std::string first = TextBefore(parts[1], "\n");
    if (const std::size_t star = first.find('*', 1); first.starts_with('*') && star != first.npos)
        prefixes.push_back(first.substr(0, star));
    for (const std::string& prefix : prefixes) ReadPlacement(path, prefix);
    return 0;
}
