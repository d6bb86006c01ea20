#pragma once
// Engine text is code page 1251, one byte a character; Qt, the file system and the inspection
// output speak UTF-8. These are the only conversions between the two.
#include <cstddef>
#include <string>

namespace velmora {

std::string cp1251ToUtf8(const std::string& text);
// Characters that code page 1251 cannot hold become "?".
std::string utf8ToCp1251(const std::string& text);
// The same, counting the characters that became "?" in unmappable.
std::string utf8ToCp1251(const std::string& text, std::size_t& unmappable);

}  // namespace velmora
