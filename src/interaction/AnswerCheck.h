#pragma once
// Checking the answer typed into a text window against the scenario's right answers.
#include <string>

#include "scene/Game.h"

namespace velmora {

// True when a line of "alltextwindows.txt" holds "<reference>*rightanswer*<answer>#" for the
// typed answer, compared loosely: letter case (Latin and Cyrillic), common punctuation and
// extra blanks do not matter; words and their order do.
bool EditCheck(const Game& game, const EditControl& field, const std::string& reference);

}  // namespace velmora
