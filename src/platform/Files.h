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

// Writes through a temporary file beside the target and renames it over the target, so the
// target is never left empty or half-written. Throws InOutError on failure.
void writeFileReplacing(const std::string& enginePath, const std::string& bytes);

// The process's current directory as engine text, without a trailing separator.
std::string currentDirectory();

inline constexpr char PathSeparator = '/';

}  // namespace velmora
