#pragma once
// The scene builders, in the order the main window's first activation calls them. Each reads
// its records from the stage's scenario files when it needs them and keeps what it creates in
// the game's collections. An EngineError (a bad colour, a picture that cannot be loaded) stops
// the build where it is raised; what was built stays.
#include "scene/Stage.h"
#include "scene/Texts.h"

namespace velmora {

void BuildBackPictures(Game& game);
// The lists, then the texts, as read ahead (ReadListsAndTexts).
void BuildTextsAndLists(Game& game, const ListsAndTexts& read);
// Reads them and tells the window first.
void BuildTextsAndLists(Game& game);
void BuildTextWindows(Game& game);
void BuildButtons(Game& game);

// The whole main scene, in order.
void BuildMainScene(Game& game);

}  // namespace velmora
