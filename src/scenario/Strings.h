#pragma once
// Text helpers over engine text: 8-bit code page 1251, one byte a character. Every function
// takes any input, the empty text included, and returns a new text; none keeps state.
#include <string>
#include <string_view>

namespace velmora {

// Trims remove blanks (byte 32) only: tabs, carriage returns and every other byte stay.
std::string TrimRightSpaces(std::string_view text);
std::string TrimLeftSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);

// The text before the first occurrence of delimiter; the whole text when it does not occur.
std::string TextBefore(std::string_view text, std::string_view delimiter);

// The text after the first occurrence of delimiter. When the delimiter does not occur, the
// result is the text without its first (delimiter length - 1) characters: the whole text for
// a delimiter of one character, "ef" for "abcdef" cut at an absent "*key*". Readers that find a
// line case-folded and then cut it at the key as written get exactly this cut.
std::string TextAfter(std::string_view text, std::string_view delimiter);

// Replaces every occurrence of search, looking again from the start after each replacement, so
// occurrences that a replacement forms with its neighbours are replaced too: two blanks by one
// blank collapses every run of blanks, "ab" by nothing empties "aabb". An empty search leaves
// the text unchanged.
// When the replacement itself contains search, looking again from the start would never end;
// such a pair replaces each occurrence of the original text once, from left to right.
std::string ReplaceAll(std::string_view search, std::string_view replacement,
                       std::string_view text);

// Punctuation to blanks, " - " and " \x96 " (en dash) between words removed, runs of blanks
// collapsed to one, then trimmed. Hyphens inside words, the em dash, guillemets, "*", "#",
// slashes and digits stay. Used to compare a typed answer loosely with the right answers.
std::string StripPunctuation(std::string_view text);

// The 33 Russian capitals (bytes 192-223 and 168, the capital YO) to small letters; every other
// byte, ASCII letters included, stays.
std::string LowerCyrillic(std::string_view text);

// LowerAscii followed by LowerCyrillic, in one pass: how lookups that ignore letter case compare.
std::string FoldCase(std::string_view text);

// A to Z to a to z; every other byte, Cyrillic letters included, stays.
std::string LowerAscii(std::string_view text);

}  // namespace velmora
