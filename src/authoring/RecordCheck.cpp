// Finding the records of a scenario file's lines and checking their keys: unknown keys, keys in
// another letter case or another file, numbers beyond a kind's limit, later duplicates, records
// without "#" and switches the lookup does not see.
#include <algorithm>
#include <map>

#include "authoring/CheckContext.h"
#include "scenario/Strings.h"

namespace velmora {

namespace {

// The result of matching one pattern: end is the index just past the match, number the value of
// {N} and lineNumber that of {K}, each 0 when the pattern has none.
struct KeyMatch {
    std::size_t end = 0;
    int number = 0;
    int lineNumber = 0;
};

// Keys are ASCII; the readers fold only A to Z, whatever the locale says of other bytes.
char Fold(char c, KeyCase keyCase) {
    // With KeyCase::Exact nothing is folded, so the comparison is byte for byte.
    return keyCase == KeyCase::Any && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The pattern at position p of line; {N} and {K} take a number written without leading zeros,
// as the readers form it.
std::optional<KeyMatch> MatchPattern(std::string_view pattern, std::string_view line, std::size_t p,
                                     KeyCase keyCase) {
    KeyMatch match;
    std::size_t i = 0;
    std::size_t j = p;
    while (i < pattern.size()) {
        // substr clips at the pattern's end, so a view shorter than three bytes simply fails to
        // equal a placeholder.
        const std::string_view placeholder = pattern.substr(i, 3);
        if (placeholder == "{N}" || placeholder == "{K}") {
            const std::size_t start = j;
            while (j < line.size() && IsDigit(line[j]) && j - start < 6) ++j;
            // No digit, or a leading zero, means no match: "*picture07" never matches a key whose
            // number is formed as "7".
            if (j == start || line[start] == '0') return std::nullopt;
            const int value = std::stoi(std::string(line.substr(start, j - start)));
            (placeholder == "{N}" ? match.number : match.lineNumber) = value;
            i += 3;
            continue;
        }
        if (j >= line.size() || Fold(pattern[i], keyCase) != Fold(line[j], keyCase))
            return std::nullopt;
        ++i;
        ++j;
    }
    match.end = j;
    return match;
}

// A switch is found by its whole record, "*picture1visible*no# "; its stem is the part up to the
// last "*", which tells a switch written in another form from an unknown key.
std::string_view SwitchStem(std::string_view pattern) {
    // For "*picture{N}visible*no# " the stem is "*picture{N}visible*"; a pattern without "*" gives
    // npos + 1, which wraps to 0, so its stem is empty.
    return pattern.substr(0, pattern.rfind('*') + 1);
}

std::string_view MatchedPattern(const KeySpec& spec) {
    // Switches are matched by stem only, so a mistyped tail still finds the switch and ScanSwitch
    // can say what is wrong with it.
    return spec.kind == ValueKind::Switch ? SwitchStem(spec.pattern) : spec.pattern;
}

struct SpecMatch {
    const KeySpec* spec = nullptr;
    KeyMatch match;
    // True when the match came from the KeyCase::Exact pass.
    bool sameCase = false;
};

// The longest key of the table at p, in the key's own letter case before any other.
std::optional<SpecMatch> MatchAnyKey(std::string_view line, std::size_t p) {
    std::optional<SpecMatch> best;
    // The exact pass covers the whole table first, and the folded pass runs only if nothing
    // matched exactly, so a key in its own case is never reported as a case mistake even if a
    // longer key would match folded; within a pass the longest end wins and, on equal ends, the
    // earlier table entry stays.
    for (const KeyCase keyCase : {KeyCase::Exact, KeyCase::Any}) {
        for (const KeySpec& spec : ScenarioKeys()) {
            const auto match = MatchPattern(MatchedPattern(spec), line, p, keyCase);
            if (match && (!best || match->end > best->match.end))
                best = SpecMatch{&spec, *match, keyCase == KeyCase::Exact};
        }
        if (best) return best;
    }
    return best;
}

bool BelongsTo(const KeySpec& spec, ScenarioFile file) {
    // files is a bit mask of ScenarioFile values; a key may belong to several files.
    return (spec.files & static_cast<unsigned>(file)) != 0;
}

std::string FilesOf(const KeySpec& spec) {
    std::string names;
    for (const ScenarioFileName& entry : ScenarioFileNames()) {
        if (!BelongsTo(spec, entry.file)) continue;
        if (!names.empty()) names += " or ";
        names += entry.name;
    }
    return names;
}

// 0 means no limit is known for the element and WithinLimits skips the number check; outcome files
// use their own limit.
int LimitOf(const KeySpec& spec, const CheckedFile& file) {
    const NumberedKind* kind = FindNumberedKind(spec.element);
    if (!kind) return 0;
    return file.isOutcome() ? kind->outcomeLimit : kind->mainLimit;
}

// The word that looks like a key at p: "*", letters, digits and further "*", up to the last "*".
std::string KeyLikeToken(std::string_view line, std::size_t p) {
    // Scanning starts after the "*" at p; if the run's only "*" is its first byte the whole run is
    // kept, so "*colr" stays "*colr" while "*picture1visible*no" is cut to "*picture1visible*".
    std::size_t end = p + 1;
    while (end < line.size() && (IsLetter(line[end]) || IsDigit(line[end]) || line[end] == '*'))
        ++end;
    const std::string_view run = line.substr(p, end - p);
    const std::size_t lastStar = run.rfind('*');
    if (lastStar == 0) return std::string(run);
    return std::string(run.substr(0, lastStar + 1));
}

// The numbers of a key-like token: the first run of digits, and the one after "string".
std::pair<int, int> TokenNumbers(const std::string& token) {
    // No digits counts as 1, and 0 is lifted to 1 by max; six digits at most, as in MatchPattern.
    const auto numberAt = [&](std::size_t from) {
        const std::size_t start = token.find_first_of("0123456789", from);
        if (start == std::string::npos) return 1;
        std::size_t end = start;
        while (end < token.size() && IsDigit(token[end]) && end - start < 6) ++end;
        return std::max(1, std::stoi(token.substr(start, end - start)));
    };
    const std::size_t string = token.find("string");
    // "*text3string12*" gives {3, 12}: the second search starts at "string", so it finds the first
    // digits after it.
    return {numberAt(0), string == std::string::npos ? 1 : numberAt(string)};
}

// "did you mean" from the keys that file reads, with the token's numbers filled in.
std::optional<std::string> SuggestKey(const std::string& token, const CheckedFile& file) {
    const auto [number, line] = TokenNumbers(token);
    std::vector<std::string> stems;
    std::map<std::string, std::string> wholeKey;
    // Each key the file reads is filled with the token's numbers before comparing, so a misspelt
    // "*pictrue3*" is compared with the filled-in form of each picture key, not with its {N}
    // pattern.
    for (const KeySpec& spec : ScenarioKeys()) {
        if (!BelongsTo(spec, file.kind)) continue;
        const std::string stem = KeyFor(MatchedPattern(spec), number, line);
        stems.push_back(stem);
        // emplace keeps the first whole key when several specs give the same stem; the suggestion
        // is the whole key, so a switch is suggested with its tail.
        wholeKey.emplace(stem, KeyFor(spec.pattern, number, line));
    }
    const auto closest = ClosestMatch(token, stems);
    if (!closest) return std::nullopt;
    return wholeKey[*closest];
}

// A record may start a line (after blanks) or follow the "#" of the record before it; anywhere
// else a "*" is taken as part of a comment or a value.
bool StartsRecord(std::string_view line, std::size_t p) {
    // A "*" must be followed by a letter; the size test also rejects a "*" at the end of the line.
    if (p + 1 >= line.size() || !IsLetter(line[p + 1])) return false;
    // Only blanks, not tabs, are skipped backwards: "  *colr" and "*x=1# *colr" start records at
    // their second "*"... at their "*colr", while "a *colr" does not.
    const std::size_t before = line.find_last_not_of(' ', p == 0 ? 0 : p - 1);
    return p == 0 || before == std::string_view::npos || line[before] == '#';
}

class LineScanner {
  public:
    // firstLines belongs to the caller so it spans every line the scanner sees; the scanner keeps
    // references, so the context, file and map must outlive it.
    LineScanner(CheckContext& context, CheckedFile& file, std::map<std::string, int>& firstLines)
        : context_(context), file_(file), firstLines_(firstLines) {}

    void Scan(std::size_t lineIndex) {
        const std::string& line = file_.lines[lineIndex];
        std::size_t p = 0;
        // Scanning resumes where ScanAt says, usually just past the record's "#", so a "*" inside
        // a value is not taken for a key; max keeps p moving forward by at least one byte.
        while ((p = line.find('*', p)) != std::string::npos) {
            const auto next = ScanAt(lineIndex, p);
            p = std::max(next, p + 1);
        }
    }

  private:
    void Report(std::size_t lineIndex, std::size_t p, Finding finding, std::string message) {
        context_.diagnostics.Report(PlaceIn(file_, lineIndex, p), finding, std::move(message));
    }

    // Checks what stands at p; returns where scanning goes on.
    std::size_t ScanAt(std::size_t lineIndex, std::size_t p) {
        const std::string& line = file_.lines[lineIndex];
        const auto found = MatchAnyKey(line, p);
        if (!found) {
            // With no key matching, only a "*" that StartsRecord accepts is reported; any other is
            // part of a comment or value.
            if (StartsRecord(line, p)) ReportUnknown(lineIndex, p);
            return p + 1;
        }
        const KeySpec& spec = *found->spec;
        const std::string written = line.substr(p, found->match.end - p);
        const std::string proper =
            KeyFor(MatchedPattern(spec), found->match.number, found->match.lineNumber);
        const std::size_t hash = line.find('#', found->match.end);
        // A script's value runs to the end of the line, so scanning ends there and no "*" in its
        // commands is taken for a key.
        const std::size_t after = spec.kind == ValueKind::Script ? line.size()
                                  : hash == std::string::npos    ? line.size()
                                                                 : hash + 1;
        // The checks run in order: letter case, file, limits, then switch form; each failure
        // returns past the record without adding it, so such a record yields exactly one finding.
        // A key of KeyCase::Any matched folded passes this test.
        if (!found->sameCase && spec.keyCase == KeyCase::Exact) {
            Report(lineIndex, p, Finding::KeyLetterCase,
                   "key \"" + written + "\" is read only as \"" + proper +
                       "\"; this record is ignored");
            return after;
        }
        if (!BelongsTo(spec, file_.kind)) {
            Report(lineIndex, p, Finding::KeyInOtherFile,
                   "key \"" + written + "\" is not read from " + file_.name + "; it belongs in " +
                       FilesOf(spec));
            return after;
        }
        if (!WithinLimits(lineIndex, p, spec, found->match)) return after;
        if (spec.kind == ValueKind::Switch) return ScanSwitch(lineIndex, p, spec, found->match);
        // A script key matched only folded is reported yet still added as a record, unlike the
        // cases above.
        if (!found->sameCase && spec.kind == ValueKind::Script) {
            Report(lineIndex, p, Finding::KeyLetterCase,
                   "key \"" + written + "\" is found, but its commands are cut at \"" + proper +
                       "\" as written in small letters, so they do not run");
        }
        AddRecord(lineIndex, p, spec, found->match, written, hash);
        return after;
    }

    bool WithinLimits(std::size_t lineIndex, std::size_t p, const KeySpec& spec,
                      const KeyMatch& match) {
        const int limit = LimitOf(spec, file_);
        // With a limit of 8, a record numbered 9 is reported and dropped; a number of exactly 8
        // passes.
        if (limit > 0 && match.number > limit) {
            Report(lineIndex, p, Finding::NumberBeyondLimit,
                   std::string(spec.element) + " " + std::to_string(match.number) +
                       " is never built: " + file_.name + " has " + std::string(spec.element) +
                       "s 1 to " + std::to_string(limit));
            return false;
        }
        // LinesPerText bounds {K}; a pattern without {K} leaves lineNumber at 0, which always
        // passes.
        if (match.lineNumber > LinesPerText) {
            Report(lineIndex, p, Finding::NumberBeyondLimit,
                   "line " + std::to_string(match.lineNumber) + " is never shown: a " +
                       std::string(spec.element) + " has lines 1 to " +
                       std::to_string(LinesPerText));
            return false;
        }
        return true;
    }

    void AddRecord(std::size_t lineIndex, std::size_t p, const KeySpec& spec, const KeyMatch& match,
                   const std::string& written, std::size_t hash) {
        const std::string& line = file_.lines[lineIndex];
        FoundRecord record;
        record.spec = &spec;
        record.number = match.number;
        record.lineNumber = match.lineNumber;
        record.key = written;
        record.closed = hash != std::string::npos;
        // Without "#" the value runs to the end of the line, trailing blanks included.
        record.value =
            record.closed ? line.substr(match.end, hash - match.end) : line.substr(match.end);
        record.place = PlaceIn(file_, lineIndex, p);
        if (!record.closed) ReportUnclosed(lineIndex, p, spec, written, record.value);
        // Only keys that may not repeat are tracked; the key is stored as written, so keys
        // differing in letter case count as different records.
        if (!spec.repeats) ReportDuplicate(lineIndex, p, written);
        file_.records.push_back(std::move(record));
    }

    void ReportUnclosed(std::size_t lineIndex, std::size_t p, const KeySpec& spec,
                        const std::string& key, const std::string& value) {
        // A text value ending in a blank gets TrailingBlanks instead of NoClosingMark, never both.
        if (spec.kind == ValueKind::Text && value.ends_with(' ')) {
            Report(lineIndex, p, Finding::TrailingBlanks,
                   "record \"" + key +
                       "\" has no closing \"#\": the blanks at the end of the "
                       "line become part of its text");
            return;
        }
        Report(
            lineIndex, p, Finding::NoClosingMark,
            "record \"" + key + "\" has no closing \"#\": its value runs to the end of the line");
    }

    void ReportDuplicate(std::size_t lineIndex, std::size_t p, const std::string& key) {
        const int lineNumber = static_cast<int>(lineIndex) + 1;
        const auto [first, inserted] = firstLines_.emplace(key, lineNumber);
        // emplace keeps the first line; a repeat on the same line as the first is not reported.
        if (inserted || first->second == lineNumber) return;
        Report(lineIndex, p, Finding::DuplicateRecord,
               "record \"" + key + "\" repeats line " + std::to_string(first->second) +
                   "; the first one wins and this one is ignored");
    }

    std::size_t ScanSwitch(std::size_t lineIndex, std::size_t p, const KeySpec& spec,
                           const KeyMatch& match) {
        const std::string& line = file_.lines[lineIndex];
        // The tail is what follows the stem, for example "no# ".
        const std::string_view tail = spec.pattern.substr(SwitchStem(spec.pattern).size());
        const std::string whole = KeyFor(spec.pattern, match.number);
        // The rest of the line is lowered before comparing, so the switch's tail is found in any
        // letter case.
        const std::string rest = LowerAscii(line.substr(match.end));
        const std::size_t hash = line.find('#', match.end);
        const std::size_t after = hash == std::string::npos ? line.size() : hash + 1;
        // Written as the table has it: nothing to report.
        if (rest.starts_with(tail)) return after;
        const bool needsBlank = tail.ends_with(' ');
        const std::string_view tailWithoutBlank =
            tail.substr(0, tail.size() - (needsBlank ? 1 : 0));
        // The tail without its final blank matching means only the blank is missing, as with
        // "*picture1visible*no#" at the end of a line; any other form is SwitchNotFound.
        if (needsBlank && rest.starts_with(tailWithoutBlank)) {
            Report(lineIndex, p, Finding::SwitchWithoutBlank,
                   "switch \"" + TrimRightSpaces(whole) +
                       "\" is not seen without a blank after its \"#\"; write \"" + whole +
                       "\" with the blank, or a comment after it");
            return after;
        }
        Report(lineIndex, p, Finding::SwitchNotFound,
               "switch \"" + line.substr(p, after - p) + "\" is not found; it works only as \"" +
                   whole + "\"");
        return after;
    }

    void ReportUnknown(std::size_t lineIndex, std::size_t p) {
        const std::string token = KeyLikeToken(file_.lines[lineIndex], p);
        // Tokens shorter than three bytes, such as "*a", are not reported.
        if (token.size() < 3) return;
        std::string message = "unknown key \"" + token + "\"";
        if (const auto& suggestion = SuggestionFor(token))
            message += "; did you mean \"" + *suggestion + "\"?";
        Report(lineIndex, p, Finding::UnknownKey, message);
    }

    // A misspelt key is often written many times: it is compared with the table once.
    const std::optional<std::string>& SuggestionFor(const std::string& token) {
        const auto known = suggestions_.find(token);
        if (known != suggestions_.end()) return known->second;
        // A nullopt result is cached too, so a token with no suggestion is not compared with the
        // table again.
        return suggestions_.emplace(token, SuggestKey(token, file_)).first->second;
    }

    CheckContext& context_;
    CheckedFile& file_;
    std::map<std::string, int>& firstLines_;
    std::map<std::string, std::optional<std::string>> suggestions_;
};

// Restricted Damerau-Levenshtein distance: a swap of two neighbours counts as one edit.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // A flat table of (|a|+1)·(|b|+1) entries; row and column 0 hold the cost of inserting or
    // deleting everything; "clor" against "colr" gives 1 through the swap rule, not 2.
    const std::size_t columns = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * columns + j];
    };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

}  // namespace

