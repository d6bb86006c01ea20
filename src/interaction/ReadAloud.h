#pragma once
// Reading the game aloud for players who cannot read the screen (--speak, F2): the scene's
// texts when a scene or an outcome screen has been built, a text or picture when a click
// script shows it, and a control's name when it takes the keyboard focus. While reading aloud
// is off nothing is said. What is said goes to the game's speech service, if one is attached,
// and to the game's spoken log.
#include <string>

#include "interaction/ElementRef.h"
#include "scene/Game.h"

namespace velmora {

// Reads the visible texts of the window top to bottom (left to right on one row).
void ReadScene(Game& game);

// A command has just made the element visible: reads a text or a picture by its spoken name.
void ReadShownElement(Game& game, const ElementRef& ref);

// Reads the name of the control that has just taken the focus, cutting short what was being
// read: the player has moved on.
void ReadFocusedControl(Game& game, const Control* focused);

// Switches reading aloud on (and reads the scene) or off (and falls silent).
void SetReadingAloud(Game& game, bool on);

}  // namespace velmora
