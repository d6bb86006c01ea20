#pragma once
// Line lookups in scenario files. A scenario file is a sequence of lines of code page 1251
// text; a lookup names a file and a key and scans the lines for those that contain the key.
//
// A file saved as UTF-8 is read as code page 1251 text (ScenarioText.h).
//
// Every call sees its file as it is on disk at that moment, so a file changed on disk is seen by
// the next lookup (a file's lines are kept between calls only while the file is unchanged: see
// ScenarioFiles.h). A missing file finds nothing (empty text, 0) and
// reports nothing: the callers apply their defaults. A file that exists but cannot be read
// raises InOutError, which ends the current event handler.
//
// An empty key matches no line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace velmora {

// The lines of a scenario file's bytes. A line ends at a line feed; carriage returns are never
// part of a line (before a line feed or alone); a Ctrl-Z (byte 26) ends the file; the last line
// needs no line end, and a line end at the very end opens no further line.
std::vector<std::string> SplitScenarioLines(std::string_view bytes);

// The first line that contains key, byte for byte; empty if none.
std::string FindLine(const std::string& path, std::string_view key);

// The first (n-th, counted from 1) line that contains key when both are ASCII lower-cased and
// then passed through LowerCyrillic. The line comes back exactly as read. n below 1 or beyond
// the last match gives the empty text.
std::string FindLineNoCase(const std::string& path, std::string_view key);
std::string FindNthLineNoCase(const std::string& path, std::string_view key, int n);

// How many lines contain key under the same folding; flag records count as present above 0.
int CountLinesNoCase(const std::string& path, std::string_view key);

// How many lines contain key when both are ASCII lower-cased, stripped of punctuation
// (StripPunctuation) and passed through LowerCyrillic: the comparison of typed answers with
// the right answers. A key that strips down to nothing matches no line.
int CountLinesLoose(const std::string& path, std::string_view key);

// The value of the record `*key*value#` on the first line that holds key (exact bytes): the
// text after the key up to the next "#", or to the line's end, with outer blanks trimmed.
// Empty when the record is absent, which callers take as "use the default".
std::string ReadRecordValue(const std::string& path, std::string_view key);

// The first (n-th) line that FindLine (FindNthLineNoCase) finds, with its place: the file, the
// line's number and the line. Nothing when no line matches. Errors raised while a value of the
// line is in use name this place (AtPlace in platform/Errors.h).
std::optional<ScenarioPlace> FindPlacedLine(const std::string& path, std::string_view key);
std::optional<ScenarioPlace> FindNthPlacedLineNoCase(const std::string& path, std::string_view key,
                                                     int n);

// A record's value as ReadRecordValue reads it, with the line it stands on; no line when the
// record is absent.
struct RecordValue {
    std::string text;
    std::optional<ScenarioPlace> line;
};
RecordValue ReadRecord(const std::string& path, std::string_view key);

}  // namespace velmora
