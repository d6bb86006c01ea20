/*
 * Turns an error message into a place in the scenario. It takes the lines the lookups found most
 * recently and picks the first of them, or, for a conversion error, the first whose text contains
 * the quoted value. It then reports that line's file relative to startDir, its number and its
 * record.
 */
#include "app/ErrorPlace.h"

#include "scenario/Lookup.h"

namespace velmora {

namespace {

// The text a conversion error quotes, or nothing for every other message.
std::optional<std::string> ConvertedText(const std::string& message) {
    constexpr std::string_view Tail = "' is not a valid integer value";
    if (!message.starts_with("'") || !message.ends_with(Tail)) return std::nullopt;
    return message.substr(1, message.size() - 1 - Tail.size());
}

}  // namespace

std::optional<ErrorPlace> PlaceOfError(const std::string& message, const std::string& startDir) {
    const auto& found = RecentlyFoundLines();
    if (found.empty()) return std::nullopt;
    const FoundLine* chosen = &found.front();
    // For "'abc' is not a valid integer value" the text is abc; an empty quote, or one no line
    // holds, keeps the first found line.
    if (const auto text = ConvertedText(message); text && !text->empty()) {
        for (const FoundLine& line : found) {
            if (line.text.find(*text) == std::string::npos) continue;
            chosen = &line;
            break;
        }
    }
    std::string file = chosen->path;
    if (file.starts_with(startDir)) file = file.substr(startDir.size());
    return ErrorPlace{message, file, chosen->number, chosen->text};
}

std::string ErrorPlaceLine(const ErrorPlace& place) {
    return place.file + ":" + std::to_string(place.line) + ": " + place.message + " (record " +
           place.record + ")";
}

}  // namespace velmora
