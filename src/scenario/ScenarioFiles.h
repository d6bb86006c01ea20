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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A scenario file's lines (see SplitScenarioLines), each followed by a line feed, so a key (which
// never holds a line feed) is found in a line exactly when it is found in this text there.
struct ScenarioLines {
    std::string lines;
    std::string foldedLines;              // lines through FoldCase, byte for byte
    std::vector<std::size_t> lineStarts;  // where each line starts, then lines.size()

    static ScenarioLines FromBytes(std::string_view bytes);
    std::size_t lineCount() const { return lineStarts.size() - 1; }
    // The line that holds the byte at offset, counted from 0.
    std::size_t lineAt(std::size_t offset) const;
    std::string_view line(std::size_t index) const;
};

// The file's text, or null when no regular file exists at the path. Throws InOutError when the
// file exists but cannot be read. The text stays valid for as long as the caller holds it, even
// when the file changes meanwhile.
std::shared_ptr<const ScenarioLines> ScenarioFileLines(const std::string& path);

// How many times a scenario file has been read from disk by this process: for tests and
// benchmarks that check that files are not read once per lookup.
std::size_t ScenarioFileReadsSoFar();

}  // namespace velmora
