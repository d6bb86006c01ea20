#pragma once
// The drawn backdrop of a scene, bottom to top: screen colour, tiled background, big background,
// frame strips, pictures, corners and shapes. The main scene reads "allbackpictures.txt"; an
// outcome screen runs the same builders on its own pictures file with "ura" before every control
// name (see Stage).
//
// Each builder creates image or shape controls on the game's main window, which owns them, and
// keeps them in the game's collections. Layers whose picture is missing are left out without a
// report; only a numbered picture naming a missing file is reported, and it is then skipped.
// An EngineError (a colour text that is no colour, a file that is no loadable picture) ends the
// build where it is raised; the controls created before stay.
#include <string>

#include "scene/Stage.h"

namespace velmora {

// The window's background colour from the "*screencolor*" record of file; left as it is when
// the record is absent or empty.
void ApplyScreenColor(Game& game, const std::string& file);

// The layers, each above the ones built before it; the tiles go below everything.
void BuildTiledBackground(Game& game, const Stage& stage);
void BuildBigBackground(Game& game, const Stage& stage);
void BuildFrames(Game& game, const Stage& stage);
void BuildPictures(Game& game, const Stage& stage);
void BuildCorners(Game& game, const Stage& stage);
void BuildShapes(Game& game, const Stage& stage);

// The outcome screen's backdrop, from the pictures file that ShowOutcomeScreen chose. An
// outcome screen has no shapes.
void BuildOutcomeTiles(Game& game);
void BuildOutcomeBigBackground(Game& game);
void BuildOutcomeFrames(Game& game);
void BuildOutcomePictures(Game& game);
void BuildOutcomeCorners(Game& game);

}  // namespace velmora
