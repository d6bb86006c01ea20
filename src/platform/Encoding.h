#pragma once
// Engine text is code page 1251, one byte a character; Qt, the file system and the inspection
// output speak UTF-8. These are the only conversions between the two.
#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

std::string cp1251ToUtf8(const std::string& text);
// Characters that code page 1251 cannot hold become "?".
std::string utf8ToCp1251(const std::string& text);
// The same, counting the characters that became "?" in unmappable.
std::string utf8ToCp1251(const std::string& text, std::size_t& unmappable);

// Characters next to each other in a UTF-8 text that code page 1251 cannot hold; each reads as
// "?".
struct UnmappableRun {
    std::size_t position = 0;  // of the first, in characters from 0
    std::u32string characters;
};
// Every such run of the text, in order.
std::vector<UnmappableRun> unmappableRuns(const std::string& text);

}  // namespace velmora
