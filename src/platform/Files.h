#pragma once
// File system access for the engine. Paths are engine text (code page 1251) and may use "\"
// as written in scenarios made on Windows; both are converted to the native form here.
#include <optional>
#include <string>

namespace velmora {

std::string nativePath(const std::string& enginePath);  // UTF-8, "/" separators
bool fileExists(const std::string& enginePath);
bool directoryExists(const std::string& enginePath);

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
// the target itself is replaced, not followed. Throws InOutError on failure; the old target
// stays whole and no temporary file is left.
void writeFileReplacing(const std::string& enginePath, const std::string& bytes);

// The process's current directory as engine text, without a trailing separator.
std::string currentDirectory();

inline constexpr char PathSeparator = '/';

}  // namespace velmora