std::optional<std::string> ClosestMatch(const std::string& word,
                                        const std::vector<std::string>& candidates) {
    const std::string lower = LowerAscii(word);
    // Comparison ignores ASCII letter case; at least 2 edits are allowed, more for long words: a
    // 12-byte word allows 3. Nothing is returned when no candidate is within reach or two
    // different candidates share the best distance.
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 4);
    std::optional<std::string> best;
    std::size_t bestDistance = std::string::npos;
    bool tie = false;
    for (const std::string& candidate : candidates) {
        // A length that differs by more than is allowed is at least that far away: such a
        // candidate can neither be taken nor tie with one that is.
        const std::size_t lengthGap =
            std::max(word.size(), candidate.size()) - std::min(word.size(), candidate.size());
        if (lengthGap > allowed) continue;
        const std::size_t distance = EditDistance(lower, LowerAscii(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && candidate != *best) {
            tie = true;
        }
    }
    if (!best || tie || bestDistance > allowed) return std::nullopt;
    return best;
}

// Converts 0-based indices to a 1-based place; record views the line inside file, so the file's
// lines must outlive the place, and lineIndex must name an existing line.
RecordPlace PlaceIn(const CheckedFile& file, std::size_t lineIndex, std::size_t column) {
    return {file.name, static_cast<int>(lineIndex) + 1, static_cast<int>(column) + 1,
            file.lines[lineIndex]};
}

// Returns the first occurrence, letter-case free and anywhere in a line, including comments;
// nullopt when no line has it.
std::optional<RecordPlace> FindSwitchPlace(const CheckedFile& file, const std::string& switchKey) {
    const std::string lowerKey = LowerAscii(switchKey);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::size_t at = LowerAscii(file.lines[i]).find(lowerKey);
        if (at != std::string::npos) return PlaceIn(file, i, at);
    }
    return std::nullopt;
}

// One firstLines per call, so DuplicateRecord compares records of this file only; lines are
// scanned in order, so the earliest record of a key is the one kept.
void FindRecords(CheckContext& context, CheckedFile& file) {
    std::map<std::string, int> firstLines;
    LineScanner scanner(context, file, firstLines);
    for (std::size_t i = 0; i < file.lines.size(); ++i) scanner.Scan(i);
}

}  // namespace velmora
