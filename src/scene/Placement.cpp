#include "scene/Placement.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "scenario/Convert.h"
#include "scenario/Lookup.h"
#include "scenario/Strings.h"

namespace velmora {

namespace {

constexpr std::string_view CenterMark = "center#";

std::string_view QuantityWord(Quantity quantity) {
    switch (quantity) {
        case Quantity::Width:
            return "width";
        case Quantity::Height:
            return "height";
        case Quantity::Left:
            return "left";
        case Quantity::Top:
            return "top";
    }
    return {};
}

// The text after the key on its line, with every blank removed (tabs stay), so "1 2 # 3 #"
// reads as "12#3#". Nothing when no line holds the key or no file exists.
std::optional<std::string> PlacementText(const std::string& path, const std::string& key) {
    const std::string line = FindLine(path, key);
    if (line.empty()) return std::nullopt;
    return ReplaceAll(" ", "", TextAfter(line, key));
}

}  // namespace

int RoundHalfEven(double value) {
    constexpr double Lowest = std::numeric_limits<int>::min();
    constexpr double Highest = std::numeric_limits<int>::max();
    if (std::isnan(value)) return 0;
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded += 1.0;
    if (rounded <= Lowest) return std::numeric_limits<int>::min();
    if (rounded >= Highest) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

std::string DivisionKey(const std::string& prefix, Quantity quantity) {
    return prefix + "*" + std::string(QuantityWord(quantity)) + "indivision*";
}

std::string PixelKey(const std::string& prefix, Quantity quantity) {
    return prefix + "*" + std::string(QuantityWord(quantity)) + "inpixels*";
}

int PlacementReader::DivisionValue(const std::string& path, const std::string& key, int reference) {
    CenterRequested = false;
    const std::optional<std::string> text = PlacementText(path, key);
    if (!text) return 0;

    const std::int32_t divisions = IntOrZero(TextBefore(*text, "#"));
    // With no "#" at all the whole text is read again as the count: "12" is twelve twelfths.
    const std::string afterDivisions = TextAfter(*text, "#");
    const std::int32_t count = IntOrZero(TextBefore(afterDivisions, "#"));

    // Centring is asked for whatever the numbers are, "0#center#" and "#center#" included;
    // "center#" alone has its "#" taken as the first one and does not centre.
    CenterRequested = afterDivisions.starts_with(CenterMark);

    if (divisions == 0) return 0;
    // Divide first, then multiply: the order decides which values land on exact halves.
    return RoundHalfEven(static_cast<double>(reference) / divisions * count);
}

int PlacementReader::PixelValue(const std::string& path, const std::string& key) {
    const std::optional<std::string> text = PlacementText(path, key);
    if (!text) return 0;
    return IntOrZero(TextBefore(*text, "#"));
}

int PlacementReader::SizeValue(const std::string& path, const std::string& prefix,
                               Quantity quantity, int reference) {
    const int inDivisions = DivisionValue(path, DivisionKey(prefix, quantity), reference);
    if (inDivisions != 0) return inDivisions;
    return PixelValue(path, PixelKey(prefix, quantity));
}

int PlacementReader::PositionValue(const std::string& path, const std::string& prefix,
                                   Quantity quantity, int reference, int size) {
    int position = DivisionValue(path, DivisionKey(prefix, quantity), reference);
    if (CenterRequested) {
        // Truncates toward zero: an element 77 pixels wider than the reference sits at -38.
        // The difference is taken in 64 bits; its half always fits an int again.
        position = static_cast<int>((static_cast<std::int64_t>(reference) - size) / 2);
    }
    // A centred position of exactly 0 gives way to pixels too, as scenarios expect.
    if (position != 0) return position;
    return PixelValue(path, PixelKey(prefix, quantity));
}

}  // namespace velmora
