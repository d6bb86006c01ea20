#pragma once
// The commands of click scripts.
#include <string>

#include "interaction/ElementRef.h"

namespace velmora {

// Carries out one command on the element its reference selected. Returns false only when an
// answer check failed. A reference that was written but selects no element still on the
// window does nothing at all. Errors (a bad colour, an answer check on something that is no
// text window) propagate and end the click script.
bool RunCommand(Game& game, const ElementRef& ref, const std::string& command);

// The colour of "textcolor" and "backcolor": "cl" or "$" and what follows, from the
// lower-cased command; converted where it is applied.
std::string CommandColorText(const std::string& lowerCommand);

}  // namespace velmora
