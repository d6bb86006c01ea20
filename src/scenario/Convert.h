#pragma once
// Conversions of scenario values into numbers and colours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "scenario/Lookup.h"

namespace velmora {

// A signed 32-bit integer as scenarios write it: leading blanks, one optional sign, then
// decimal digits or a hexadecimal prefix ("$", "x", "X", "0x", "0X") and hexadecimal digits,
// and nothing after the digits (not even a blank). Hexadecimal gives a 32-bit pattern of at
// most eight significant digits ("$FFFFFFFF" is -1); decimal must lie in the signed 32-bit
// range. Nothing when the text is no such integer.
std::optional<std::int32_t> ParseScenarioInt(std::string_view text);

// ParseScenarioInt, with 0 for every text that is not a valid integer. Never fails.
std::int32_t IntOrZero(std::string_view text);

// A colour name ("clRed", "clBtnFace", ... in any ASCII letter case) or an integer in the form
// 0x00BBGGRR. Throws ConversionError ("'red' is not a valid integer value") for anything else;
// the current scene build or click script stops there.
Color ColorFromText(const std::string& text);

// ColorFromText of a record's value: the conversion error names the record's line.
Color ColorFromRecord(const RecordValue& value);

// The colour names ColorFromText knows, as the reference page lists them.
std::vector<std::string_view> ColorNameList();

}  // namespace velmora
