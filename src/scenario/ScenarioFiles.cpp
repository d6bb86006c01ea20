#include "scenario/ScenarioFiles.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "scenario/ScenarioText.h"
#include "scenario/Strings.h"

namespace velmora {

namespace {

constexpr char EndOfFile = '\x1A';  // Ctrl-Z: nothing after it belongs to the file
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

// Calls visit(line) for each line of bytes, in order.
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
        visit(line);
        start = end + 1;
    }
}

constexpr unsigned NoSnapshot = 0;

constexpr long long NsPerSecond = 1'000'000'000LL;

// Any change to a file (its bytes, its times, its permissions) sets its change time to the
// clock's time. A change time from before the clock's present moment therefore differs from
// that of every later change, and the stamp will show it. A file system that keeps whole
// seconds only (a USB stick's keeps two) rounds times down, so such stamps settle two seconds
// later.
bool StampShowsLaterChanges(const FileStamp& stamp, long long lookedAtNs) {
    const bool wholeSeconds = stamp.changedNs % NsPerSecond == 0;
    const long long settlingNs = wholeSeconds ? 2 * NsPerSecond : 0;
    return stamp.changedNs + settlingNs < lookedAtNs;
}

std::atomic<int> quietLostCharacters = 0;  // how many QuietLostCharacters live

// Says once per file and run that characters were lost in the conversion from UTF-8, and where
// the first stands.
void ReportUnmappable(const std::string& path, const ScenarioText& text) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    if (quietLostCharacters > 0) return;
    std::lock_guard lock(mutex);
    if (!reported.insert(path).second) return;
    std::cerr << cp1251ToUtf8(path) << ": " << text.unmappable
              << " character(s) of this UTF-8 file have no place in code page 1251 and read as "
                 "\"?\"";
    const TextPlace first = text.firstUnmappable;
    if (first.line > 0)
        std::cerr << ", the first on line " << first.line << ", column " << first.column;
    std::cerr << "\n";
}

// The one read of a scenario file's bytes, as code page 1251 text.
std::optional<std::string> ReadScenarioFile(const std::string& path) {
    std::optional<std::string> raw = readWholeFile(path);
    if (!raw) return raw;
    ScenarioText text = DecodeScenarioText(std::move(*raw));
    if (text.unmappable > 0) ReportUnmappable(path, text);
    return std::move(text.bytes);
}

struct KeptFile {
    FileStamp stamp;
    bool settled = false;                       // the stamp will show any later change
    std::shared_ptr<const ScenarioLines> text;  // null: no file was there
    unsigned snapshot = NoSnapshot;             // the snapshot whose lookup found it
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, KeptFile> files;
    std::size_t reads = 0;
    int snapshotsLiving = 0;
    unsigned snapshot = NoSnapshot;  // the one that lives, if any
    unsigned lastSnapshot = NoSnapshot;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void SegmentIndex::build(std::string_view text) {
    places_.clear();
    // Past a few million segments (a hostile file of nothing but "*") the index would weigh more
    // than reading the text costs.
    constexpr std::size_t MostSegments = 4'000'000;
    usable_ = text.size() < std::numeric_limits<std::uint32_t>::max() &&
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '*')) <= MostSegments;
    if (!usable_) return;
    std::size_t star = text.find('*');
    while (star != std::string_view::npos) {
        const std::size_t next = text.find('*', star + 1);
        if (next == std::string_view::npos) break;
        const std::string_view segment = text.substr(star, next - star + 1);
        if (segment.find(LineFeed) == std::string_view::npos)
            places_[std::hash<std::string_view>{}(segment)].push_back(
                static_cast<std::uint32_t>(star));
        star = next;
    }
}

const std::vector<std::uint32_t>* SegmentIndex::places(std::string_view segment) const {
    const auto found = places_.find(std::hash<std::string_view>{}(segment));
    return found == places_.end() ? nullptr : &found->second;
}

ScenarioLines ScenarioLines::FromBytes(std::string_view bytes) {
    ScenarioLines text;
    text.lines.reserve(bytes.size() + 1);
    VisitLines(bytes, [&](std::string_view line) {
        text.lineStarts.push_back(text.lines.size());
        text.lines.append(line);
        text.lines.push_back(LineFeed);
    });
    text.lineStarts.push_back(text.lines.size());
    text.foldedLines = FoldCase(text.lines);
    text.segments.build(text.lines);
    text.foldedSegments.build(text.foldedLines);
    return text;
}

std::size_t ScenarioLines::lineAt(std::size_t offset) const {
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    return static_cast<std::size_t>(after - lineStarts.begin()) - 1;
}

std::string_view ScenarioLines::line(std::size_t index) const {
    const std::size_t start = lineStarts[index];
    return std::string_view(lines).substr(start, lineStarts[index + 1] - 1 - start);
}

std::shared_ptr<const ScenarioLines> ScenarioFileLines(const std::string& path) {
    Cache& cache = TheCache();
    {
        std::lock_guard lock(cache.mutex);
        const auto kept = cache.files.find(path);
        if (cache.snapshot != NoSnapshot && kept != cache.files.end() &&
            kept->second.snapshot == cache.snapshot)
            return kept->second.text;
    }
    const long long lookedAt = fileClockNowNs();
    const std::optional<FileStamp> stamp = regularFileStamp(path);
    std::lock_guard lock(cache.mutex);
    if (!stamp) {
        if (cache.snapshot == NoSnapshot)
            cache.files.erase(path);
        else
            cache.files[path] = KeptFile{{}, false, nullptr, cache.snapshot};
        return nullptr;
    }
    if (auto kept = cache.files.find(path); kept != cache.files.end()) {
        if (kept->second.text && kept->second.settled && kept->second.stamp == *stamp) {
            kept->second.snapshot = cache.snapshot;
            return kept->second.text;
        }
        cache.files.erase(kept);
    }
    std::optional<std::string> bytes = ReadScenarioFile(path);
    ++cache.reads;
    if (!bytes) return nullptr;  // removed between the stamp and the read
    auto shared = std::make_shared<const ScenarioLines>(ScenarioLines::FromBytes(*bytes));
    // The stamp was taken before reading, so a change during the read shows at the next call.
    const bool settled = StampShowsLaterChanges(*stamp, lookedAt);
    cache.files[path] = KeptFile{*stamp, settled, shared, cache.snapshot};
    return shared;
}

ScenarioSnapshot::ScenarioSnapshot() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (cache.snapshotsLiving++ == 0) cache.snapshot = ++cache.lastSnapshot;
}

ScenarioSnapshot::~ScenarioSnapshot() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (--cache.snapshotsLiving == 0) cache.snapshot = NoSnapshot;
}

ScenarioSnapshotGap::ScenarioSnapshotGap() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    suspended_ = std::exchange(cache.snapshotsLiving, 0);
    cache.snapshot = NoSnapshot;
}

ScenarioSnapshotGap::~ScenarioSnapshotGap() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (suspended_ == 0) return;
    cache.snapshotsLiving += suspended_;
    cache.snapshot = ++cache.lastSnapshot;
}

QuietLostCharacters::QuietLostCharacters() {
    ++quietLostCharacters;
}

QuietLostCharacters::~QuietLostCharacters() {
    --quietLostCharacters;
}

std::size_t ScenarioFileReadsSoFar() {
    std::lock_guard lock(TheCache().mutex);
    return TheCache().reads;
}

}  // namespace velmora
