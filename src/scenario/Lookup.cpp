#include "scenario/Lookup.h"

#include <string.h>  // memmem

#include <algorithm>
#include <memory>

#include "scenario/ScenarioFiles.h"
#include "scenario/Strings.h"

namespace velmora {

namespace {

constexpr char LineFeed = '\n';

enum class Comparison { Exact, NoCase, Loose };

std::string FoldForComparison(std::string_view text, Comparison comparison) {
    switch (comparison) {
        case Comparison::Exact:
            return std::string(text);
        case Comparison::NoCase:
            return FoldCase(text);
        case Comparison::Loose:
            return LowerCyrillic(StripPunctuation(LowerAscii(text)));
    }
    return std::string(text);
}

// Calls visit(index) for each line from the offset from on that holds key, by reading the text.
template <typename Visit>
void VisitScannedMatches(const ScenarioLines& text, std::string_view searched, std::string_view key,
                         std::size_t from, Visit&& visit) {
    // memmem skips by pairs of bytes where a find() stops at each "*" to compare.
    while (from < searched.size()) {
        const void* found =
            memmem(searched.data() + from, searched.size() - from, key.data(), key.size());
        if (!found) return;
        const std::size_t index = text.lineAt(
            static_cast<std::size_t>(static_cast<const char*>(found) - searched.data()));
        if (visit(index)) return;
        from = text.lineStarts[index + 1];  // a line counts once, however often it holds key
    }
}

// The same for a key that starts with a segment segmentLength long: only where that segment
// stands.
template <typename Visit>
void VisitIndexedMatches(const ScenarioLines& text, std::string_view searched,
                         const SegmentIndex& segments, std::string_view key,
                         std::size_t segmentLength, std::size_t from, Visit&& visit) {
    const std::vector<std::uint32_t>* places = segments.places(key.substr(0, segmentLength));
    if (!places) return;
    auto place = std::lower_bound(places->begin(), places->end(), from);
    for (; place != places->end(); ++place) {
        if (*place < from || searched.compare(*place, key.size(), key) != 0) continue;
        const std::size_t index = text.lineAt(*place);
        if (visit(index)) return;
        from = text.lineStarts[index + 1];  // a line counts once, however often it holds key
    }
}

// Calls visit(index) for each line from firstLine on, in order, that contains key under the
// comparison, until visit returns true. Exact and case-folded keys are searched for in the whole
// text at once (a key never holds a line feed, so a match never spans two lines); the loose
// comparison strips each line on its own.
template <typename Visit>
void VisitMatchingLines(const ScenarioLines& text, std::string_view key, Comparison comparison,
                        std::size_t firstLine, Visit&& visit) {
    const std::string folded = FoldForComparison(key, comparison);
    if (folded.empty() || folded.find(LineFeed) != std::string::npos) return;
    if (comparison == Comparison::Loose) {
        for (std::size_t index = firstLine; index < text.lineCount(); ++index) {
            if (FoldForComparison(text.line(index), comparison).find(folded) != std::string::npos &&
                visit(index))
                return;
        }
        return;
    }
    const bool exact = comparison == Comparison::Exact;
    const std::string_view searched = exact ? text.lines : text.foldedLines;
    const SegmentIndex& segments = exact ? text.segments : text.foldedSegments;
    const std::size_t from = text.lineStarts[std::min(firstLine, text.lineCount())];
    const std::size_t segmentEnd = folded.find('*', 1);
    if (folded[0] == '*' && segmentEnd != std::string::npos && segments.usable()) {
        VisitIndexedMatches(text, searched, segments, folded, segmentEnd + 1, from, visit);
    } else {
        VisitScannedMatches(text, searched, folded, from, visit);
    }
}

// The last line FindNthMatchingLine found. A click script reads its commands one by one, the
// n-th right after the (n-1)-th, so the next search goes on from there while the file is the
// same version: a script of thousands of commands takes time in proportion to its length.
struct LastFound {
    std::weak_ptr<const ScenarioLines> text;  // holds no file's text alive
    std::string key;
    Comparison comparison = Comparison::Exact;
    int n = 0;
    std::size_t line = 0;
};

// The n-th line of the file's text that holds key under the comparison, counted from 0;
// nothing when there is none.
std::optional<std::size_t> NthMatchingLineIndex(const std::shared_ptr<const ScenarioLines>& text,
                                                std::string_view key, Comparison comparison,
                                                int n) {
    static thread_local LastFound last;
    if (!text || n < 1) return std::nullopt;
    const bool goesOn = last.text.lock() == text && last.comparison == comparison &&
                        last.n == n - 1 && last.key == key;
    int matches = goesOn ? last.n : 0;
    std::optional<std::size_t> found;
    VisitMatchingLines(*text, key, comparison, goesOn ? last.line + 1 : 0, [&](std::size_t index) {
        if (++matches < n) return false;
        found = index;
        last = LastFound{text, std::string(key), comparison, n, index};
        return true;
    });
    return found;
}

std::string FindNthMatchingLine(const std::string& path, std::string_view key,
                                Comparison comparison, int n) {
    const std::shared_ptr<const ScenarioLines> text = ScenarioFileLines(path);
    const std::optional<std::size_t> index = NthMatchingLineIndex(text, key, comparison, n);
    return index ? std::string(text->line(*index)) : std::string();
}

std::optional<ScenarioPlace> FindNthPlacedLine(const std::string& path, std::string_view key,
                                               Comparison comparison, int n) {
    const std::shared_ptr<const ScenarioLines> text = ScenarioFileLines(path);
    const std::optional<std::size_t> index = NthMatchingLineIndex(text, key, comparison, n);
    if (!index) return std::nullopt;
    return ScenarioPlace{path, static_cast<int>(*index) + 1, std::string(text->line(*index))};
}

// The value of the record `*key*value#` on a line that holds key.
std::string RecordValueOf(const std::string& line, std::string_view key) {
    return TrimSpaces(TextBefore(TextAfter(line, key), "#"));
}

int CountMatchingLines(const std::string& path, std::string_view key, Comparison comparison) {
    const std::shared_ptr<const ScenarioLines> text = ScenarioFileLines(path);
    if (!text) return 0;
    int matches = 0;
    VisitMatchingLines(*text, key, comparison, 0, [&](std::size_t) {
        ++matches;
        return false;
    });
    return matches;
}

}  // namespace

std::vector<std::string> SplitScenarioLines(std::string_view bytes) {
    const ScenarioLines text = ScenarioLines::FromBytes(bytes);
    std::vector<std::string> lines;
    lines.reserve(text.lineCount());
    for (std::size_t index = 0; index < text.lineCount(); ++index)
        lines.emplace_back(text.line(index));
    return lines;
}

std::string FindLine(const std::string& path, std::string_view key) {
    return FindNthMatchingLine(path, key, Comparison::Exact, 1);
}

std::string FindLineNoCase(const std::string& path, std::string_view key) {
    return FindNthMatchingLine(path, key, Comparison::NoCase, 1);
}

std::string FindNthLineNoCase(const std::string& path, std::string_view key, int n) {
    return FindNthMatchingLine(path, key, Comparison::NoCase, n);
}

int CountLinesNoCase(const std::string& path, std::string_view key) {
    return CountMatchingLines(path, key, Comparison::NoCase);
}

int CountLinesLoose(const std::string& path, std::string_view key) {
    return CountMatchingLines(path, key, Comparison::Loose);
}

std::optional<ScenarioPlace> FindPlacedLine(const std::string& path, std::string_view key) {
    return FindNthPlacedLine(path, key, Comparison::Exact, 1);
}

std::optional<ScenarioPlace> FindNthPlacedLineNoCase(const std::string& path, std::string_view key,
                                                     int n) {
    return FindNthPlacedLine(path, key, Comparison::NoCase, n);
}

std::string ReadRecordValue(const std::string& path, std::string_view key) {
    const std::string line = FindLine(path, key);
    if (line.empty()) return {};
    return RecordValueOf(line, key);
}

RecordValue ReadRecord(const std::string& path, std::string_view key) {
    std::optional<ScenarioPlace> line = FindPlacedLine(path, key);
    if (!line) return {};
    std::string text = RecordValueOf(line->record, key);
    return {std::move(text), std::move(line)};
}

}  // namespace velmora
