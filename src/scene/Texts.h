#pragma once
// Texts and lists of a scene, read from the stage's texts file ("allbacktexts.txt" on the main
// scene, "victorytexts.txt" or "losttexts.txt" on an outcome screen).
//
// Every line of a text is a label of its own, kept in TextLines in creation order; TextIndex
// says which labels belong to which text. Lists are list boxes in Lists, slot N - 1 for list N.
// A bad colour raises ConversionError and stops the build there; what was built stays.
#include "scene/Stage.h"

namespace velmora {

// Lists 1 to 10, named "LIST" + (N - 1).
void BuildLists(Game& game, const Stage& stage);

// Texts 1 to stage.textCount; the label at position p of TextLines is named
// stage.namePrefix + "TLine" + p. Appends to TextLines and grows TextIndex.
void BuildTexts(Game& game, const Stage& stage);

// The outcome screen's texts 1 to 25 ("uraTLine" + p). TextLines and TextIndex start empty:
// the main scene's entries describe controls that no longer exist.
void BuildOutcomeTexts(Game& game);

}  // namespace velmora
