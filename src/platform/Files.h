#pragma once
// File system access for the engine. Paths are engine text (code page 1251) and may use "\"
// as written in scenarios made on Windows; both are converted to the native form here.
//
// Letter case of names is resolved as Windows does, so a game folder made there plays as it
// is: a name that exists exactly as written is taken; otherwise each folder and file of the path
// that does not exist as written is matched ignoring the case of Latin and Cyrillic letters.
// When several names in a folder differ from the written one only in letter case, the first in
// byte order of their UTF-8 names wins. Every function below goes through this one rule, so a
// file that "exists" also opens.
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// UTF-8, "/" separators, letter case resolved against what is on disk. A path whose name is
// not found keeps the rest of its components as written.
std::string nativePath(const std::string& enginePath);
bool fileExists(const std::string& enginePath);
bool directoryExists(const std::string& enginePath);

// What stands at the path when it is a name but no regular file, in words for a message: "a
// folder", "a named pipe", "a device", "a socket", "a link that leads to nothing" or "a loop of
// links". Empty when the path is a regular file or nothing has that name.
std::string notAFileKind(const std::string& enginePath);

// The whole file, or nothing when no file exists at the path. Throws InOutError when a file
// exists but cannot be read.
std::optional<std::string> readWholeFile(const std::string& enginePath);

// What identifies one version of a file on disk: an edit in place changes the size or the
// modification or change time (kept to the nanosecond), a file saved under a new inode changes
// the inode. Two stamps compare equal only for the same version, as far as the file system can
// tell.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;  // since the epoch
    long long changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at the path; nothing when there is none (or it cannot be
// examined), exactly when fileExists is false.
std::optional<FileStamp> regularFileStamp(const std::string& enginePath);

// Nanoseconds since the epoch on the clock that file times are taken from: a change made after
// this call gets a change time at least this late.
long long fileClockNowNs();

// Writes through a new temporary file beside the target, created under a unique name (never
// through an existing file or link), flushed to disk and renamed over the target, so the target
// is never left empty or half-written and a link planted beside it redirects nothing. A link at
// the target itself is replaced, not followed. Throws InOutError on failure, its message the
// cause and the target's path ("Disk full: PATH"); the old target stays whole and no temporary
// file is left.
void writeFileReplacing(const std::string& enginePath, const std::string& bytes);

// The process's current directory as engine text, without a trailing separator.
std::string currentDirectory();

inline constexpr char PathSeparator = '/';

// A UTF-8 file name with Latin capitals and the Cyrillic capitals of code page 1251 made small:
// two names that fold alike are the same name to a Windows game.
std::string foldLetterCase(std::string_view utf8);

}  // namespace velmora
