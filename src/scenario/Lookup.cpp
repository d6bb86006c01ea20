#include "scenario/Lookup.h"

#include <array>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "scenario/ScenarioText.h"
#include "scenario/Strings.h"

namespace velmora {

namespace {

constexpr char EndOfFile = '\x1A';  // Ctrl-Z: nothing after it belongs to the file
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

// Calls visit(line) for each line of bytes, in order, until visit returns true.
template <typename Visit>
void VisitLines(std::string_view bytes, Visit&& visit) {
    bytes = bytes.substr(0, bytes.find(EndOfFile));
    std::string withoutReturns;  // reused for the rare line that holds a carriage return
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find(LineFeed, start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (line.find(CarriageReturn) != std::string_view::npos) {
            withoutReturns.clear();
            for (char c : line) {
                if (c != CarriageReturn) withoutReturns.push_back(c);
            }
            line = withoutReturns;
        }
        if (visit(line)) return;
        start = end + 1;
    }
}

// ASCII lower-casing followed by LowerCyrillic, one byte at a time.
const std::array<char, 256>& NoCaseFolding() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folding{};
        for (int byte = 0; byte < 256; ++byte) {
            const std::string single(1, static_cast<char>(byte));
            folding[byte] = LowerCyrillic(LowerAscii(single))[0];
        }
        return folding;
    }();
    return table;
}

enum class Comparison { Exact, NoCase, Loose };

void FoldNoCase(std::string_view text, std::string& folded) {
    const auto& folding = NoCaseFolding();
    folded.assign(text);
    for (char& c : folded) c = folding[static_cast<unsigned char>(c)];
}

std::string FoldForComparison(std::string_view text, Comparison comparison) {
    std::string folded;
    switch (comparison) {
        case Comparison::Exact:
            folded.assign(text);
            break;
        case Comparison::NoCase:
            FoldNoCase(text, folded);
            break;
        case Comparison::Loose:
            folded = LowerCyrillic(StripPunctuation(LowerAscii(text)));
            break;
    }
    return folded;
}

// Tests lines against one key, folded once; case-folded lines go through one reused buffer.
class KeyMatcher {
  public:
    KeyMatcher(std::string_view key, Comparison comparison)
        : comparison_(comparison), key_(FoldForComparison(key, comparison)) {}

    bool MatchesNothing() const { return key_.empty(); }

    bool Matches(std::string_view line) {
        switch (comparison_) {
            case Comparison::Exact:
                return line.find(key_) != std::string_view::npos;
            case Comparison::NoCase:
                FoldNoCase(line, folded_);
                break;
            case Comparison::Loose:
                folded_ = FoldForComparison(line, comparison_);
                break;
        }
        return folded_.find(key_) != std::string::npos;
    }

  private:
    Comparison comparison_;
    std::string key_;
    std::string folded_;
};

// Says once per file and run that characters were lost in the conversion from UTF-8.
void ReportUnmappable(const std::string& path, std::size_t count) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(path).second) return;
    std::cerr << cp1251ToUtf8(path) << ": " << count
              << " character(s) of this UTF-8 file have no place in code page 1251 and read as "
                 "\"?\"\n";
}

// The one read of a scenario file's bytes, as code page 1251 text.
std::optional<std::string> ReadScenarioFile(const std::string& path) {
    std::optional<std::string> raw = readWholeFile(path);
    if (!raw) return raw;
    ScenarioText text = DecodeScenarioText(std::move(*raw));
    if (text.unmappable > 0) ReportUnmappable(path, text.unmappable);
    return std::move(text.bytes);
}

std::string FindNthMatchingLine(const std::string& path, std::string_view key,
                                Comparison comparison, int n) {
    const std::optional<std::string> bytes = ReadScenarioFile(path);
    KeyMatcher matcher(key, comparison);
    if (!bytes || matcher.MatchesNothing() || n < 1) return {};
    std::string found;
    int matches = 0;
    VisitLines(*bytes, [&](std::string_view line) {
        if (!matcher.Matches(line) || ++matches < n) return false;
        found.assign(line);
        return true;
    });
    return found;
}

int CountMatchingLines(const std::string& path, std::string_view key, Comparison comparison) {
    const std::optional<std::string> bytes = ReadScenarioFile(path);
    KeyMatcher matcher(key, comparison);
    if (!bytes || matcher.MatchesNothing()) return 0;
    int matches = 0;
    VisitLines(*bytes, [&](std::string_view line) {
        if (matcher.Matches(line)) ++matches;
        return false;
    });
    return matches;
}

}  // namespace

std::vector<std::string> SplitScenarioLines(std::string_view bytes) {
    std::vector<std::string> lines;
    VisitLines(bytes, [&](std::string_view line) {
        lines.emplace_back(line);
        return false;
    });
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

std::string ReadRecordValue(const std::string& path, std::string_view key) {
    const std::string line = FindLine(path, key);
    if (line.empty()) return {};
    return TrimSpaces(TextBefore(TextAfter(line, key), "#"));
}

}  // namespace velmora
