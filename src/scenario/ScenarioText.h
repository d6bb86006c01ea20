#pragma once
// The text of a scenario file as the engine reads it. Scenario files are code page 1251; an
// author on Linux often saves them as UTF-8 instead, so a file whose bytes are valid UTF-8 and
// hold some non-ASCII text (or begin with the UTF-8 byte-order mark) is converted to code page
// 1251 here. Everything else is taken byte for byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

struct ScenarioText {
    std::string bytes;  // code page 1251
    bool convertedFromUtf8 = false;
    std::size_t unmappable = 0;  // characters code page 1251 cannot hold, each read as "?"
};

// A UTF-8 byte-order mark at the start is dropped in any case: it is never part of the first
// record.
ScenarioText DecodeScenarioText(std::string raw);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool IsValidUtf8(std::string_view bytes);

}  // namespace velmora
