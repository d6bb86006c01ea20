#pragma once
// Engine text is code page 1251, one byte a character; Qt, the file system and the inspection
// output speak UTF-8. These are the only conversions between the two.
#include <cstddef>
#include <cstdint>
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

// The code point at byte i of a UTF-8 text, moving i past it; a malformed sequence yields U+FFFD
// and one byte.
std::uint32_t nextCodePoint(const std::string& utf8, std::size_t& i);

}  // namespace velmora
