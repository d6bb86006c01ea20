#pragma once
// The text of a scenario file as the engine reads it. Scenario files are code page 1251; an
// author on Linux often saves them as UTF-8 instead, so a file whose bytes are valid UTF-8 and
// hold some non-ASCII text (or begin with the UTF-8 byte-order mark) is converted to code page
// 1251 here. Everything else is taken byte for byte.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A place in a scenario file: line and column from 1, the column counted in characters.
struct TextPlace {
    int line = 0;
    int column = 0;
};

struct ScenarioText {
    std::string bytes;  // code page 1251
    bool convertedFromUtf8 = false;
    std::size_t unmappable = 0;  // characters code page 1251 cannot hold, each read as "?"
    TextPlace firstUnmappable;   // where the first of them stands (line 0: there is none)
};

// A UTF-8 byte-order mark at the start is dropped in any case: it is never part of the first
// record.
ScenarioText DecodeScenarioText(std::string raw);

// Whether a scenario file's bytes are read as UTF-8 and converted: they begin with the UTF-8
// byte-order mark, or they are valid UTF-8 and hold some text outside ASCII.
bool ReadsAsUtf8(std::string_view raw);

// Characters next to each other that code page 1251 cannot hold, and where they stand.
struct UnmappableText {
    TextPlace place;
    std::u32string characters;
};
// Every such run in a scenario file's bytes, in order; nothing when the file is not read as
// UTF-8 (every byte of code page 1251 is a character it holds).
std::vector<UnmappableText> FindUnmappable(std::string_view raw);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool IsValidUtf8(std::string_view bytes);

}  // namespace velmora
