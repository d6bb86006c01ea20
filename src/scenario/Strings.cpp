#include "scenario/Strings.h"

#include <array>

namespace velmora {

namespace {

constexpr char Blank = ' ';

// The punctuation that StripPunctuation turns into blanks. The double quote appears once here;
// a second pass over it would find nothing left.
constexpr std::string_view Punctuation = ".,?!;:\"_=<>'()][}{`";

constexpr std::array<unsigned char, 256> MakeCyrillicLowering() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<unsigned char>(byte);
    for (int capital = 192; capital <= 223; ++capital) table[capital] = capital + 32;
    table[168] = 184;  // capital YO to small yo
    return table;
}

constexpr std::array<unsigned char, 256> CyrillicLowering = MakeCyrillicLowering();

std::string ReplaceEachOnce(std::string_view search, std::string_view replacement,
                            std::string_view text) {
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(search); at != std::string_view::npos;
         at = text.find(search, from)) {
        result.append(text.substr(from, at - from));
        result.append(replacement);
        from = at + search.size();
    }
    result.append(text.substr(from));
    return result;
}

}  // namespace

std::string TrimRightSpaces(std::string_view text) {
    const std::size_t last = text.find_last_not_of(Blank);
    if (last == std::string_view::npos) return {};
    return std::string(text.substr(0, last + 1));
}

std::string TrimLeftSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blank);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first));
}

std::string TrimSpaces(std::string_view text) {
    return TrimLeftSpaces(TrimRightSpaces(text));
}

std::string TextBefore(std::string_view text, std::string_view delimiter) {
    // An empty delimiter occurs nowhere, so the whole text comes back.
    if (delimiter.empty()) return std::string(text);
    return std::string(text.substr(0, text.find(delimiter)));
}

std::string TextAfter(std::string_view text, std::string_view delimiter) {
    const std::size_t at = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
    if (at != std::string_view::npos) return std::string(text.substr(at + delimiter.size()));
    // Not found: the cut starts at the delimiter's length, counted from 1 (so one character
    // or none keeps the whole text, longer delimiters drop their length minus one).
    const std::size_t start = delimiter.empty() ? 0 : delimiter.size() - 1;
    return start >= text.size() ? std::string() : std::string(text.substr(start));
}

std::string ReplaceAll(std::string_view search, std::string_view replacement,
                       std::string_view text) {
    if (search.empty()) return std::string(text);
    if (replacement.find(search) != std::string_view::npos) {
        return ReplaceEachOnce(search, replacement, text);
    }
    // The result so far never holds search, so the leftmost occurrence in result + pending is
    // the first one completed by moving pending bytes over one at a time. A replacement goes
    // back in front of the pending bytes, so occurrences it forms with its neighbours on
    // either side are found too. Every byte is moved at most once per time it is written, so
    // long runs (of blanks, say) take time in proportion to their length.
    std::string result;
    result.reserve(text.size());
    std::string pending(text.rbegin(), text.rend());  // next byte at the back
    const char lastOfSearch = search.back();
    while (!pending.empty()) {
        result.push_back(pending.back());
        pending.pop_back();
        if (result.back() != lastOfSearch || !std::string_view(result).ends_with(search)) {
            continue;
        }
        result.resize(result.size() - search.size());
        pending.append(replacement.rbegin(), replacement.rend());
    }
    return result;
}

std::string StripPunctuation(std::string_view text) {
    // Each punctuation byte becomes one blank, as replacing them one by one would.
    std::string result(text);
    for (char& c : result) {
        if (Punctuation.find(c) != std::string_view::npos) c = Blank;
    }
    result = ReplaceAll(" - ", " ", result);
    result = ReplaceAll(" \x96 ", " ", result);  // en dash between words
    result = ReplaceAll("  ", " ", result);
    return TrimSpaces(result);
}

std::string LowerCyrillic(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(CyrillicLowering[static_cast<unsigned char>(c)]);
    return result;
}

std::string FoldCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        c = static_cast<char>(CyrillicLowering[static_cast<unsigned char>(c)]);
    }
    return result;
}

std::string LowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

}  // namespace velmora
