// Scenario records: the input's first line is a key, the rest is a scenario file. Every lookup
// is compared with a plain reading of the file's lines, so the segment index that speeds the
// lookups up can never find other lines than reading them one by one would; the text helpers
// are held to what their header promises.
#include <algorithm>

#include "FuzzSupport.h"
#include "scenario/Lookup.h"
#include "scenario/ScenarioFiles.h"
#include "scenario/ScenarioText.h"
#include "scenario/Strings.h"

namespace velmora::fuzz {
namespace {

enum class Comparison { Exact, NoCase, Loose };

std::string Folded(std::string_view text, Comparison comparison) {
    switch (comparison) {
        case Comparison::Exact:
            return std::string(text);
        case Comparison::NoCase:
            return FoldCase(text);
        case Comparison::Loose:
            return LowerCyrillic(StripPunctuation(LowerAscii(text)));
    }
    return {};
}

// The lines that hold key, found by reading every line.
std::vector<std::string> ReadMatches(const std::vector<std::string>& lines, std::string_view key,
                                     Comparison comparison) {
    const std::string folded = Folded(key, comparison);
    std::vector<std::string> found;
    if (folded.empty() || folded.find('\n') != std::string::npos) return found;
    for (const std::string& line : lines)
        if (Folded(line, comparison).find(folded) != std::string::npos) found.push_back(line);
    return found;
}

// The lines of a file as its header describes them, without the engine's line index: the
// pieces between line feeds up to a Ctrl-Z, but for an empty last one, without carriage returns.
std::vector<std::string> PlainLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines{""};
    for (const char c : bytes) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    if (lines.back().empty()) lines.pop_back();
    for (std::string& line : lines) std::erase(line, '\r');
    return lines;
}

void CheckLookups(const std::string& path, const std::vector<std::string>& lines,
                  std::string_view key) {
    const std::vector<std::string> exact = ReadMatches(lines, key, Comparison::Exact);
    const std::vector<std::string> noCase = ReadMatches(lines, key, Comparison::NoCase);
    Require(FindLine(path, key) == (exact.empty() ? "" : exact.front()), "FindLine");
    Require(FindLineNoCase(path, key) == (noCase.empty() ? "" : noCase.front()), "FindLineNoCase");
    Require(CountLinesNoCase(path, key) == static_cast<int>(noCase.size()), "CountLinesNoCase");
    Require(CountLinesLoose(path, key) ==
                static_cast<int>(ReadMatches(lines, key, Comparison::Loose).size()),
            "CountLinesLoose");
    // One after the other, as a click script reads its lines, and then out of order.
    const int count = static_cast<int>(noCase.size());
    for (int n = 1; n <= std::min(count + 1, 6); ++n)
        Require(FindNthLineNoCase(path, key, n) == (n <= count ? noCase[n - 1] : ""),
                "FindNthLineNoCase in order");
    for (const int n : {count, 1, 0, -1})
        Require(FindNthLineNoCase(path, key, n) == (n >= 1 && n <= count ? noCase[n - 1] : ""),
                "FindNthLineNoCase out of order");
    const std::string value = ReadRecordValue(path, key);
    Require(value == TrimSpaces(value) && value.find('#') == std::string::npos, "ReadRecordValue");
}

// The keys to look up: the input's own, and the first segments of the file's first lines, as
// the builders' keys begin ("*picture1*", "*picture1*name*"). A file written a moment ago is
// read again at every lookup, so they are few.
std::vector<std::string> KeysToLookUp(std::string_view key, const std::vector<std::string>& lines) {
    std::vector<std::string> keys{std::string(key)};
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i) {
        const std::string& line = lines[i];
        const std::size_t star = line.find('*');
        if (star == std::string::npos) continue;
        for (std::size_t end = line.find('*', star + 1), segments = 0;
             end != std::string::npos && segments < 2; end = line.find('*', end + 1), ++segments)
            keys.push_back(line.substr(star, end + 1 - star));
    }
    return keys;
}

void CheckTextHelpers(std::string_view text, std::string_view other) {
    Require(TrimSpaces(text) == TrimLeftSpaces(TrimRightSpaces(text)), "TrimSpaces");
    Require(FoldCase(text) == LowerCyrillic(LowerAscii(text)), "FoldCase");
    const std::string stripped = StripPunctuation(text);
    Require(stripped == TrimSpaces(stripped) && stripped.find("  ") == std::string::npos,
            "StripPunctuation leaves single inner blanks");
    const std::string_view delimiter = other.substr(0, 3);
    if (!delimiter.empty() && text.find(delimiter) != std::string_view::npos)
        Require(TextBefore(text, delimiter) + std::string(delimiter) + TextAfter(text, delimiter) ==
                    text,
                "TextBefore and TextAfter split at the delimiter");
    const std::string_view search = other.substr(0, 2);
    const std::string_view replacement = other.substr(std::min<std::size_t>(other.size(), 2), 1);
    const std::string replaced = ReplaceAll(search, replacement, text);
    if (!search.empty() && replacement.find(search) == std::string_view::npos)
        Require(replaced.find(search) == std::string::npos, "ReplaceAll leaves no occurrence");
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    const std::vector<std::string_view> parts = SplitInput(AsText(data, size), '\n', 2);
    const std::string_view key = parts.front();
    const std::string_view file = parts.size() > 1 ? parts[1] : std::string_view();

    const ScenarioText text = DecodeScenarioText(std::string(file));
    const std::vector<std::string> lines = SplitScenarioLines(text.bytes);
    Require(lines == PlainLines(text.bytes), "SplitScenarioLines");
    const ScenarioLines indexed = ScenarioLines::FromBytes(text.bytes);
    for (std::size_t i = 0; i < indexed.lineCount(); ++i)
        Require(indexed.lineAt(indexed.lineStarts[i]) == i, "lineAt");

    Scratch().write("records.txt", std::string(file));
    const std::string path = Scratch().file("records.txt");
    for (const std::string& lookedUp : KeysToLookUp(key, lines)) CheckLookups(path, lines, lookedUp);
    CheckTextHelpers(key, file);
    if (!lines.empty()) CheckTextHelpers(lines.front(), key);
    return 0;
}
