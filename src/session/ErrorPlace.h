#pragma once
// Where an error shown while playing came from: the line of the game's files whose value was in
// use when the error was raised (see AtPlace in platform/Errors.h). The error box keeps the
// engine's own words; the dump and standard error name the place as well.
#include <optional>
#include <string>

#include "platform/Errors.h"

namespace velmora {

struct ErrorPlace {
    std::string message;  // exactly as the error box shows it
    std::string file;     // relative to the folder the game runs in: a scenario file, or a
                          // default picture that no record names
    int line = 0;         // from 1; 0 for the file as a whole
    std::string record;   // the line as written; empty for the file as a whole
};

// The place the error names, relative to startDir (which ends in a separator); nothing when the
// error names none (a result file that cannot be written, a program that cannot be started).
std::optional<ErrorPlace> PlaceOfError(const EngineError& error, const std::string& startDir);

// "data_quiz/allbacktexts.txt:3: 'navy' is not a valid integer value (record *text1color*navy#)",
// or "data_quiz/fon.bmp: Bitmap image is not valid" for a file as a whole.
std::string ErrorPlaceLine(const ErrorPlace& place);

}  // namespace velmora
