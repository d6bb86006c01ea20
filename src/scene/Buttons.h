#pragma once
// Buttons: what the player clicks. An image button shows its picture; a text button, one
// without a picture, shows its caption as a push button. Their records (and click scripts) are
// in "allbuttons.txt" on the main scene and in the outcome pictures file on an outcome screen.
// Every button runs AllButtonsClick when clicked; a text button, and an image button whose
// pressed picture exists, also show that they are held down while the mouse is held on them.
#include <string>

#include "platform/Geometry.h"
#include "scene/Stage.h"

namespace velmora {

// What button N shows (prefix "*buttonN"): the picture of its "*name*" record when that has a
// value, whether or not the file exists; else the words of its "*caption*" record; else nothing,
// and there is no button N.
enum class ButtonFace { None, Picture, Caption };
ButtonFace ReadButtonFace(const std::string& file, const std::string& prefix);

// Buttons 1 to 30 of the stage, named stage.buttonName + N and kept in stage.buttons. A named
// picture that does not exist is reported (not fatal) and its button skipped; a picture that
// cannot be loaded raises PictureError, and a colour of a caption that is no colour
// ConversionError, and stops the build there.
void BuildButtons(Game& game, const Stage& stage);
void BuildOutcomeButtons(Game& game);

// Press and release feedback: an image button shows the pressed picture ("*pressedname*") on
// press and the normal one ("*name*") on release, both read anew each time from the button's
// records file (a value naming no existing file changes nothing); a text button is drawn
// pushed in from the press to the release.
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

// The size of a text button whose caption measures `text` on one line, when the records ask for
// `requested`: a side not given is the caption's with room around it; a side given is kept.
Size CaptionButtonSize(Size text, Size requested);

}  // namespace velmora
