#pragma once
// Where a caption's line may break inside a run of characters that are not blanks, as the
// desktop's text layout decides it: Unicode line breaking as Qt applies it, for the characters of
// code page 1251. After "well-" or a dash, say, but not inside "3.14" or "(a)". The layout may
// also break after any run of blanks, and decides that itself.
#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

// The byte offsets of text (UTF-8), increasing, before which a line may break where neither the
// character before nor the one at the offset is a blank.
std::vector<std::size_t> breaksInsideWords(const std::string& utf8);

}  // namespace velmora
