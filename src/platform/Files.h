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

// The whole file, or nothing when no file exists at the path. Throws InOutError when a file
// exists but cannot be read.
std::optional<std::string> readWholeFile(const std::string& enginePath);

// Writes through a temporary file beside the target and renames it over the target, so the
// target is never left empty or half-written. Throws InOutError on failure.
void writeFileReplacing(const std::string& enginePath, const std::string& bytes);

// The process's current directory as engine text, without a trailing separator.
std::string currentDirectory();

inline constexpr char PathSeparator = '/';

// A UTF-8 file name with Latin capitals and the Cyrillic capitals of code page 1251 made small:
// two names that fold alike are the same name to a Windows game.
std::string foldLetterCase(std::string_view utf8);

}  // namespace velmora
