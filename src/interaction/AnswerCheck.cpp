#include "interaction/AnswerCheck.h"

#include "scenario/Lookup.h"
#include "scenario/Strings.h"

namespace velmora {

bool EditCheck(const Game& game, const EditControl& field, const std::string& reference) {
    const std::string answer = TrimSpaces(StripPunctuation(field.text() + "#"));
    std::string key = reference + "*rightanswer*" + answer;
    // A mark at the end of the typed text became a blank before "#": join them again.
    key = ReplaceAll("* ", "*", key);
    key = ReplaceAll(" #", "#", key);
    return CountLinesLoose(game.dataFile("alltextwindows.txt"), key) > 0;
}

}  // namespace velmora
