#pragma once
// Image buttons: the scene's pictures that the player clicks. Their records (and click
// scripts) are in "allbuttons.txt" on the main scene and in the outcome pictures file on an
// outcome screen. Every button runs AllButtonsClick when clicked; a button whose pressed
// picture exists also swaps pictures while the mouse is held on it.
#include <string>

#include "platform/Geometry.h"
#include "scene/Stage.h"

namespace velmora {

// Buttons 1 to 30 of the stage, named stage.buttonName + N and kept in stage.buttons. A named
// picture that does not exist is reported (not fatal) and its button skipped; a picture that
// cannot be loaded raises PictureError and stops the build there.
void BuildButtons(Game& game, const Stage& stage);
void BuildOutcomeButtons(Game& game);

// Press and release feedback of every image button: the pressed picture ("*pressedname*") on
// press, the normal one ("*name*") on release, both read anew each time from the button's
// records file. A value naming no existing file changes nothing.
void AllButtonsMouseDown(Game& game, ImageControl& button);
void AllButtonsMouseUp(Game& game, ImageControl& button);

// The records file of a button, by its name: outcome buttons ("URANazhimalka" in the name) read
// "victorypictures.txt" or "lostpictures.txt" as OutcomeIsVictory says, the others
// "allbuttons.txt"; all in DataDir.
std::string ButtonRecordsFile(const Game& game, const std::string& buttonName);

// The button's number as its records write it: the name without every "Nazhimalka" and then
// without every "URA" ("Nazhimalka12" gives "12", "URANazhimalka3" gives "3").
std::string ButtonNumberText(const std::string& buttonName);

// The size rule for a button picture of natural size `natural` when the records ask for
// `requested` (0 where not given): a missing side keeps the picture's proportions, both
// missing give the natural size. A side that would come from a natural side of 0 is 0.
Size ButtonSize(Size natural, Size requested);

}  // namespace velmora
