#pragma once
// Scenario files as lookups see them, kept between lookups. A scene build makes thousands of
// lookups in a handful of files; each file is read from disk once and kept for as long as the
// file stays the same version (see FileStamp), checked at every call. A file edited while the
// game runs is therefore read again at the next lookup, as if nothing were kept.
//
// A file changed so recently that a further change might leave its stamp the same (within one
// tick of the clock, or two seconds where the file system keeps whole seconds) is read again at
// every call until the clock has moved on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

// Where the segments of a text stand: a segment runs from a "*" to the next "*" on its line,
// both included ("*text1*" and "*string3*" in "*text1*string3*"). Every key starts with a
// segment, so it can only be found where that segment stands: a lookup compares a few places
// instead of reading the whole text.
class SegmentIndex {
  public:
    void build(std::string_view text);
    // Where segments that may be this one start, ascending; null when none does. Places whose
    // segment only shares this one's hash are among them: compare before use.
    const std::vector<std::uint32_t>* places(std::string_view segment) const;
    // False for a text too long for the index; lookups then read the whole text.
    bool usable() const { return usable_; }

  private:
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> places_;
    bool usable_ = false;
};

// A scenario file's lines (see SplitScenarioLines), each followed by a line feed, so a key (which
// never holds a line feed) is found in a line exactly when it is found in this text there.
struct ScenarioLines {
    std::string lines;
    std::string foldedLines;              // lines through FoldCase, byte for byte
    std::vector<std::size_t> lineStarts;  // where each line starts, then lines.size()
    SegmentIndex segments;                // of lines
    SegmentIndex foldedSegments;          // of foldedLines

    static ScenarioLines FromBytes(std::string_view bytes);
    std::size_t lineCount() const { return lineStarts.size() - 1; }
    // The line that holds the byte at offset, counted from 0.
    std::size_t lineAt(std::size_t offset) const;
    std::string_view line(std::size_t index) const;
};

// The file's text, or null when no regular file exists at the path. Throws InOutError when the
// file exists but cannot be read. The text stays valid for as long as the caller holds it, even
// when the file changes meanwhile. Each call looks at the file on disk, so an edit shows at the
// next lookup, unless a ScenarioSnapshot lives.
std::shared_ptr<const ScenarioLines> ScenarioFileLines(const std::string& path);

// While one lives (in any thread), each scenario file is looked at on disk once, by its first
// lookup, and every later lookup gets what that one found, the file's absence included. A screen
// is built from one version of each file, whatever its author saves meanwhile, and the
// thousands of lookups of a large scene cost one look at the disk a file rather than one each.
// Snapshots nest; the outermost one's end lets the next lookup look at the disk again.
class ScenarioSnapshot {
  public:
    ScenarioSnapshot();
    ~ScenarioSnapshot();
    ScenarioSnapshot(const ScenarioSnapshot&) = delete;
    ScenarioSnapshot& operator=(const ScenarioSnapshot&) = delete;
};

// While one lives, the living snapshots are let go, and at its end they go on as a new snapshot:
// for a click script's pause, during which other handlers run and the author may save, so the
// script goes on with the files as they are after it.
class ScenarioSnapshotGap {
  public:
    ScenarioSnapshotGap();
    ~ScenarioSnapshotGap();
    ScenarioSnapshotGap(const ScenarioSnapshotGap&) = delete;
    ScenarioSnapshotGap& operator=(const ScenarioSnapshotGap&) = delete;

  private:
    int suspended_ = 0;  // the snapshots living when the gap began
};

// While one lives, characters that a UTF-8 file loses in the conversion to code page 1251 are not
// said on standard error: the scenario check reports each of them as a finding instead.
class QuietLostCharacters {
  public:
    QuietLostCharacters();
    ~QuietLostCharacters();
    QuietLostCharacters(const QuietLostCharacters&) = delete;
    QuietLostCharacters& operator=(const QuietLostCharacters&) = delete;
};

// How many times a scenario file has been read from disk by this process: for tests and
// benchmarks that check that files are not read once per lookup.
std::size_t ScenarioFileReadsSoFar();

}  // namespace velmora
