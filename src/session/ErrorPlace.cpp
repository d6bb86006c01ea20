/*
 * Turns an engine error into a place relative to the game's folder, and formats that place as one
 * line for the dump and standard error.
 */
#include "session/ErrorPlace.h"

namespace velmora {

std::optional<ErrorPlace> PlaceOfError(const EngineError& error, const std::string& startDir) {
    const std::optional<ScenarioPlace>& place = error.place();
    if (!place) return std::nullopt;
    std::string file = place->path;
    // Only a path under startDir is shortened, and any other path stays whole. With startDir
    // "/game/", "/game/data_quiz/a.txt" becomes "data_quiz/a.txt".
    if (file.starts_with(startDir)) file = file.substr(startDir.size());
    return ErrorPlace{error.what(), file, place->line, place->record};
}

std::string ErrorPlaceLine(const ErrorPlace& place) {
    if (place.line == 0) return place.file + ": " + place.message;
    return place.file + ":" + std::to_string(place.line) + ": " + place.message + " (record " +
           place.record + ")";
}

}  // namespace velmora
