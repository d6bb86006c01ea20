#pragma once
// Where an error shown while playing came from: the scenario record that the engine had just
// read when the error was raised. The error box keeps the engine's own words; the dump and
// standard error name the place as well.
#include <optional>
#include <string>

namespace velmora {

struct ErrorPlace {
    std::string message;  // exactly as the error box shows it
    std::string file;     // the scenario file, relative to the folder the game runs in
    int line = 0;         // from 1
    std::string record;   // the line as written
};

// The place of an error with this message: the newest line found by a lookup, or, for a
// colour that is no colour ("'navy' is not a valid integer value"), the newest found line that
// holds that text. Nothing when no line has been found yet. startDir ends in a separator.
std::optional<ErrorPlace> PlaceOfError(const std::string& message, const std::string& startDir);

// "data_quiz/allbacktexts.txt:3: '' is not a valid integer value (record *text1color*#)".
std::string ErrorPlaceLine(const ErrorPlace& place);

}  // namespace velmora
